#pragma once

#include <QString>

class QWidget;

// Window placements in the settings file: section GetHostName() + ":WinPos",
// one key per window, the value L^T^R^B^S^ (left, top, right = left + width,
// bottom = top + height of the window without its frame, and the state: 3
// maximised, 1 otherwise). So one settings file keeps a placement per
// machine and window.

// Stores Form's placement under Key in IniName, unless it is the one this
// program last read or wrote there (the window has not moved): another
// window's placement stored since then stays. A failed write is shown in a
// message and the caller goes on.
void SaveWindowPos(QWidget *Form, const QString &IniName, const QString &Key);

// Restores Form's bounds, and with ApplyState its state (1 normal,
// 2 minimised, 3 maximised, any other number leaves it), from the value
// under Key; true when a value was found. Tokens after the fifth are ignored.
// The bounds are moved and shrunk into the available area of the screen
// they show on, so that a placement stored on a larger screen fits a
// smaller one.
// A value whose first five tokens are not all integers, or whose width or
// height lies outside the integers (a damaged or hand-edited file), counts
// as not found: nothing is applied and the result is false, so the caller
// places the window as it does without a value.
bool LoadWindowPos(QWidget *Form, const QString &IniName, const QString &Key, bool ApplyState);
