#include "reports/Tf_Export.h"

#include "app/Tfrm_Main.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalAnswer.h"
#include "tests/reports/CsvReader.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class Export : public MainWindowFixture
{
protected:
    // Three bookings, in the file not in date order.
    void startWithBookings(const QByteArray &Settings = QByteArray())
    {
        writeSettings(Settings);
        writeDataFile(documents() + "/Quittoria.qto",
                      {row({{"Beleg", "3"}, {"Datum", "15.03.2011"}, {"Buchungstext", "Porto"}, {"Aus", "5,50"}, {"ID", "1"}}),
                       row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Buchungstext", "Bücher"}, {"Aus", "19,95"}, {"ID", "2"}}),
                       row({{"Beleg", "2"}, {"Datum", "10.02.2011"}, {"Buchungstext", "Toner"}, {"Aus", "30,00"}, {"ID", "3"}})});
        startProgram();
    }

    // "Exportieren als csv-Datei...": the dialog shown, Act run on it, the
    // window's result the answer.
    void openExport(std::function<void(Tf_Export *)> Act)
    {
        AnswerModal<Tf_Export>(dialogs, "export dialog", std::move(Act));
        window()->Exportieren1->trigger();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no dialog opened";
    }

    // The name typed, then Enter for the default button "Starten".
    static void start(Tf_Export *f, const QString &Name)
    {
        f->edFile->clear();
        QTest::keyClicks(f->edFile, Name);
        QTest::keyClick(f->edFile, Qt::Key_Return);
    }

    // The first column of each line after the header.
    static QStringList belege(const QByteArray &File)
    {
        QStringList result;
        const QList<QByteArray> lines = File.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines.at(i).isEmpty())
                result << QString::fromLatin1(lines.at(i).left(lines.at(i).indexOf(lines.at(i).contains('\t') ? '\t' : ';')));
        return result;
    }
};

} // namespace

TEST_F(Export, DialogControls)
{
    startProgram();
    openExport([this](Tf_Export *f) {
        EXPECT_EQ(f->windowTitle(), "Datensätze exportieren...");
        EXPECT_EQ(f->size(), QSize(429, 210));
        EXPECT_EQ(f->parentWidget(), window());
        EXPECT_EQ(f->Label1->text(), "Dateiname:");
        EXPECT_EQ(f->Label2->text(), "Trennung der Datensätze durch:");
        EXPECT_TRUE(f->edFile->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), f->edFile);
        EXPECT_EQ(f->rbSemi->text(), "Semikola");
        EXPECT_FALSE(f->rbSemi->isChecked());
        EXPECT_EQ(f->rbTab->text(), "Tabulator");
        EXPECT_TRUE(f->rbTab->isChecked());
        EXPECT_EQ(f->BitBtn1->text(), "Starten");
        EXPECT_TRUE(f->BitBtn1->isDefault());
        EXPECT_FALSE(f->BitBtn1->icon().isNull());
        EXPECT_EQ(f->BitBtn2->text(), "Abbrechen");
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(f->result(), mrCancel);
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A name that is refused keeps the dialog open for a correction and writes
// nothing.
TEST_F(Export, RefusedNames)
{
    startWithBookings();
    struct Case
    {
        const char *typed;
        const char *message;
    };
    const Case cases[] = {
        {"", "Bitte geben Sie einen Dateinamen an."},
        {"buchungen.csv", "Bitte geben Sie einen Dateipfad an."},
        {"   ", "Bitte geben Sie einen Dateipfad an."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.shown.clear();
        openExport([&c](Tf_Export *f) {
            start(f, QString::fromUtf8(c.typed));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->result(), 0);
            QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
        });
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(QDir(env.cwd()).entryList(QDir::Files), QStringList());
}

// The typed name's extension becomes ".csv"; the bookings follow the
// booking list's order in either direction; the message names the count
// and the file written.
TEST_F(Export, WritesTheBookingsInTheListsOrder)
{
    struct Case
    {
        const char *settings;
        bool bookings;
        const char *typed;
        bool semicolon;
        const char *written;
        QStringList order;
    };
    // The second case writes over the file of the first, without asking.
    const Case cases[] = {
        {"", true, "/export.txt", false, "/export.csv", {"1", "2", "3"}},
        {"[Sort]\nDownSort=0\n", true, "/export", true, "/export.csv", {"3", "2", "1"}},
        {"", false, "/leer", false, "/leer.csv", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.bookings) {
            startWithBookings(c.settings);
        } else {
            writeSettings(c.settings);
            writeDataFile(documents() + "/Quittoria.qto", {});
            startProgram();
        }
        dialogs.shown.clear();
        const QString typed = env.root() + QString::fromUtf8(c.typed);
        const QString written = env.root() + QString::fromUtf8(c.written);
        openExport([&](Tf_Export *f) {
            if (c.semicolon)
                QTest::mouseClick(f->rbSemi, Qt::LeftButton, Qt::NoModifier, QPoint(5, f->rbSemi->height() / 2));
            start(f, typed);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(f->result(), mrOK);
        });
        ASSERT_EQ(dialogs.shown.size(), 2); // the dialog and the message
        EXPECT_EQ(dialogs.messages(), QStringList{"Es wurden " + QString::number(c.order.size()) + " Buchungen nach "
                                                  + written + " exportiert."});
        const QByteArray file = TestEnvironment::readFile(written);
        EXPECT_TRUE(file.startsWith(c.semicolon ? "Beleg;Datum;Kategorie;" : "Beleg\tDatum\tKategorie\t"));
        EXPECT_TRUE(file.endsWith(c.semicolon ? ";\n" : "\t\n"));
        EXPECT_EQ(file.count('\n'), c.order.size() + 1);
        EXPECT_EQ(belege(file), c.order);
        EXPECT_EQ(file.contains("B\xFC" "cher"), c.bookings); // Windows-1252
        stopProgram();
    }
}

// A booking text with ';' and quotes and a split booking, exported from
// the dialog with either separator: a spreadsheet reads every row with the
// header's columns, the text as typed and the split parts as readable
// text, and the file holds no control character of the data file.
TEST_F(Export, EveryRowReadsWithTheHeadersColumns)
{
    const QChar C5(5);
    const QString split = "Papier" + QString(C5) + "Büro:" + C5 + "20,00" + C5 + "16,81" + C5 + "3,19" + C5 + "19"
                          + C5 + C5 + QChar(6) + "Toner" + C5 + "Büro:" + C5 + "10,00" + C5 + "8,40" + C5 + "1,60"
                          + C5 + "19" + C5 + C5;
    writeDataFile(documents() + "/Quittoria.qto",
                  {row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Buchungstext", "Briefmarken; 10 Stück \"Satz\""},
                        {"Aus", "5,50"}, {"ID", "2"}, {"Empfaenger", "Post"}}),
                   row({{"Beleg", "2"}, {"Datum", "10.02.2011"}, {"Buchungstext", "Bürobedarf"},
                        {"Kategorie", "Splittbuchung"}, {"Aus", "30,00"}, {"ID", "3"}, {"Splittbuchung", split},
                        {"Empfaenger", "Müller"}})});
    startProgram();
    for (const bool semicolon : {true, false}) {
        SCOPED_TRACE(semicolon);
        const QString written = env.root() + "/export.csv";
        openExport([&](Tf_Export *f) {
            if (semicolon)
                QTest::mouseClick(f->rbSemi, Qt::LeftButton, Qt::NoModifier, QPoint(5, f->rbSemi->height() / 2));
            start(f, written);
        });
        const QByteArray file = TestEnvironment::readFile(written);
        const char sep = semicolon ? ';' : '\t';
        for (const char c : file)
            EXPECT_TRUE(uchar(c) >= 0x20 || c == '\n' || c == sep) << int(c);
        const QList<QStringList> rows = ReadCsv(QString::fromLatin1(file), QLatin1Char(sep));
        ASSERT_EQ(rows.size(), 3);
        const QStringList &header = rows.at(0);
        for (const QStringList &columns : rows)
            EXPECT_EQ(columns.size(), header.size());
        EXPECT_EQ(rows.at(1).at(header.indexOf("Buchungstext")), "Briefmarken; 10 St\u00FCck \"Satz\"");
        EXPECT_EQ(rows.at(1).at(header.indexOf("Empfaenger")), "Post");
        EXPECT_EQ(rows.at(2).at(header.indexOf("Splittbuchung")),
                  "Papier / B\u00FCro: / 20,00 / 16,81 / 3,19 / 19 /  /  | Toner / B\u00FCro: / 10,00 / 8,40 / 1,60 / 19 /  / ");
        EXPECT_EQ(rows.at(2).at(header.indexOf("Empfaenger")), "M\u00FCller");
    }
}

// A file that cannot be written shows its error, and the dialog stays open
// for a correction.
TEST_F(Export, FailedWriteKeepsTheDialogOpen)
{
    startWithBookings();
    const QString missing = env.root() + "/fehlt/export.csv";
    openExport([&](Tf_Export *f) {
        start(f, missing);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->edFile->text(), missing);
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().at(0).contains(missing)) << dialogs.errors().at(0).toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(QDir(env.root() + "/fehlt").exists());
}

// The dialog, for a look: written to Export.png in the test's temporary
// folder. Run with --gtest_also_run_disabled_tests.
TEST_F(Export, DISABLED_Grab)
{
    startWithBookings();
    openExport([this](Tf_Export *f) {
        QTest::keyClicks(f->edFile, "/home/tester/Buchungen 2011.txt");
        QTest::qWait(50);
        saveGrab(f, QStringLiteral("Export.png"));
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    });
}
