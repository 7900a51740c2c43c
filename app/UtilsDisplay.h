#pragma once

// Text fitting and display helpers of the utility unit.

#include <QString>
#include <QtGlobal>

class QFontMetrics;

// The base font size of every window, in points; a control's size offset
// (its "HelpContext" property, see FormFont.h) is added to it.
constexpr int FontSize = 8;

// Text unchanged when it is at most Width - 6 pixels wide; otherwise the
// shortest prefix of whole characters that, followed by "...", reaches
// Width - 8 pixels, followed by "..." (three full stops).
QString Ellipsize(int Width, const QFontMetrics &Metrics, const QString &Text);

// Scales W x H to fit a box of BoxW x BoxH keeping the proportions: the
// larger of W / BoxW and H / BoxH divides both sides, each rounded to the
// nearest integer, halves to the even one. A smaller picture is enlarged.
// An empty box, or W and H both 0, raises ConvertError (division by zero).
void ScaleToFit(int BoxW, int BoxH, double &W, double &H);
void ScaleToFit(int BoxW, int BoxH, int &W, int &H);

// A byte count as a short text with the decimal comma, 1 kb = 1024 bytes:
// "1,50 GB", "2,25 MB", "17 kb", "0,49 kb" ("0,01 kb" at least, when not 0).
QString FormatFileSize(qint64 Size);
