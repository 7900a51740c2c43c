/*
 * Keeps the process's one lock on the open data file in a function-local static, so that claiming,
 * keeping, releasing and confirming all act on the same slot. A command first calls ClaimDataFile,
 * which may refuse and show who holds the file. Once the command has made the file the open one,
 * it hands the claim to KeepDataFileClaim, which destroys the lock held before. A claim that is
 * never kept releases its lock when the claim itself is destroyed.
 */
#include "data/DataFileLock.h"

#include "app/PlatformDialogs.h"
#include "data/FileState.h"

namespace {

// Built on first use; it is empty until a claim is kept and again after ReleaseDataFile.
std::unique_ptr<TFileLock> &heldLock()
{
    static std::unique_ptr<TFileLock> lock;
    return lock;
}

QString when(const QDateTime &Time)
{
    // Local time, as a day with two-digit day and month, a four-digit year and a 24-hour clock.
    return Time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy 'um' hh:mm 'Uhr'"));
}

} // namespace

TDataFileClaim ClaimDataFile(const QString &FileName, const QString &Consequence)
{
    TDataFileClaim claim;
    // "unbenannt" stands for no name: the first save asks for one.
    if (FileName.isEmpty() || FileName == QLatin1String("unbenannt"))
        return claim;
    // Names are compared in canonical form, so a relative path or a link to the open file counts
    // as that file. The claim then has no lock and is not refused, and KeepDataFileClaim leaves
    // the held lock in place.
    const std::unique_ptr<TFileLock> &held = heldLock();
    if (held && held->FileName() == CanonicalFileName(FileName))
        return claim;
    TLockHolder holder;
    claim.Lock = TFileLock::Acquire(FileName, holder);
    // Acquire answers null only when another program holds the file. A lock that holds nothing is
    // still non-null, so the file opens without a refusal.
    if (!claim.Lock) {
        claim.Refused = true;
        Dialogs().ShowMessage(FileHeldMessage(FileName, holder) + QStringLiteral("\n\n") + Consequence);
    }
    return claim;
}

void KeepDataFileClaim(TDataFileClaim &Claim)
{
    // Assigning to the slot destroys the previous lock, which removes its lock file.
    if (Claim.Lock)
        heldLock() = std::move(Claim.Lock);
}

void ReleaseDataFile()
{
    heldLock().reset();
}

void ConfirmDataFileLock()
{
    if (heldLock())
        heldLock()->Confirm();
}

QString FileHeldMessage(const QString &FileName, const TLockHolder &Holder)
{
    QString text;
    // Unknown when only the data file itself is locked, or when the holder's text could not be
    // read in time.
    if (!Holder.Known) {
        text = QStringLiteral("Die Datei „%1“ ist bereits in einem anderen Fenster oder Programm geöffnet. "
                              "Wer sie geöffnet hat, lässt sich nicht feststellen.")
                   .arg(FileName);
    } else {
        const QString user = Holder.User.isEmpty() ? QString()
                                                   : QStringLiteral("von Benutzer „%1“, ").arg(Holder.User);
        const QString since = Holder.Since.isValid() ? QStringLiteral("seit ") + when(Holder.Since)
                                                     : QStringLiteral("seit unbekannter Zeit");
        if (Holder.ThisComputer) {
            text = QStringLiteral("Die Datei „%1“ ist bereits in Quittoria geöffnet, in einem anderen Fenster auf "
                                  "diesem Computer (%2%3).")
                       .arg(FileName, user, since);
        } else {
            // The last confirmation is preferred; a holder that never confirmed falls back to when
            // it took the file.
            const QDateTime last = Holder.Confirmed.isValid() ? Holder.Confirmed : Holder.Since;
            text = QStringLiteral("Die Datei „%1“ ist bereits in Quittoria geöffnet, auf dem Computer „%2“ "
                                  "(%3%4). Sie liegt in einem Ordner, den mehrere Computer teilen oder der "
                                  "abgeglichen wird.")
                       .arg(FileName, Holder.Host, user, since);
            // With LockStaleSeconds at 600, the message says 10 minutes.
            if (last.isValid())
                text += QStringLiteral(" Zuletzt hat sich das Programm dort am %1 gemeldet; meldet es sich "
                                       "%2 Minuten lang nicht mehr, etwa nach einem Absturz, wird die Datei "
                                       "hier wieder frei.")
                            .arg(when(last))
                            .arg(LockStaleSeconds / 60);
        }
    }
    return text + QStringLiteral(" Eine Datei kann nur in einem Fenster zugleich bearbeitet werden, damit keine "
                                 "Buchung verloren geht.");
}
