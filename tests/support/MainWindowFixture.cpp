/*
 * Starts and stops the main window inside the test's temporary world, and writes and reads the
 * settings and data files the program uses. The constructor resets the printer state, startProgram
 * runs the start-up steps and then builds the window, and stopProgram, TearDown or the destructor
 * drops it. The window is always gone before env and dialogs, since m_window is declared after
 * them and so is destroyed first.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/PrinterList.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "data/Globals.h"
#include "data/Win1252.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <iterator>

namespace {

// Names of the 16 default fields; a field's tag is its index here plus one, so Beleg is 1 and
// Datum is 2.
const char *const defaultFields[] = {
    "Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt", "MWStProz",
    "Bestand", "ID", "EUER", "AfA", "Splittbuchung", "Datalink", "Bildliste", "Empfaenger",
};

} // namespace

MainWindowFixture::MainWindowFixture()
{
    // As in a fresh process: no printer object yet (its orientation stays
    // from one printout to the next within a run), and the program-wide
    // values (TestEnvironment) at their start values.
    ReplacePrinterList(QStringList(), -1);
    ResetPrinter();
}

MainWindowFixture::~MainWindowFixture()
{
    m_window.reset();
}

void MainWindowFixture::TearDown()
{
    stopProgram();
}

void MainWindowFixture::startProgram()
{
    // A second start without stopProgram fails here instead of replacing a live window.
    ASSERT_FALSE(m_window) << "the program runs already";
    // InitUtils, then InitGlobals, then the window, as main does.
    InitUtils();
    InitGlobals();
    m_window = std::make_unique<Tfrm_Main>();
}

void MainWindowFixture::stopProgram()
{
    m_window.reset();
}

QString MainWindowFixture::settingsFile() const
{
    // Derived the way the program finds its file: for a test binary named quittoria_tests it is
    // config() + "/quittoria_tests.cfg".
    return env.config() + QLatin1Char('/')
           + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
           + QStringLiteral(".cfg");
}

void MainWindowFixture::writeSettings(const QByteArray &text)
{
    TestEnvironment::writeFile(settingsFile(), text);
}

QByteArray MainWindowFixture::readSettings() const
{
    return TestEnvironment::readFile(settingsFile());
}

QString MainWindowFixture::row(std::initializer_list<std::pair<const char *, QString>> fields)
{
    QStringList parts;
    // Each pair becomes tag, #8, value, and the pairs are joined by #1:
    // {{"Beleg","1"},{"Datum","x"}} gives "1" #8 "1" #1 "2" #8 "x".
    for (const auto &[name, value] : fields) {
        int tag = 0;
        for (int i = 0; i < int(std::size(defaultFields)); ++i)
            if (qstrcmp(defaultFields[i], name) == 0)
                tag = i + 1;
        // An unknown name fails the test but is still written, with tag 0.
        EXPECT_GT(tag, 0) << "no default field " << name;
        parts << QString::number(tag) + QChar(8) + value;
    }
    return parts.join(QChar(1));
}

void MainWindowFixture::writeDataFile(const QString &path, const QStringList &rows)
{
    // Two header lines, then one definition line per default field (Feldname #8 name #1 Nr #8
    // tag), then the data-list marker and the rows.
    QStringList lines{QStringLiteral("@csv-quornisal-file"), QStringLiteral("@csv-fielddef")};
    for (int i = 0; i < int(std::size(defaultFields)); ++i)
        lines << QStringLiteral("Feldname") + QChar(8) + QLatin1String(defaultFields[i]) + QChar(1)
                     + QStringLiteral("Nr") + QChar(8) + QString::number(i + 1);
    lines << QStringLiteral("@csv-datalist");
    lines += rows;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Utf8ToWin1252(line) + '\n';
    TestEnvironment::writeFile(path, bytes);
}

QString MainWindowFixture::settingsValue(const QByteArray &file, const QString &section,
                                         const QString &key)
{
    QString current;
    // Tracks the current section while scanning; the first matching key in that section wins.
    for (const QByteArray &line : file.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1Char('[')))
            current = text.mid(1, text.indexOf(QLatin1Char(']')) - 1);
        else if (current.compare(section, Qt::CaseInsensitive) == 0
                 && text.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0)
            return text.section(QLatin1Char('='), 1);
    }
    return QStringLiteral("(missing)");
}

void MainWindowFixture::saveGrab(QWidget *widget, const QString &name)
{
    // keep() first, so the temporary folder outlives the test and still holds the picture.
    env.keep();
    const QString file = env.root() + QLatin1Char('/') + name;
    EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
    std::printf("%s\n", qPrintable(file));
}
