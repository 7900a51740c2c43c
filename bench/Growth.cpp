// The growth check: every reader of outside text, and the expansion of split
// bookings, on inputs that double in size. Prints the time per input byte;
// work that grows with the square of the input shows as a column that
// doubles from line to line, linear work as one that stays level. A reader
// stops doubling once one run takes longer than two seconds.
//
//   scripts/bench --growth [largest size in MB, default 16]

#include "app/IniFile.h"
#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "bookings/Attachments.h"
#include "bookings/Categories.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "bookings/KatList.h"
#include "bookings/Splittbuchung.h"
#include "data/Globals.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The scratch folder's path. The category reader loads from it, so it must be set before any
// reader runs.
QString folder;

// A failed write is only reported. The reader then runs on whatever the file holds.
void writeFile(const QString &Name, const QByteArray &Bytes)
{
    QFile file(Name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Bytes) != Bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(Name));
}

// A shared file head for the three data-file readers, so their inputs differ only in what follows
// it.
const QByteArray header = "@csv-quornisal-file\n@csv-fielddef\n"
                          "Feldname\x08" "Beleg\x01Nr\x08" "1\nFeldname\x08" "Datum\x01Nr\x08" "2\n"
                          "Feldname\x08" "Kategorie\x01Nr\x08" "3\nFeldname\x08" "Aus\x01Nr\x08" "5\n"
                          "Feldname\x08" "Splittbuchung\x01Nr\x08" "13\n";

// A reader: Prepare makes an input of about Bytes bytes and answers its real
// size; Run reads it.
struct Reader
{
    const char *name;
    std::function<qint64(qint64 Bytes)> prepare;
    std::function<void()> run;
};

// Whole copies only, at least one. The real size can fall short of Bytes: a 16-byte unit at 65536
// gives 4096 copies. That is why each prepare answers the size it really made.
QByteArray repeated(const QByteArray &Unit, qint64 Bytes)
{
    return Unit.repeated(qsizetype(std::max<qint64>(1, Bytes / Unit.size())));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is built, so the font metrics below work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The argument is in MB and at least 1; text that is not a number gives 1. The default 16
    // gives 16 << 20 = 16777216 bytes.
    const qint64 largest = (argc > 1 ? std::max(1, atoi(argv[1])) : 16) * qint64(1) << 20;

    QTemporaryDir dir;
    folder = dir.path();
    // Set before InitUtils and InitGlobals, so the environment they see points into the scratch
    // folder.
    qputenv("HOME", QFile::encodeName(folder));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/config")));
    InitUtils();
    InitGlobals();

    const QString dataFile = folder + QStringLiteral("/growth.qto");
    const QString listFile = folder + QStringLiteral("/StdKat.dat");
    const QString iniFile = folder + QStringLiteral("/growth.cfg");
    QString text;
    QByteArray bytes;
    TcsvList table(QChar(1), QChar(8));
    // Built once outside any timing. Only the shortening itself is measured.
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));

    // Each prepare fills the shared text, bytes, table or files, captured by reference, and its
    // run reads them. The two must stay paired in this order.
    const Reader readers[] = {
        {"definition line",
         [&](qint64 n) {
             text = Win1252ToUtf8("Feldname\x08" "A" + repeated("\x01x\x08y", n) + "\x01Nr\x08" "7");
             return qint64(text.size());
         },
         [&] { TcsvList(QChar(1), QChar(8)).AddFieldDefLine(text); }},
        {"field list of a new file",
         [&](qint64 n) {
             // Each repeat is 14 characters, so n / 14 copies give about n characters.
             text = (QStringLiteral("Splittbuchung") + QChar(1)).repeated(qsizetype(std::max<qint64>(1, n / 14)))
                    + QStringLiteral("Z");
             return qint64(text.size());
         },
         [&] { TcsvList(QChar(1), QChar(8)).NewFile(text); }},
        {"data file, one long row",
         [&](qint64 n) {
             bytes = header + "@csv-datalist\n1\x08" "1\x01" "2\x08" "01.02.2010\x01" "5\x08" "1,00"
                     + repeated("\x01" "99\x08" "abcdefgh", n) + '\n';
             writeFile(dataFile, bytes);
             return qint64(bytes.size());
         },
         [&] { table.LoadFromFile(dataFile, DefaultFieldList); }},
        {"data file, rows ended by CR alone",
         [&](qint64 n) {
             QByteArray file = header + "@csv-datalist\n";
             // Every line feed of the head becomes a CR, so every line of the file ends by CR
             // alone.
             file.replace('\n', '\r');
             bytes = file + repeated("1\x08" "1\x01" "2\x08" "01.02.2010\x01" "5\x08" "1,00\r", n);
             writeFile(dataFile, bytes);
             return qint64(bytes.size());
         },
         [&] { table.LoadFromFile(dataFile, DefaultFieldList); }},
        {"data file, many definitions",
         [&](qint64 n) {
             bytes = header + repeated("Feldname\x08" "Feld\x01Nr\x08" "123456\n", n) + "@csv-datalist\n";
             writeFile(dataFile, bytes);
             return qint64(bytes.size());
         },
         [&] { table.LoadFromFile(dataFile, DefaultFieldList); }},
        {"split cell",
         [&](qint64 n) {
             text = Win1252ToUtf8(repeated("Teil\x05" "B\xfcro:\x05" "1,00\x05" "0,84\x05" "0,16\x05" "19\x05\x05\x06", n));
             return qint64(text.size());
         },
         [&] { SplitEinzelbuchungen(text); }},
        {"expansion of one split booking",
         [&](qint64 n) {
             // Starts a fresh table and sets a single row, so the measured size is that row's
             // length.
             table.NewFile(DefaultFieldList);
             table.Data = QStringList{QStringLiteral("1\x08" "1\x01" "2\x08" "01.02.2010\x01" "3\x08"
                                                     "Splittbuchung\x01" "13\x08")
                                      + Win1252ToUtf8(repeated("Teil\x05" "B\xfcro:\x05" "1,00\x05\x05\x05\x05\x05\x06", n))};
             return qint64(table.Data.first().size());
         },
         [&] { ExpandSplittbuchungen(table); }},
        {"attachment list",
         [&](qint64 n) {
             text = Win1252ToUtf8(repeated("/belege/2010/a.jpg\x03", n));
             return qint64(text.size());
         },
         [&] { SplitAttachmentList(text); }},
        {"settings file, read and one write",
         [&](qint64 n) {
             bytes = "[Optionen]\n" + repeated("Schluessel=Wert\n", n) + "[Files]\nName1=/a.qto\n";
             writeFile(iniFile, bytes);
             return qint64(bytes.size());
         },
         [&] {
             // Each run first writes back the bytes prepare made, so it starts from the same file.
             // That write is timed with the rest.
             writeFile(iniFile, bytes);
             TIniFile(iniFile).WriteString(QStringLiteral("Files"), QStringLiteral("Name1"),
                                           QStringLiteral("/b.qto"));
         }},
        {"category file",
         [&](qint64 n) {
             bytes.clear();
             // Appends whole lines until at least n bytes exist, so the real size can pass n by up
             // to one line.
             for (qint64 i = 0; bytes.size() < n; ++i)
                 bytes += "B\xfcro:Konto " + QByteArray::number(i) + '\n';
             writeFile(listFile, bytes);
             return qint64(bytes.size());
         },
         [&] {
             TKatList list;
             LoadKatFile(list, folder, folder);
         }},
        {"Windows-1252 codec, both ways",
         [&](qint64 n) {
             bytes = repeated("B\xe4" "ckerei M\xfcller \x80 19,99\n", n);
             return qint64(bytes.size());
         },
         [&] { Utf8ToWin1252(Win1252ToUtf8(bytes)); }},
        {"number converter",
         [&](qint64 n) {
             text = QStringLiteral("1,") + QString(qsizetype(n), QLatin1Char('5'));
             return qint64(text.size());
         },
         [&] { StrToFloatDef(text, 0); }},
        {"date converter",
         [&](qint64 n) {
             text = QString(qsizetype(n), QLatin1Char(' ')) + QStringLiteral("1.2.2010");
             return qint64(text.size());
         },
         [&] { IsValidDate(text); }},
        {"cell text, shortened",
         [&](qint64 n) {
             text = QString(qsizetype(n), QLatin1Char('x'));
             return qint64(text.size());
         },
         [&] { Ellipsize(200, metrics, text); }},
    };

    std::printf("Growth check: time per input byte on doubling sizes (ns/byte);\n"
                "a column that doubles from line to line is quadratic work.\n");
    for (const Reader &reader : readers) {
        std::printf("\n  %s\n  %12s %10s %10s\n", reader.name, "bytes", "ms", "ns/byte");
        // Sizes double from 64 KiB: for the default 16 MB that is 65536 up to 16777216, nine sizes
        // per reader.
        for (qint64 n = 64 * 1024; n <= largest; n *= 2) {
            // Preparation runs outside the timer. Only the reading counts.
            const qint64 size = reader.prepare(n);
            QElapsedTimer timer;
            timer.start();
            reader.run();
            const qint64 ns = timer.nsecsElapsed();
            // Divided by the real size from prepare, not the requested n.
            std::printf("  %12lld %10.1f %10.2f\n", size, ns / 1e6, double(ns) / double(size));
            std::fflush(stdout);
            // 2000000000 ns is two seconds. Larger sizes of this reader are skipped, and the next
            // reader starts again at 64 KiB.
            if (ns > 2000000000)
                break;
        }
    }
    return 0;
}
