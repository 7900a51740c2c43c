#pragma once

// The lock on the open data file (CurrentFileName): while a window has a
// file open it holds it (TFileLock), so that no second window, on this
// computer or another one sharing the folder, stores into it as well.
// Every command that makes a file the open one (start-up, "&Öffnen", a
// recent file, "&Neu", "Speichern unter...", the name asked for by a save)
// first claims it; closing the file, opening another and the end of the
// program release the lock.

#include "data/FileLock.h"

#include <QString>

#include <memory>

// A claim on a file that a command is about to make the open one.
struct TDataFileClaim
{
    bool Refused = false;            // another program holds the file
    std::unique_ptr<TFileLock> Lock; // none when the file is the open one already
};

// Claims FileName. When another program holds it, the message names the
// file and its holder, Consequence says what the command does instead, and
// the claim is refused; nothing else has changed then. The claim holds the
// file until it goes or KeepDataFileClaim keeps it.
TDataFileClaim ClaimDataFile(const QString &FileName, const QString &Consequence);
// The claimed file is the open one now: its lock replaces the one held
// before, which is released.
void KeepDataFileClaim(TDataFileClaim &Claim);
// No file is open any more.
void ReleaseDataFile();
// Tells a program that looks at the lock that this one still holds the
// file: run every LockConfirmSeconds while a file is open.
void ConfirmDataFileLock();

// "Die Datei „…“ ist bereits … geöffnet …": the file and who holds it.
QString FileHeldMessage(const QString &FileName, const TLockHolder &Holder);
