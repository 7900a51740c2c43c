#include "app/Tfrm_Main.h"

#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/KatList.h"
#include "bookings/SortIndex.h"
#include "bookings/TBillGrid.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <iterator>

namespace {

const char *const defaultFields[] = {
    "Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt", "MWStProz",
    "Bestand", "ID", "EUER", "AfA", "Splittbuchung", "Datalink", "Bildliste", "Empfaenger",
};

const QString prefix = QStringLiteral("EÜR Quittoria 2011 - ");
const QString wrongFormat = QStringLiteral("Datei hat falsches Datenformat!");

// What "&Neu" writes: the signature, the 16 definitions, the row marker.
QByteArray emptyBookingsFile()
{
    QByteArray bytes = "@csv-quornisal-file\n@csv-fielddef\n";
    for (int i = 0; i < int(std::size(defaultFields)); ++i)
        bytes += QByteArray("Feldname\x08") + defaultFields[i] + "\x01Nr\x08" + QByteArray::number(i + 1) + '\n';
    return bytes + "@csv-datalist\n";
}

QStringList captions(const QMenu *menu)
{
    QStringList result;
    for (const QAction *item : menu->actions())
        result << item->text();
    return result;
}

QStringList entryPaths(const QMenu *menu)
{
    QStringList result;
    for (const QAction *item : menu->actions())
        result << Tfrm_Main::ReopenFileName(item);
    return result;
}

QAction *entryFor(const QMenu *menu, const QString &path)
{
    for (QAction *item : menu->actions())
        if (Tfrm_Main::ReopenFileName(item) == path)
            return item;
    ADD_FAILURE() << "no entry " << path.toStdString();
    return nullptr;
}

QList<int> indexRows()
{
    QList<int> rows;
    for (int i = 0; i < SortIndex->Count(); ++i)
        rows << SortIndex->Objects(i);
    return rows;
}

// Everything a refused file must leave as it was.
struct State
{
    QString fileName;
    QString caption;
    QStringList header;
    QStringList data;
    QStringList fieldDefs;
    QStringList indexKeys;
    QList<int> indexRows;
    QStringList recent;
    int gridRows = 0;

    static State of(const Tfrm_Main *w)
    {
        State s;
        s.fileName = CurrentFileName;
        s.caption = w->windowTitle();
        s.header = DataList->Header;
        s.data = DataList->Data;
        for (const TCSVFieldDef &def : DataList->FieldDefs)
            s.fieldDefs << def.Name + '=' + def.Nr;
        for (int i = 0; i < SortIndex->Count(); ++i)
            s.indexKeys << SortIndex->Strings(i);
        s.indexRows = ::indexRows();
        s.recent = captions(w->mnu_Reopen);
        s.gridRows = w->sgBill->RowCount();
        return s;
    }
};

void expectSame(const State &now, const State &before)
{
    EXPECT_EQ(now.fileName, before.fileName);
    EXPECT_EQ(now.caption, before.caption);
    EXPECT_EQ(now.header, before.header);
    EXPECT_EQ(now.data, before.data);
    EXPECT_EQ(now.fieldDefs, before.fieldDefs);
    EXPECT_EQ(now.indexKeys, before.indexKeys);
    EXPECT_EQ(now.indexRows, before.indexRows);
    EXPECT_EQ(now.recent, before.recent);
    EXPECT_EQ(now.gridRows, before.gridRows);
}

// The rows of a data file as the program reads them.
QStringList rowsOf(const QString &file)
{
    TcsvList table(QChar(1), QChar(8));
    EXPECT_TRUE(table.LoadFromFile(file, QString()));
    return table.Data;
}

} // namespace

class FileCommands : public MainWindowFixture
{
protected:
    Tfrm_Main *w() const { return window(); }

    static QString booking(const QString &text, const QString &id, const QString &kategorie = "Büro")
    {
        return row({{"Datum", "03.01.2011"}, {"Kategorie", kategorie}, {"Buchungstext", text},
                    {"Aus", "1,00"}, {"ID", id}});
    }

    void openFile(const QString &path)
    {
        dialogs.fileAnswers << path;
        w()->mnu_Open->trigger();
    }

    // The controls "&Schließen" disables: every command that changes
    // bookings, by button and by menu item (and so by shortcut), the search
    // and printing; and the ones it must leave alone, "&Öffnen" among them.
    QList<QObject *> fileControls() const
    {
        return {w()->Drucken1,    w()->Speichernunter1, w()->sbEdit,     w()->sbDelete,
                w()->sbOut,       w()->sbPrint,         w()->sbFind,     w()->bnSplittbuchung,
                w()->sbAtt,       w()->Bearbeiten1,     w()->MenuItem3,  w()->MenuItem10,
                w()->Bearbeiten2, w()->Lschen1,         w()->Suchen1,    w()->mnu_Att};
    }
    QList<QObject *> otherControls() const
    {
        return {w()->mnu_Open,    w()->Neu1,         w()->mnu_Reopen->menuAction(),
                w()->Speichern1,  w()->Schliessen1,  w()->Exportieren1,
                w()->bnCalcTime};
    }
    static bool enabled(QObject *control)
    {
        if (auto *action = qobject_cast<QAction *>(control))
            return action->isEnabled();
        return qobject_cast<QWidget *>(control)->isEnabled();
    }
    void expectFileControls(bool on) const
    {
        for (QObject *control : fileControls())
            EXPECT_EQ(enabled(control), on) << control->objectName().toStdString();
        for (QObject *control : otherControls())
            EXPECT_TRUE(enabled(control)) << control->objectName().toStdString();
    }
};

// "&Neu": the extension rule, the folder rule, the file written at once.
TEST_F(FileCommands, NewFileNamesAndWritesAnEmptyFile)
{
    QDir().mkpath(env.root() + "/tmp");
    writeDataFile(documents() + "/Quittoria.qto",
                  {row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Aus", "5,00"}, {"ID", "2"}})});
    startProgram();
    const QString size = w()->osb2->Caption();

    struct Case
    {
        QString entry;
        QString file;
    };
    const Case cases[] = {
        {"abc.txt", documents() + "/abc.qto"},
        {env.root() + "/tmp/x", env.root() + "/tmp/x.qto"},
        {"", documents() + "/.qto"},
        {"ordner.alt/kasse", "ordner.alt/kasse.qto"}, // a folder part: relative to the working folder
    };
    QDir().mkpath(env.cwd() + "/ordner.alt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        dialogs.shown.clear();
        dialogs.inputAnswers << c.entry;
        w()->Neu1->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, "input");
        EXPECT_EQ(dialogs.shown[0].caption, "Neue Datei");
        EXPECT_EQ(dialogs.shown[0].text, "Bitte Dateinamen eingeben");
        EXPECT_EQ(dialogs.inputPresets.last(), "");
        EXPECT_EQ(CurrentFileName, c.file);
        EXPECT_EQ(w()->windowTitle(), prefix + c.file);
        EXPECT_EQ(TestEnvironment::readFile(c.file), emptyBookingsFile());
        EXPECT_TRUE(DataList->Data.isEmpty());
        EXPECT_EQ(DataList->FieldDefs.size(), 16);
        EXPECT_TRUE(SortIndex->IsEmpty());
        EXPECT_EQ(w()->sgBill->RowCount(), 0);
    }
    // Neither the recent files nor the size field change.
    EXPECT_TRUE(w()->mnu_Reopen->actions().isEmpty());
    EXPECT_EQ(w()->osb2->Caption(), size);
}

// After "&Neu" and after "&Schließen" the labels and status fields show the
// empty table, not the totals of the file before.
TEST_F(FileCommands, NewAndCloseShowTheEmptyTablesTotals)
{
    const QString year = QString::number(QDate::currentDate().year());
    QStringList rows;
    // Big enough for a size of its own, with totals in the current year.
    for (int i = 0; i < 40; ++i)
        rows << row({{"Beleg", QString::number(i + 1)}, {"Datum", "03.01." + year},
                     {"Buchungstext", QString(40, QLatin1Char('x'))}, {"Aus", "5,00"}, {"Netto", "4,20"},
                     {"MWSt", "0,80"}, {"ID", QString::number(i + 2)}});
    writeDataFile(documents() + "/Quittoria.qto", rows);
    startProgram();
    w()->sgBill->SetRow(3);
    w()->sgBillClick();
    ASSERT_EQ(w()->osb4->Caption(), " Netto aus: 168 €");
    ASSERT_NE(w()->osb2->Caption(), "0 kb");
    ASSERT_NE(w()->osb1->Caption(), "-");

    const QString month = FormatMonthYear(QDate::currentDate());
    const auto expectEmpty = [&] {
        EXPECT_EQ(w()->lbBestand->text(), "Summe Brutto: 0,00 Euro");
        for (TPanel *panel : {w()->osb3, w()->osb4, w()->osb5, w()->osb6})
            EXPECT_EQ(panel->Caption(), "") << panel->objectName().toStdString();
        EXPECT_EQ(w()->osb1->Caption(), "-");
        EXPECT_EQ(w()->osb2->Caption(), "0 kb");
        EXPECT_EQ(w()->lbBuchung->text(), "Buchungen - " + month + " bis " + month);
        EXPECT_EQ(BalanceToday, 0);
    };
    dialogs.inputAnswers << "leer";
    w()->Neu1->trigger();
    {
        SCOPED_TRACE("Neu");
        expectEmpty();
    }

    dialogs.fileAnswers << documents() + "/Quittoria.qto";
    w()->mnu_Open->trigger();
    ASSERT_EQ(w()->osb4->Caption(), " Netto aus: 168 €");
    w()->Schliessen1->trigger();
    {
        SCOPED_TRACE("Schließen");
        expectEmpty();
    }
}

// With no file open, none of the commands that change bookings runs, by
// shortcut, menu or button, so that no booking is ever kept in no file;
// "&Öffnen" leads back to a file, and then Ctrl+A books again.
TEST_F(FileCommands, NoBookingWhileNoFileIsOpen)
{
    const QString file = documents() + "/Quittoria.qto";
    writeDataFile(file, {booking("Miete", "2")});
    startProgram();
    w()->show();
    Activate(w());
    w()->Schliessen1->trigger();
    ASSERT_EQ(CurrentFileName, "");

    for (const auto key : {Qt::Key_A, Qt::Key_B, Qt::Key_F})
        QTest::keyClick(w(), key, Qt::ControlModifier);
    for (QToolButton *button : {w()->sbOut, w()->bnSplittbuchung, w()->sbEdit, w()->sbAtt})
        QTest::mouseClick(button, Qt::LeftButton);
    for (QAction *item : {w()->Bearbeiten1, w()->MenuItem3, w()->MenuItem10, w()->Bearbeiten2, w()->Lschen1})
        item->trigger();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.constFirst().kind.toStdString();
    EXPECT_TRUE(DataList->Data.isEmpty());

    EXPECT_TRUE(w()->mnu_Open->isEnabled());
    openFile(file);
    EXPECT_EQ(CurrentFileName, file);
    expectFileControls(true);
    dialogs.modalAnswers << [](QDialog *) { return int(mrCancel); };
    QTest::keyClick(w(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts("modal"), QStringList{"Beleg buchen"});
}

// A refused file opened with "&Öffnen" while no file is open leaves the
// program without one, and the commands that change bookings off.
TEST_F(FileCommands, RefusedOpenAfterCloseStaysClosed)
{
    const QString refused = env.root() + "/fremd.qto";
    ASSERT_TRUE(QFile::copy(FixturePath("foreign_signature.qto"), refused));
    startProgram();
    w()->Schliessen1->trigger();
    openFile(refused);
    EXPECT_EQ(dialogs.messages(), QStringList{wrongFormat});
    EXPECT_EQ(CurrentFileName, "");
    expectFileControls(false);
}

// An existing name, or Cancel: nothing changes.
TEST_F(FileCommands, NewFileRefusesAnExistingName)
{
    const QString open = documents() + "/Quittoria.qto";
    writeDataFile(open, {row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Aus", "5,00"}, {"ID", "2"}})});
    const QByteArray onDisk = TestEnvironment::readFile(open);
    TestEnvironment::writeFile(documents() + "/Alt.qto", "fremd\n");
    startProgram();
    const State before = State::of(w());

    for (const std::optional<QString> &answer : {std::optional<QString>("Alt.txt"),
                                                 std::optional<QString>("Quittoria"),
                                                 std::optional<QString>()}) {
        dialogs.inputAnswers << answer;
        w()->Neu1->trigger();
        expectSame(State::of(w()), before);
    }
    EXPECT_EQ(dialogs.messages(),
              QStringList(2, "Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."));
    EXPECT_EQ(TestEnvironment::readFile(documents() + "/Alt.qto"), "fremd\n");
    EXPECT_EQ(TestEnvironment::readFile(open), onDisk);
}

// Ten files opened one after another: nine entries, the newest on top.
TEST_F(FileCommands, TenOpenedFilesLeaveNineEntries)
{
    QStringList files;
    for (int i = 1; i <= 10; ++i) {
        files << env.root() + "/f" + QString::number(i) + ".qto";
        writeDataFile(files.last(), {});
    }
    startProgram();
    for (const QString &file : files)
        openFile(file);

    QStringList expected;
    for (int i = 0; i < 9; ++i)
        expected << "&" + QString::number(i + 1) + " " + files[9 - i];
    EXPECT_EQ(captions(w()->mnu_Reopen), expected);
    EXPECT_EQ(dialogs.lastFilter, "Quittoria (*.qto)|*.qto");
    EXPECT_EQ(dialogs.lastInitialDir, "");

    // Shutdown stores them in menu order.
    stopProgram();
    const QByteArray settings = readSettings();
    EXPECT_EQ(settingsValue(settings, "Files", "Name1"), files[9]);
    EXPECT_EQ(settingsValue(settings, "Files", "Name9"), files[1]);
    EXPECT_FALSE(settings.contains(files[0].toUtf8() + '\n'));
}

// A listed file goes to the top again; a-z case does not make another file,
// an umlaut's case does.
TEST_F(FileCommands, ReopenedFileMovesToTheTop)
{
    const QString a = env.root() + "/a.qto";
    const QString b = env.root() + "/Müller & Söhne.qto";
    const QString c = env.root() + "/c.qto";
    for (const QString &file : {a, b, c})
        writeDataFile(file, {});
    startProgram();
    for (const QString &file : {a, b, c})
        openFile(file);
    EXPECT_EQ(entryPaths(w()->mnu_Reopen), QStringList({c, b, a}));
    // The '&' of a path shows as such.
    EXPECT_EQ(w()->mnu_Reopen->actions().at(1)->text(), "&2 " + env.root() + "/Müller && Söhne.qto");

    entryFor(w()->mnu_Reopen, a)->trigger();
    EXPECT_EQ(CurrentFileName, a);
    EXPECT_EQ(entryPaths(w()->mnu_Reopen), QStringList({a, c, b}));
    const QStringList renumbered = captions(w()->mnu_Reopen);
    for (int i = 0; i < renumbered.size(); ++i)
        EXPECT_TRUE(renumbered[i].startsWith("&" + QString::number(i + 1) + " ")) << renumbered[i].toStdString();

    const QString upperB = env.root() + "/MüLLER & SöHNE.QTO";
    w()->HandleReopenMenu(upperB);
    EXPECT_EQ(entryPaths(w()->mnu_Reopen), QStringList({upperB, a, c}));
    const QString umlaut = env.root() + "/MÜLLER & SÖHNE.QTO";
    w()->HandleReopenMenu(umlaut);
    EXPECT_EQ(entryPaths(w()->mnu_Reopen), QStringList({umlaut, upperB, a, c}));

    stopProgram();
    EXPECT_EQ(settingsValue(readSettings(), "Files", "Name2"), upperB);
}

// "&Öffnen" sorts by date whatever the column; a recent entry by the column.
TEST_F(FileCommands, SortOrderAfterOpenAndReopen)
{
    const QString file = env.root() + "/kasse.qto";
    writeDataFile(file, {row({{"Datum", "05.01.2011"}, {"Kategorie", "Büro"}, {"Aus", "1,00"}, {"ID", "2"}}),
                         row({{"Datum", "03.01.2011"}, {"Kategorie", "Reise"}, {"Aus", "2,00"}, {"ID", "3"}}),
                         row({{"Datum", "04.01.2011"}, {"Kategorie", "Auto"}, {"Aus", "3,00"}, {"ID", "4"}})});
    startProgram();
    SortField = "Kategorie";
    openFile(file);
    EXPECT_EQ(indexRows(), QList<int>({1, 2, 0}));
    EXPECT_EQ(SortField, "Datum") << "the sort mark names the order shown";
    EXPECT_EQ(w()->sgBill->RowCount(), 3);

    SortField = "Kategorie";
    entryFor(w()->mnu_Reopen, file)->trigger();
    EXPECT_EQ(indexRows(), QList<int>({2, 0, 1}));
    EXPECT_EQ(w()->sgBill->RowCount(), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// "&Schließen" switches the file's controls off; "Speichern" then asks for
// a name, and Cancel writes nothing; the file saved under a name is open,
// with its controls on.
TEST_F(FileCommands, CloseAndSaveWithoutAFile)
{
    const QString file = documents() + "/Quittoria.qto";
    writeDataFile(file, {row({{"Datum", "03.01.2011"}, {"Aus", "5,00"}, {"ID", "2"}})});
    const QByteArray onDisk = TestEnvironment::readFile(file);
    startProgram();
    expectFileControls(true);

    w()->Schliessen1->trigger();
    expectFileControls(false);
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(w()->windowTitle(), prefix);
    EXPECT_TRUE(DataList->Data.isEmpty());
    EXPECT_EQ(DataList->FieldDefs.size(), 16);
    EXPECT_TRUE(SortIndex->IsEmpty());
    EXPECT_EQ(w()->sgBill->RowCount(), 0);
    EXPECT_EQ(TestEnvironment::readFile(file), onDisk);

    const QStringList folder = QDir(documents()).entryList(QDir::Files | QDir::Hidden);
    dialogs.fileAnswers << "";
    w()->Speichern1->trigger();
    EXPECT_EQ(dialogs.texts("save").size(), 1);
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden), folder);
    EXPECT_EQ(CurrentFileName, "");
    expectFileControls(false);

    dialogs.fileAnswers << documents() + "/neu.txt";
    w()->Speichern1->trigger();
    const QString saved = documents() + "/neu.qto";
    EXPECT_EQ(CurrentFileName, saved);
    EXPECT_EQ(w()->windowTitle(), "EÜR - Quittoria 2011 - " + saved);
    EXPECT_EQ(TestEnvironment::readFile(saved), emptyBookingsFile());
    expectFileControls(true);

    w()->Schliessen1->trigger();
    dialogs.inputAnswers << "zwei";
    w()->Neu1->trigger();
    expectFileControls(true);
}

TEST_F(FileCommands, ReopenSubmenuShownWithEntriesAndTicksTheOpenFile)
{
    const QString a = env.root() + "/a.qto";
    const QString b = env.root() + "/b.qto";
    writeDataFile(a, {});
    writeDataFile(b, {});
    startProgram();
    emit w()->mDatei->aboutToShow();
    EXPECT_FALSE(w()->mnu_Reopen->menuAction()->isVisible());

    openFile(a);
    openFile(b);
    emit w()->mDatei->aboutToShow();
    EXPECT_TRUE(w()->mnu_Reopen->menuAction()->isVisible());
    emit w()->mnu_Reopen->aboutToShow();
    EXPECT_TRUE(entryFor(w()->mnu_Reopen, b)->isChecked());
    EXPECT_FALSE(entryFor(w()->mnu_Reopen, a)->isChecked());

    // Compared whole, however long the path; and case-sensitive.
    const QString longPath = "/" + QString(120, 'a') + "/" + QString(120, 'b') + "/" + QString(40, 'c') + ".qto";
    w()->HandleReopenMenu(longPath);
    CurrentFileName = longPath;
    emit w()->mnu_Reopen->aboutToShow();
    EXPECT_TRUE(entryFor(w()->mnu_Reopen, longPath)->isChecked());
    CurrentFileName = a.toUpper();
    emit w()->mnu_Reopen->aboutToShow();
    EXPECT_FALSE(entryFor(w()->mnu_Reopen, a)->isChecked());

    w()->Schliessen1->trigger();
    emit w()->mnu_Reopen->aboutToShow();
    for (const QAction *item : w()->mnu_Reopen->actions())
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
}

// A file the program refuses, through either open command, leaves the open
// file, its table, the index and the list as they were, and is never
// written afterwards.
TEST_F(FileCommands, RefusedFileChangesNothing)
{
    struct Case
    {
        const char *name;
        bool foreign; // else a folder, which cannot be read as a file
        bool reopen;
    };
    const Case cases[] = {
        {"foreign via Öffnen", true, false},
        {"foreign via recent entry", true, true},
        {"unreadable via Öffnen", false, false},
        {"unreadable via recent entry", false, true},
    };
    const QString file = documents() + "/Quittoria.qto";
    writeDataFile(file, {row({{"Datum", "05.01.2011"}, {"Kategorie", "B"}, {"Aus", "1,00"}, {"ID", "2"}}),
                         row({{"Datum", "03.01.2011"}, {"Kategorie", "A"}, {"Aus", "2,00"}, {"ID", "3"}})});
    const QString refused = env.root() + "/fremd.qto";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(refused).removeRecursively();
        QFile::remove(refused);
        if (c.foreign)
            ASSERT_TRUE(QFile::copy(FixturePath("foreign_signature.qto"), refused));
        else
            QDir().mkpath(refused);
        dialogs.shown.clear();
        startProgram();
        w()->HandleReopenMenu(refused);
        w()->HandleReopenMenu(file);
        SortField = "Kategorie";
        w()->SetSortedList(SortField);
        const State before = State::of(w());
        const QByteArray onDisk = TestEnvironment::readFile(file);

        if (c.reopen)
            entryFor(w()->mnu_Reopen, refused)->trigger();
        else
            openFile(refused);
        if (c.foreign) {
            EXPECT_EQ(dialogs.messages(), QStringList{wrongFormat});
            EXPECT_TRUE(dialogs.errors().isEmpty());
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            ASSERT_EQ(dialogs.errors().size(), 1);
            EXPECT_TRUE(dialogs.errors()[0].contains(refused)) << dialogs.errors()[0].toStdString();
        }
        expectSame(State::of(w()), before);
        expectFileControls(true);
        EXPECT_EQ(TestEnvironment::readFile(file), onDisk);

        // The next save writes the open file, never the refused one.
        w()->Speichern1->trigger();
        EXPECT_EQ(rowsOf(file), DataList->Data);
        if (c.foreign)
            EXPECT_EQ(TestEnvironment::readFile(refused), TestEnvironment::readFile(FixturePath("foreign_signature.qto")));
        else
            EXPECT_TRUE(QFileInfo(refused).isDir());
        stopProgram();
    }
}

// A refused recent entry with no file open leaves the program closed.
TEST_F(FileCommands, RefusedRecentEntryAfterCloseStaysClosed)
{
    const QString refused = env.root() + "/fremd.qto";
    ASSERT_TRUE(QFile::copy(FixturePath("foreign_signature.qto"), refused));
    startProgram();
    w()->HandleReopenMenu(refused);
    w()->Schliessen1->trigger();
    entryFor(w()->mnu_Reopen, refused)->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{wrongFormat});
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(w()->windowTitle(), prefix);
    expectFileControls(false);
}

// The last file at start is of foreign format or cannot be read: the
// program starts with no file open, so that no change and no "Speichern"
// can replace it; the next start tries it again.
TEST_F(FileCommands, RefusedLastFileAtStartIsNeverWritten)
{
    for (const bool foreign : {true, false}) {
        SCOPED_TRACE(foreign ? "foreign" : "unreadable");
        const QString file = env.root() + (foreign ? "/brief.qto" : "/kaputt.qto");
        if (foreign)
            ASSERT_TRUE(QFile::copy(FixturePath("foreign_signature.qto"), file));
        else
            QDir().mkpath(file);
        writeSettings("[Optionen]\nLastfile=" + file.toUtf8() + "\n");
        dialogs.shown.clear();
        startProgram();

        if (foreign) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            const QString message = dialogs.messages()[0];
            EXPECT_TRUE(message.startsWith(wrongFormat)) << message.toStdString();
            EXPECT_TRUE(message.contains(file)) << message.toStdString();
        } else {
            EXPECT_EQ(dialogs.errors().size(), 1);
        }
        EXPECT_EQ(CurrentFileName, "");
        EXPECT_EQ(w()->windowTitle(), prefix);
        EXPECT_EQ(DataList->FieldDefs.size(), 16);
        expectFileControls(false);

        // A booking saves at once; with no file open that asks for a name.
        DataList->Data << row({{"Datum", "07.02.2011"}, {"Buchungstext", "Porto"}, {"Aus", "1,45"}, {"ID", "2"}});
        dialogs.fileAnswers << "";
        EXPECT_FALSE(SaveDataFile(CurrentFileName));
        dialogs.fileAnswers << "";
        w()->Speichern1->trigger();
        EXPECT_EQ(dialogs.texts("save").size(), 2);
        if (foreign)
            EXPECT_EQ(TestEnvironment::readFile(file), TestEnvironment::readFile(FixturePath("foreign_signature.qto")));
        else
            EXPECT_TRUE(QFileInfo(file).isDir());

        stopProgram();
        EXPECT_TRUE(QString::fromUtf8(readSettings()).contains("Lastfile=" + file + "\n"));
    }
}

// At a start whose last file was refused, the name asked for by the first
// save is the refused file's only when the user says so: the dialog lists
// it in its folder, and keeping its name asks before it is replaced.
TEST_F(FileCommands, RefusedFileIsReplacedOnlyOnYes)
{
    const QString refused = documents() + "/Quittoria.qto";
    TestEnvironment::writeFile(refused, "Brief an das Finanzamt\n");
    startProgram();
    ASSERT_EQ(CurrentFileName, "");
    const QString question = "Die Datei „" + refused + "“ existiert bereits.\n\nSoll sie ersetzt werden?";

    dialogs.shown.clear();
    dialogs.fileAnswers << documents() + "/Quittoria" << "";
    dialogs.boxAnswers << mrNo;
    w()->Speichern1->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{question});
    EXPECT_EQ(dialogs.texts("save").size(), 2) << "No asks for another name";
    EXPECT_EQ(TestEnvironment::readFile(refused), "Brief an das Finanzamt\n");
    EXPECT_EQ(CurrentFileName, "");

    dialogs.fileAnswers << refused;
    dialogs.boxAnswers << mrYes;
    w()->Speichern1->trigger();
    EXPECT_EQ(CurrentFileName, refused);
    EXPECT_EQ(TestEnvironment::readFile(refused), emptyBookingsFile());
}

// Rows whose ID is no integer: one message each, with the booking text.
TEST_F(FileCommands, CheckBookingIDsNamesRowsWithoutANumber)
{
    const QString file = env.root() + "/ids.qto";
    writeDataFile(file, {booking("Miete", "5"), booking("Porto", "abc"),
                         row({{"Datum", "03.01.2011"}, {"Buchungstext", "Papier"}, {"Aus", "1,00"}}),
                         booking("Bahn", "12")});
    startProgram();
    openFile(file);
    EXPECT_EQ(dialogs.messages(), QStringList({"Porto", "Papier"}));
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(MaxBookingID, 12);
}

// MaxBookingID never falls: a file with lower IDs keeps counting above the
// higher of the two.
TEST_F(FileCommands, MaxBookingIDKeepsTheHigherOfTwoFiles)
{
    const QString high = env.root() + "/hoch.qto";
    const QString low = env.root() + "/niedrig.qto";
    writeDataFile(high, {booking("a", "3"), booking("b", "50")});
    writeDataFile(low, {booking("c", "7"), booking("d", "10")});
    startProgram();
    EXPECT_EQ(MaxBookingID, 1);
    openFile(high);
    EXPECT_EQ(MaxBookingID, 50);
    openFile(low);
    EXPECT_EQ(MaxBookingID, 50);
    EXPECT_EQ(CurrentFileName, low);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FileCommands, FileSizeInWholeKilobytes)
{
    startProgram();
    struct Case
    {
        qint64 bytes;
        const char *shown;
    };
    for (const Case &c : {Case{1023, "0 kb"}, Case{1024, "1 kb"}, Case{2047, "1 kb"}}) {
        const QString file = env.root() + "/size" + QString::number(c.bytes) + ".qto";
        writeDataFile(file, {booking("", "2")});
        const qint64 base = QFileInfo(file).size();
        ASSERT_LE(base, c.bytes);
        writeDataFile(file, {booking(QString(int(c.bytes - base), QLatin1Char('x')), "2")});
        ASSERT_EQ(QFileInfo(file).size(), c.bytes);
        openFile(file);
        EXPECT_EQ(w()->osb2->Caption(), c.shown) << c.bytes;
    }
}

// Start-up reads Name9 down to Name1, so Name1 ends on top; no entry is
// checked for existence.
TEST_F(FileCommands, StartUpListsTheStoredRecentFiles)
{
    writeSettings("[Files]\nName1=/daten/A.qto\nName2=/daten/B.qto\nName3=\nName5=/daten/E.qto\n");
    startProgram();
    EXPECT_EQ(captions(w()->mnu_Reopen), QStringList({"&1 /daten/A.qto", "&2 /daten/B.qto", "&3 /daten/E.qto"}));
}

// "Speichern unter...": folder and name preset, the extension rule, the
// question before another existing file is replaced; the recent files stay.
TEST_F(FileCommands, SaveAsWritesUnderTheNewName)
{
    const QString file = documents() + "/Kasse 2011.qto";
    writeDataFile(file, {row({{"Datum", "03.01.2011"}, {"Buchungstext", "Miete"}, {"Aus", "450,00"}, {"ID", "2"}})});
    const QByteArray onDisk = TestEnvironment::readFile(file);
    startProgram();
    openFile(file);
    const QStringList recent = captions(w()->mnu_Reopen);

    dialogs.fileAnswers << "";
    w()->Speichernunter1->trigger();
    EXPECT_EQ(dialogs.lastInitialDir, DocumentsDir);
    EXPECT_EQ(dialogs.lastFileName, "Kasse 2011.qto");
    EXPECT_EQ(dialogs.lastFilter, "Quittoria (*.qto)|*.qto");
    EXPECT_EQ(CurrentFileName, file);

    // Another file of that name is replaced only on Yes; No opens the
    // dialog again on the name, and Cancel there writes nothing.
    const QString copy = env.root() + "/kopie.qto";
    TestEnvironment::writeFile(copy, "alt\n");
    const QString question = "Die Datei „" + copy + "“ existiert bereits.\n\nSoll sie ersetzt werden?";
    dialogs.fileAnswers << env.root() + "/kopie.txt" << "";
    dialogs.boxAnswers << mrNo;
    w()->Speichernunter1->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{question});
    EXPECT_EQ(dialogs.lastInitialDir, env.root());
    EXPECT_EQ(dialogs.lastFileName, "kopie.qto");
    EXPECT_EQ(CurrentFileName, file);
    EXPECT_EQ(TestEnvironment::readFile(copy), "alt\n");

    dialogs.shown.clear();
    dialogs.fileAnswers << env.root() + "/kopie.txt";
    dialogs.boxAnswers << mrYes;
    w()->Speichernunter1->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{question});
    EXPECT_EQ(CurrentFileName, copy);
    EXPECT_EQ(w()->windowTitle(), prefix + copy);
    EXPECT_EQ(rowsOf(copy), DataList->Data);
    EXPECT_EQ(TestEnvironment::readFile(file), onDisk);
    EXPECT_EQ(captions(w()->mnu_Reopen), recent);

    // The open file itself is saved again without a question.
    dialogs.shown.clear();
    dialogs.fileAnswers << copy;
    w()->Speichernunter1->trigger();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(CurrentFileName, copy);
}

// "&Öffnen" adds the file's categories to the list; a recent entry does not.
TEST_F(FileCommands, OpenAddsTheUsedCategories)
{
    const QString first = env.root() + "/eins.qto";
    const QString second = env.root() + "/zwei.qto";
    writeDataFile(first, {booking("Bahn", "2", "Reise:Bahn"), booking("Geteilt", "3", "Splittbuchung")});
    writeDataFile(second, {booking("Marken", "4", "Porto")});
    startProgram();
    w()->HandleReopenMenu(second);
    ASSERT_FALSE(KatList->Contains("Reise:Bahn"));
    ASSERT_FALSE(KatList->Contains("Porto"));
    openFile(first);
    EXPECT_TRUE(KatList->Contains("Reise:Bahn"));
    EXPECT_FALSE(KatList->Contains("Splittbuchung"));

    entryFor(w()->mnu_Reopen, second)->trigger();
    EXPECT_EQ(CurrentFileName, second);
    EXPECT_FALSE(KatList->Contains("Porto"));
}

// A booking whose date does not convert: the balance shows its error, and
// the file is open all the same, every step after the balance done.
TEST_F(FileCommands, OpenGoesOnWhenTheBalanceFails)
{
    const QString file = env.root() + "/datum.qto";
    writeDataFile(file, {row({{"Datum", "31.02.2011"}, {"Kategorie", "Reise"}, {"Aus", "1,00"}, {"ID", "2"}})});
    startProgram();
    w()->HandleReopenMenu(file);
    w()->Schliessen1->trigger();
    entryFor(w()->mnu_Reopen, file)->trigger();
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(CurrentFileName, file);
    EXPECT_EQ(w()->windowTitle(), prefix + file);
    EXPECT_EQ(w()->osb2->Caption(), "0 kb");
    expectFileControls(true);

    dialogs.inputAnswers << "leer";
    w()->Neu1->trigger();
    openFile(file);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(CurrentFileName, file);
    EXPECT_TRUE(KatList->Contains("Reise"));
    expectFileControls(true);
}

// A field added to an open file ends its definition block and is saved.
TEST_F(FileCommands, AddFieldDefEndsTheDefinitionBlock)
{
    const QString file = env.root() + "/section.qto";
    ASSERT_TRUE(QFile::copy(FixturePath("section.qto"), file));
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    startProgram();
    openFile(file);
    const QByteArray onDisk = TestEnvironment::readFile(file);

    w()->AddFieldDef("splittBuchung"); // present in another case
    w()->AddFieldDef("");
    EXPECT_EQ(TestEnvironment::readFile(file), onDisk);
    EXPECT_EQ(w()->NextFieldNr(), "17");

    w()->AddFieldDef("Notiz");
    ASSERT_EQ(DataList->FieldDefs.size(), 17);
    EXPECT_EQ(DataList->FieldDefs.last().Name, "Notiz");
    EXPECT_EQ(DataList->FieldDefs.last().Nr, "17");
    const qsizetype at = DataList->Header.indexOf("@csv-Section:Druck");
    ASSERT_GT(at, 0);
    EXPECT_EQ(DataList->Header.at(at - 1), QString("Feldname\x08Notiz\x01Nr\x08" "17"));
    EXPECT_TRUE(TestEnvironment::readFile(file).contains("Feldname\x08Notiz\x01Nr\x08" "17\n@csv-Section:Druck\n"));
}

TEST_F(FileCommands, RightButtonStoresThePlacementUnderPos1)
{
    startProgram();
    w()->SpeedButton1MouseUp(Qt::LeftButton, Qt::NoModifier, 1, 1);
    EXPECT_FALSE(readSettings().contains("Pos1="));
    w()->SpeedButton1MouseUp(Qt::RightButton, Qt::NoModifier, 1, 1);
    EXPECT_TRUE(readSettings().contains("Pos1="));
}
