// The settings file from bytes. A value written reads back, an emptied one
// reads as the default, and neither write changes what any other key
// reads; a file read and written keeps every line it does not change.
#include "tests/fuzz/FuzzSupport.h"

#include "app/IniFile.h"
#include "data/Errors.h"

#include <QList>
#include <QPair>

#include <cstdint>

namespace {

using Key = QPair<QString, QString>; // section, key

// Names to try: those the file seems to hold (found roughly; a name that is
// none simply reads as missing), and one of the program's own.
QList<Key> KeysOf(const QByteArray &Bytes)
{
    QList<Key> keys{{QStringLiteral("Optionen"), QStringLiteral("Lastfile")}};
    QString section;
    for (const QByteArray &line : Bytes.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            section = text.mid(1, text.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (const qsizetype eq = text.indexOf(QLatin1Char('=')); eq > 0 && !section.isEmpty()) {
            keys << Key{section, text.left(eq).trimmed()};
        }
        if (keys.size() >= 6)
            break;
    }
    return keys;
}

// A name that a write stores as it is: a new line made of it reads back.
bool Writable(const Key &K)
{
    const auto plain = [](const QString &Name) {
        return !Name.isEmpty() && Name == Name.trimmed() && !Name.contains(QLatin1Char('\r'))
               && !Name.contains(QLatin1Char('\n')) && Name.toUtf8() == QString::fromUtf8(Name.toUtf8()).toUtf8();
    };
    return plain(K.first) && plain(K.second) && !K.first.contains(QLatin1Char(']'))
           && !K.second.contains(QLatin1Char('=')) && !K.second.startsWith(QLatin1Char('['))
           && !K.second.startsWith(QLatin1Char(';')) && !K.second.startsWith(QLatin1Char('#'));
}

QList<QByteArray> Reads(const QString &File, const QList<Key> &Keys)
{
    const TIniFile ini(File);
    QList<QByteArray> values;
    for (const Key &k : Keys)
        values << ini.ReadBytes(k.first, k.second);
    return values;
}

bool Same(const Key &A, const Key &B)
{
    return A.first.compare(B.first, Qt::CaseInsensitive) == 0
           && A.second.compare(B.second, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    const QString file = FuzzFile(QStringLiteral("settings.cfg"));
    WriteFuzzFile(file, bytes);

    const QList<Key> keys = KeysOf(bytes);
    // A value from the input's end: no line break, never empty.
    QByteArray value = bytes.right(12);
    value.replace('\r', ' ').replace('\n', ' ');
    value = QString::fromUtf8(value).toUtf8();
    if (value.isEmpty())
        value = "1";

    for (const Key &k : keys) {
        if (!Writable(k))
            continue;
        for (const QByteArray &written : {QByteArray(), value}) {
            const QList<QByteArray> before = Reads(file, keys);
            TIniFile(file).WriteBytes(k.first, k.second, written);
            const QList<QByteArray> after = Reads(file, keys);
            for (qsizetype i = 0; i < keys.size(); ++i) {
                if (Same(keys[i], k))
                    FUZZ_CHECK(after[i] == written, k.first + QLatin1Char('/') + k.second
                                                        + QStringLiteral(" reads ") + QString::fromUtf8(after[i]));
                else
                    FUZZ_CHECK(after[i] == before[i], keys[i].first + QLatin1Char('/') + keys[i].second);
            }
            FUZZ_CHECK(TIniFile(file).ValueExists(k.first, k.second) == !written.isEmpty(), k.second);
        }
    }
    return 0;
}
