/*
 * Builds the German messages of the AppError family. Each factory fills a template with the text,
 * index or file name that failed. The file errors add the system's reason through withReason and
 * SystemReason, which put the common error numbers in German. Any other number falls back to Qt's
 * text for it.
 */
#include "data/Errors.h"

#include <cerrno>

// The UTF-8 copy is kept as a member, so the pointer from what() stays valid as long as the
// exception does.
AppError::AppError(const QString &message)
    : m_message(message), m_utf8(message.toUtf8())
{
}

ConvertError ConvertError::notAFloat(const QString &text)
{
    return ConvertError(QStringLiteral("„%1“ ist keine gültige Zahl.").arg(text));
}

ConvertError ConvertError::tooLarge(const QString &text, const QString &limit)
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" typed into the text is not
    // replaced in turn.
    return ConvertError(QStringLiteral("„%1“ ist zu groß: Beträge ab %2 € kann das Programm nicht mehr "
                                       "auf den Cent genau rechnen.")
                            .arg(text, limit));
}

ConvertError ConvertError::notAnInteger(const QString &text)
{
    return ConvertError(QStringLiteral("„%1“ ist keine gültige ganze Zahl.").arg(text));
}

ConvertError ConvertError::notADate(const QString &text)
{
    return ConvertError(QStringLiteral("„%1“ ist kein gültiges Datum.").arg(text));
}

ConvertError ConvertError::divisionByZero()
{
    return ConvertError(QStringLiteral("Division durch Null."));
}

ListIndexError ListIndexError::outOfBounds(qsizetype index)
{
    return ListIndexError(
        QStringLiteral("Listenindex (%1) außerhalb des gültigen Bereichs.").arg(index));
}

namespace {

// Pairs an errno value with the German wording the messages use.
struct KnownReason
{
    int error;
    const char *text;
};

// The reasons a user meets when saving, reading or copying a file.
constexpr KnownReason knownReasons[] = {
    {EACCES, "Keine Berechtigung"},
    {EPERM, "Der Vorgang ist nicht erlaubt"},
    {EROFS, "Das Dateisystem ist schreibgeschützt"},
    {ENOSPC, "Auf dem Datenträger ist kein Platz mehr frei"},
    {EDQUOT, "Das Speicherkontingent ist überschritten"},
    {ENOENT, "Die Datei oder der Ordner ist nicht vorhanden"},
    {EIO, "Ein-/Ausgabefehler"},
    {EFBIG, "Die Datei ist zu groß"},
    {EMFILE, "Zu viele geöffnete Dateien"},
    {ENFILE, "Zu viele geöffnete Dateien im System"},
};

// With no reason, the sentence simply ends with a period. Otherwise it continues after a colon,
// for example "… kann nicht gelesen werden: Keine Berechtigung".
QString withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(": ") + SystemReason(reason);
}

} // namespace

QString SystemReason(int Error)
{
    // Linear search through the table; the first matching number wins.
    for (const KnownReason &known : knownReasons)
        if (known.error == Error)
            return QString::fromUtf8(known.text);
    // Numbers outside the table get Qt's wording, in the process's locale.
    return qt_error_string(Error);
}

QString SystemReason(const QString &QtReason)
{
    // Qt words an error number with qt_error_string, in this process's
    // locale; the same call gives the same text, so the number is found
    // exactly, never guessed.
    for (const KnownReason &known : knownReasons)
        if (QtReason == qt_error_string(known.error))
            return QString::fromUtf8(known.text);
    // Only an exact match is replaced; a text with anything added around it is returned unchanged.
    return QtReason;
}

FileError FileError::cannotRead(const QString &fileName, const QString &reason)
{
    return FileError(withReason(
        QStringLiteral("Die Datei „%1“ kann nicht gelesen werden").arg(fileName), reason));
}

FileError FileError::cannotWrite(const QString &fileName, const QString &reason)
{
    return FileError(withReason(
        QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden").arg(fileName), reason));
}

FileError FileError::cannotCreate(const QString &fileName, const QString &reason)
{
    return FileError(withReason(
        QStringLiteral("Die Datei „%1“ kann nicht angelegt werden").arg(fileName), reason));
}

FileError FileError::refused(const QString &fileName, const QString &reason)
{
    // The reason is used exactly as given, without SystemReason and without a closing period.
    return FileError(QStringLiteral("Die Datei „%1“ wird nicht geladen: %2").arg(fileName, reason));
}

FileError FileError::changedOnDisk(const QString &fileName)
{
    return FileError(
        QStringLiteral("Die Datei „%1“ wurde von einem anderen Programm geändert, seit dieses Fenster sie "
                       "geöffnet oder gespeichert hat (etwa von Quittoria in einem zweiten Fenster oder von "
                       "einem Programm, das Ordner abgleicht). Damit nichts verloren geht, wird nichts über "
                       "sie gespeichert.\n\n"
                       "Ihre Änderungen seitdem, die letzte eingeschlossen, stehen nur in diesem Fenster. "
                       "Speichern Sie sie mit „Speichern unter...“ in einer anderen Datei; „Öffnen“ zeigt "
                       "die Datei, wie sie jetzt ist.")
            .arg(fileName));
}
