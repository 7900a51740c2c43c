#include "app/Tfrm_Main.h"

#include "app/TComboBox.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/KatList.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <iterator>

namespace {

const int defaultWidths[] = {50, 80, 80, 200, 200, 200, 85, 85, 85, 30, 100};
const char *const headerTitles[] = {"Beleg", "Datum", "EUER", "Buchungstext", "Kategorie", "Empfaenger",
                                    "Aus", "Netto", "MWSt", "MWStProz", "Bestand"};

QString placementSection()
{
    return GetHostName() + QStringLiteral(":WinPos");
}

} // namespace

using TfrmMain = MainWindowFixture;

// The first start without a settings file: defaults everywhere, an empty
// table under the default name, the window centred on the screen.
TEST_F(TfrmMain, FirstStartWithoutSettings)
{
    ASSERT_FALSE(QFileInfo::exists(settingsFile()));
    startProgram();
    Tfrm_Main *w = window();

    const QString defaultFile = documents() + "/Quittoria.qto";
    EXPECT_EQ(CurrentFileName, defaultFile);
    EXPECT_EQ(w->windowTitle(), "EÜR Quittoria 2011 - " + defaultFile);
    EXPECT_FALSE(QFileInfo::exists(defaultFile)); // written by the first change only
    EXPECT_EQ(w->osb2->Caption(), "0 kb");
    EXPECT_TRUE(DataList->Data.isEmpty());
    QStringList fields;
    for (const TCSVFieldDef &def : DataList->FieldDefs)
        fields << def.Name;
    EXPECT_EQ(fields.join(QChar(1)), DefaultFieldList);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((w->geometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(w->size(), QSize(859, 560));
    EXPECT_EQ(w->minimumSize(), QSize(650, 471));

    // The text columns 3 to 5 share what the others leave (FormResize).
    const QList<int> laidOut = LayoutColumns(QList<int>(std::begin(defaultWidths), std::end(defaultWidths)),
                                             w->sghc1->width(), true, w->TextColumnMinWidths());
    ASSERT_EQ(w->sghc1->columnCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(w->sghc1->columnWidth(i), i >= 3 && i <= 5 ? qMax(laidOut[i], 0) : defaultWidths[i]) << i;
        EXPECT_EQ(w->sghc1->horizontalHeaderItem(i)->text(), headerTitles[i]);
    }
    EXPECT_EQ(w->sgBill->ColCount(), 11);
    EXPECT_EQ(w->sgBill->RowCount(), 1);
    EXPECT_EQ(w->sgBill->Row(), 0);

    EXPECT_TRUE(ShowEmpf);
    EXPECT_TRUE(DownSort);
    EXPECT_EQ(SortField, "Datum");
    EXPECT_EQ(CurrencySymbol, QString(QChar(0x20AC)));
    EXPECT_EQ(BelegeDir, documents() + "/Belege");
    EXPECT_EQ(PersonNames, "");
    const int year = QDate::currentDate().year();
    EXPECT_EQ(PrintFrom, QDate(year, 1, 1));
    EXPECT_EQ(PrintTo, QDate(year, 12, 31));
    EXPECT_EQ(w->ActivePageCaption(), "Buchungen");
    EXPECT_TRUE(QFileInfo(AppConfigDir).isDir());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Shutdown writes the settings; the next start reads them back.
    stopProgram();
    const QByteArray settings = readSettings();
    EXPECT_EQ(settingsValue(settings, "Optionen", "Lastfile"), defaultFile);
    EXPECT_EQ(settingsValue(settings, "Sort", "SortBy"), "Datum");
    EXPECT_EQ(settingsValue(settings, "Sort", "DownSort"), "1");
    EXPECT_TRUE(settings.contains("Downsort=1"));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(settingsValue(settings, "Optionen", "hcInfo" + QString::number(i)),
                  QString::number(i >= 3 && i <= 5 ? qMax(laidOut[i], 0) : defaultWidths[i]));
    EXPECT_EQ(settingsValue(settings, "Files", "Name1"), "(missing)");
    EXPECT_NE(settingsValue(settings, placementSection(), "Main"), "(missing)");
}

// Every key of the start read into its variable, a stored last file loaded.
TEST_F(TfrmMain, StartReadsTheSettings)
{
    const QString file = env.root() + "/Daten/Kasse 2011.qto";
    writeDataFile(file, {row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Aus", "19,99"}, {"ID", "2"}}),
                         row({{"Beleg", "2"}, {"Datum", "04.01.2011"}, {"Aus", "5,00"}, {"ID", "3"}})});
    writeSettings("[optionen]\nshowempf=0\nWaehrung=$\nhcInfo2=222\nhcInfo9=abc\nLastfile=" + file.toUtf8()
                  + "\n[Personen]\nNamen=Erika Muster\n[Verzeichnisse]\nBelege=/srv/belege\n"
                    "[Sort]\nDownsort=0\n");
    startProgram();
    Tfrm_Main *w = window();

    EXPECT_FALSE(ShowEmpf);
    EXPECT_EQ(CurrencySymbol, "$");
    EXPECT_EQ(PersonNames, "Erika Muster");
    EXPECT_EQ(BelegeDir, "/srv/belege");
    EXPECT_FALSE(DownSort);
    EXPECT_EQ(w->sghc1->columnWidth(2), 222);
    EXPECT_EQ(w->sghc1->columnWidth(9), 30); // no integer: the default
    EXPECT_EQ(CurrentFileName, file);
    EXPECT_EQ(w->windowTitle(), "EÜR Quittoria 2011 - " + file);
    EXPECT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(DataList->GetValue("Aus", 0), "19,99");
    EXPECT_EQ(w->osb2->Caption(), QString::number(QFileInfo(file).size() / 1024) + " kb");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The currency symbol is stored in Windows-1252.
TEST_F(TfrmMain, CurrencySymbolFromTheSettings)
{
    struct Case
    {
        QByteArray stored; // empty: no key
        QString symbol;
    };
    const Case cases[] = {
        {"$", "$"},
        {QByteArray("\x80", 1), QString(QChar(0x20AC))},
        {QByteArray("\xA3", 1), QString(QChar(0xA3))},
        {QByteArray(), QString(QChar(0x20AC))},
    };
    for (const Case &c : cases) {
        writeSettings(c.stored.isEmpty() ? QByteArray() : "[Optionen]\nWaehrung=" + c.stored + "\n");
        startProgram();
        EXPECT_EQ(CurrencySymbol, c.symbol) << c.stored.toHex().constData();
        stopProgram();
    }
}

TEST_F(TfrmMain, DefaultFileInTheStoredFolder)
{
    writeSettings("[Verzeichnisse]\nReFile=/srv/kasse\n");
    startProgram();
    EXPECT_EQ(CurrentFileName, "/srv/kasse/Quittoria.qto");
    EXPECT_EQ(window()->windowTitle(), "EÜR Quittoria 2011 - /srv/kasse/Quittoria.qto");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A last file of foreign format: the message names the file, and the
// program runs on with no file open, so that nothing can replace it.
TEST_F(TfrmMain, ForeignLastFile)
{
    const QString file = env.root() + "/brief.qto";
    TestEnvironment::writeFile(file, "Sehr geehrte Damen und Herren,\n");
    writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
    startProgram();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith("Datei hat falsches Datenformat!"));
    EXPECT_TRUE(dialogs.messages().first().contains(file));
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(window()->windowTitle(), "EÜR Quittoria 2011 - ");
    EXPECT_EQ(TestEnvironment::readFile(file), "Sehr geehrte Damen und Herren,\n");
}

// A last file that exists but cannot be read: the error box, then a running
// program with an empty table and no file open, so that nothing can replace
// the file; the next start tries it again.
TEST_F(TfrmMain, UnreadableLastFile)
{
    const QString file = env.root() + "/kaputt.qto";
    QDir().mkpath(file); // a folder of that name cannot be read as a file
    writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
    startProgram();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(file)) << dialogs.errors().first().toStdString();
    EXPECT_TRUE(DataList->Data.isEmpty());
    EXPECT_EQ(DataList->FieldDefs.size(), 16);
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(window()->windowTitle(), "EÜR Quittoria 2011 - ");
    EXPECT_EQ(window()->osb2->Caption(), "0 kb");

    stopProgram();
    EXPECT_EQ(settingsValue(readSettings(), "Optionen", "Lastfile"), file);
}

// With no file open at shutdown (after the close command) the stored last
// file stays, and the next start opens it again.
TEST_F(TfrmMain, LastFileKeptAfterTheFileWasClosed)
{
    const QString file = env.root() + "/a.qto";
    writeDataFile(file, {row({{"Beleg", "7"}, {"ID", "2"}})});
    writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
    startProgram();
    CurrentFileName.clear();
    stopProgram();
    EXPECT_EQ(settingsValue(readSettings(), "Optionen", "Lastfile"), file);

    startProgram();
    EXPECT_EQ(CurrentFileName, file);
    EXPECT_EQ(DataList->GetValue("Beleg", 0), "7");
}

// The sort column is stored but start-up always sorts by date; the
// direction and the column widths come back.
TEST_F(TfrmMain, SortDirectionAndColumnWidthsRestored)
{
    startProgram();
    SortField = "Kategorie";
    DownSort = false;
    window()->sghc1->setColumnWidth(6, 260);
    stopProgram();
    const QByteArray settings = readSettings();
    EXPECT_EQ(settingsValue(settings, "Sort", "SortBy"), "Kategorie");
    EXPECT_EQ(settingsValue(settings, "Sort", "DownSort"), "0");

    DownSort = true;
    startProgram();
    EXPECT_FALSE(DownSort);
    EXPECT_EQ(SortField, "Datum");
    EXPECT_EQ(window()->sghc1->columnWidth(6), 260);
}

// The recent files are stored in menu order as Name1, Name2, ...; keys
// beyond the menu's length keep their values.
TEST_F(TfrmMain, RecentFilesStoredInMenuOrder)
{
    writeSettings("[Files]\nName1=/alt1.qto\nName2=/alt2.qto\nName3=/alt3.qto\n");
    startProgram();
    window()->mnu_Reopen->clear(); // the three entries read at start
    window()->mnu_Reopen->addAction("&1 /home/u/A.qto");
    window()->mnu_Reopen->addAction("&2 /home/u/B mit Blank.qto");
    stopProgram();
    const QByteArray settings = readSettings();
    EXPECT_EQ(settingsValue(settings, "Files", "Name1"), "/home/u/A.qto");
    EXPECT_EQ(settingsValue(settings, "Files", "Name2"), "/home/u/B mit Blank.qto");
    EXPECT_EQ(settingsValue(settings, "Files", "Name3"), "/alt3.qto");
}

TEST_F(TfrmMain, PlacementRestoredOnTheNextStart)
{
    // Within the tests' screen of 800 x 600 pixels.
    startProgram();
    window()->setGeometry(100, 50, 680, 500);
    stopProgram();
    EXPECT_EQ(settingsValue(readSettings(), placementSection(), "Main"), "100^50^780^550^1^");
    startProgram();
    EXPECT_EQ(window()->geometry(), QRect(100, 50, 680, 500));
    EXPECT_FALSE(window()->isMaximized());

    // Closed while maximised: stored as 3, back maximised.
    window()->showMaximized();
    QApplication::processEvents();
    stopProgram();
    EXPECT_TRUE(settingsValue(readSettings(), placementSection(), "Main").endsWith("^3^"));
    startProgram();
    EXPECT_TRUE(window()->windowState() & Qt::WindowMaximized);

    // Closed while minimised: stored as 1, back in the normal state.
    window()->showMinimized();
    QApplication::processEvents();
    stopProgram();
    EXPECT_TRUE(settingsValue(readSettings(), placementSection(), "Main").endsWith("^1^"));
    startProgram();
    EXPECT_FALSE(window()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

// A damaged placement counts as none: the window is centred and the start
// goes on to load the file.
TEST_F(TfrmMain, DamagedPlacementDoesNotDisturbTheStart)
{
    const QString file = env.root() + "/a.qto";
    writeDataFile(file, {row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"ID", "2"}})});
    writeSettings("[" + placementSection().toUtf8() + "]\nMain=10^x^900^650^1^\n[Optionen]\nLastfile="
                  + file.toUtf8() + "\n");
    startProgram();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((window()->geometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(DataList->Data.size(), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The whole main menu: captions, shortcuts, separators ("-") and hidden
// items ("(hidden)"), in order.
TEST_F(TfrmMain, MainMenuComplete)
{
    startProgram();
    const QList<std::pair<QString, QStringList>> expected = {
        {"&Datei", {"&Neu", "&Öffnen", "Wieder Öffnen...", "-", "Drucken\tCtrl+P", "Druckereinstellungen (hidden)", "-",
                    "Speichern", "Speichern unter...", "&Schließen", "-", "Exportieren als csv-Datei...", "-",
                    "&Beenden"}},
        {"&Buchung", {"&Einnahme\tCtrl+E (hidden)", "&Ausgabe\tCtrl+A", "-", "Ausgabe gesplittet",
                      "In Splittbuchung umwandeln", "-", "Bearbeiten\tCtrl+B", "-", "Löschen", "-", "Suchen\tCtrl+F"}},
        {"&Ansicht", {"Buchungen", "Kategorien", "Empfänger", "Auswertung", "-", "Berechnungszeitraum ändern"}},
        {"Formulare", {"EÜR-Formular 2010"}},
        {"E&xtras", {"Neuberechnung (hidden)", "-", "&Optionen", "FeldEditor... (hidden)"}},
        {"&Hilfe", {"Inhalt", "-", "Info...", "Info über Verzeichnispfade..."}},
    };
    const QList<QAction *> menus = window()->MainMenu1->actions();
    ASSERT_EQ(menus.size(), expected.size());
    for (int m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        QStringList items;
        for (QAction *a : menus[m]->menu()->actions()) {
            // Qt disables what it hides, so that a hidden item's shortcut
            // does nothing; every item shown is enabled.
            EXPECT_EQ(a->isEnabled(), a->isVisible()) << a->text().toStdString();
            if (a->isSeparator()) {
                items << "-";
                continue;
            }
            QString item = a->text();
            if (!a->shortcut().isEmpty())
                item += "\t" + a->shortcut().toString(QKeySequence::PortableText);
            if (!a->isVisible())
                item += " (hidden)";
            items << item;
        }
        EXPECT_EQ(items, expected[m].second) << expected[m].first.toStdString();
    }

    EXPECT_EQ(window()->PopBuchung->actions(), QList<QAction *>{window()->mnu_Att});
    EXPECT_EQ(window()->mnu_Att->text(), "Anlage zeigen");
    EXPECT_EQ(window()->PopAuswertung->actions(), QList<QAction *>{window()->MenuItem2});
    EXPECT_EQ(window()->MenuItem2->text(), "Gehe zu Eintrag");
}

// The tool bar and the menu "Ansicht" switch the pages by caption; a page
// reloads once each time it becomes the page shown, never when it already is.
// What each page reloads is scribbled over before every step, so a reload
// shows as the page's own contents coming back.
TEST_F(TfrmMain, PagesSwitchByCaption)
{
    startProgram();
    Tfrm_Main *w = window();
    KatList->SetStrings({QStringLiteral("Auto")});
    *EmpfaengerList = {QStringLiteral("Post")};
    w->show();

    const QStringList reloading{"Kategorien", "Empfaenger", "Auswertung", "Report"};
    const auto scribble = [w] {
        w->TVKat->clear();
        w->lbEmpfaenger->clear();
        w->cbKat->clear();
        w->lbReport->setText(QStringLiteral("-"));
    };
    const auto reloaded = [w] {
        QStringList pages;
        if (w->TVKat->topLevelItemCount() > 0)
            pages << "Kategorien";
        if (w->lbEmpfaenger->count() > 0)
            pages << "Empfaenger";
        if (w->cbKat->count() > 0)
            pages << "Auswertung";
        if (w->lbReport->text() != "-")
            pages << "Report";
        return pages;
    };

    struct Step
    {
        std::function<void()> trigger;
        QString page;
        bool reloads;
    };
    const Step steps[] = {
        {[w] { QTest::mouseClick(w->bnKat, Qt::LeftButton); }, "Kategorien", true},
        {[w] { QTest::mouseClick(w->bnEmpf, Qt::LeftButton); }, "Empfaenger", true},
        {[w] { QTest::mouseClick(w->bnAusw, Qt::LeftButton); }, "Auswertung", true},
        {[w] { QTest::mouseClick(w->bnReport, Qt::LeftButton); }, "Report", true},
        {[w] { QTest::mouseClick(w->bnReport, Qt::LeftButton); }, "Report", false},
        {[w] { QTest::mouseClick(w->bnBuchung, Qt::LeftButton); }, "Buchungen", false},
        {[w] { w->Kategorien1->trigger(); }, "Kategorien", true},
        {[w] { w->Empfnger1->trigger(); }, "Empfaenger", true},
        {[w] { w->Auswertung1->trigger(); }, "Auswertung", true},
        {[w] { w->Auswertung1->trigger(); }, "Auswertung", false},
        {[w] { w->Umsatzabfrage1->trigger(); }, "Buchungen", false},
        {[w] { QTest::mouseClick(w->bnReport, Qt::LeftButton); }, "Report", true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.page.toStdString());
        scribble();
        s.trigger();
        EXPECT_EQ(w->ActivePageCaption(), s.page);
        EXPECT_EQ(w->nbAktion->currentWidget(), w->FindPage(s.page));
        EXPECT_EQ(reloaded(), s.reloads ? QStringList{s.page} : QStringList());
    }
    EXPECT_EQ(w->FindPage("Nirgends"), nullptr);

    // Taking the window apart runs no page change: nothing is refilled
    // while the pages go.
    scribble();
    int refilled = 0;
    QObject watcher;
    for (QAbstractItemModel *model : {w->TVKat->model(), w->lbEmpfaenger->model(), w->cbKat->model()})
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &watcher, [&refilled] { ++refilled; });
    stopProgram();
    EXPECT_EQ(refilled, 0);
}

TEST_F(TfrmMain, ToolBarAndImageLists)
{
    startProgram();
    Tfrm_Main *w = window();
    struct Button
    {
        QToolButton *button;
        const char *caption;
        const char *hint;
    };
    const Button buttons[] = {
        {w->bnBuchung, "Buchungen", "Buchungen anzeigen"},
        {w->bnKat, "Kategorien", "Kaetgorienverwaltung anzeigen"},
        {w->bnEmpf, "Empfänger", "Empfängerliste verwalten"},
        {w->bnAusw, "Auswertung", "Auswertungen anzeigen"},
        {w->bnReport, "EÜR-Report", ""},
    };
    for (const Button &b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->size(), QSize(63, 44));
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(b.button->isCheckable());
        EXPECT_FALSE(b.button->icon().isNull());
    }

    ASSERT_EQ(w->ImageList2.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->ImageList2.Pixmap(i).size(), QSize(24, 24)) << i;
    ASSERT_GE(w->il1.Count(), 23);
    for (int i = 0; i < w->il1.Count(); ++i)
        EXPECT_EQ(w->il1.Pixmap(i).size(), QSize(16, 16)) << i;
}

// The status fields at their places; the last one stretches.
TEST_F(TfrmMain, StatusFields)
{
    startProgram();
    Tfrm_Main *w = window();
    w->resize(859, 560);
    w->show();
    QApplication::processEvents();
    struct Field
    {
        TPanel *panel;
        int left, width;
        const char *text;
        Qt::Alignment alignment;
    };
    const Field fields[] = {
        {w->osb1, 4, 168, "-", Qt::AlignHCenter},
        {w->osb2, 176, 80, "0 kb", Qt::AlignHCenter},
        // The totals of a table without bookings leave the period fields empty.
        {w->osb3, 260, 88, "", Qt::AlignLeft},
        {w->osb4, 352, 164, "", Qt::AlignLeft},
        {w->osb5, 520, 154, "", Qt::AlignLeft},
        {w->osb6, 677, 178, "", Qt::AlignLeft},
    };
    EXPECT_EQ(w->OSB->height(), 23);
    EXPECT_EQ(w->OSB->width(), 859);
    for (const Field &f : fields) {
        EXPECT_EQ(f.panel->x(), f.left) << f.text;
        EXPECT_EQ(f.panel->width(), f.width) << f.text;
        EXPECT_EQ(f.panel->Caption(), QString::fromUtf8(f.text));
        EXPECT_EQ(f.panel->Alignment(), f.alignment) << f.text;
        EXPECT_EQ(f.panel->font().family(), "Arial");
        EXPECT_EQ(f.panel->font().pointSize(), 9) << f.text;
    }
    w->resize(1000, 560);
    QApplication::processEvents();
    EXPECT_EQ(w->osb6->width(), 1000 - 677 - 4);
    EXPECT_EQ(w->osb5->width(), 154);
    EXPECT_EQ(w->Panel8->height(), 1);
    EXPECT_EQ(w->ToolBar1->height(), 52);
}

TEST_F(TfrmMain, CommandsOfTheFrame)
{
    env.setEnv("USERNAME", "u1");
    env.setEnv("DESKTOP_SESSION", "gnome");
    startProgram();
    window()->Inhalt1->trigger();
    ASSERT_EQ(dialogs.started.size(), 1);
    EXPECT_EQ(dialogs.started[0].program, "gnome-open");
    EXPECT_EQ(dialogs.started[0].arguments,
              QStringList{"file:///home/u1/quornisal/Quittoria/Resources/html/index.htm"});
    // The opener started, then could not show the page: the message names it.
    ASSERT_TRUE(dialogs.started[0].failed);
    dialogs.started[0].failed(2);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"„file:///home/u1/quornisal/Quittoria/Resources/html/index.htm“ konnte nicht geöffnet "
                          "werden: Das Programm „gnome-open“ endete mit dem Fehler 2. Vielleicht ist kein passendes "
                          "Anzeigeprogramm installiert."});
    dialogs.shown.clear();

    // Today's desktops: no gnome-open, or no opener of the desktop's own;
    // xdg-open opens the page. Without any opener the error names it.
    const QString bin = env.root() + "/bin";
    QDir().mkpath(bin);
    env.setEnv("PATH", bin);
    dialogs.unstartable << "gnome-open";
    for (const char *session : {"gnome", "xfce"}) {
        SCOPED_TRACE(session);
        env.setEnv("DESKTOP_SESSION", session);
        dialogs.started.clear();
        window()->Inhalt1->trigger();
        ASSERT_FALSE(dialogs.started.isEmpty());
        EXPECT_EQ(dialogs.started.last().program, "xdg-open");
        EXPECT_EQ(dialogs.started.last().arguments,
                  QStringList{"file:///home/u1/quornisal/Quittoria/Resources/html/index.htm"});
    }
    dialogs.unstartable << "xdg-open";
    window()->Inhalt1->trigger();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].startsWith(
        "„file:///home/u1/quornisal/Quittoria/Resources/html/index.htm“ kann nicht geöffnet werden"))
        << dialogs.errors()[0].toStdString();
    dialogs.shown.clear();

    window()->show();
    QApplication::processEvents();
    window()->mBeenden->trigger();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
