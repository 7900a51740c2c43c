// The page "Kategorien": the tree over the category list and its four
// commands, worked with the mouse; start-up and shutdown with the category
// file.
#include "tests/bookings/ListPageFixture.h"

#include "app/TPanel.h"
#include "bookings/KatList.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <optional>

namespace {

const QString refusal = QStringLiteral(
    "Die Kategorie \r\rBank\r\rkann nicht gelöscht werden, da sie noch in Buchungen "
    "vorhanden ist. Versehen Sie zunächst diese Buchungen mit anderen Kategorien.");

class KategorienPage : public ListPageFixture
{
protected:
    QString katFile() const { return documents() + "/StdKat.dat"; }
    void writeKats(const QStringList &Entries) { TestEnvironment::writeFile(katFile(), listFile(Entries)); }
    QByteArray katFileBytes() const { return TestEnvironment::readFile(katFile()); }
    // Bookings of the start-up file, one per category reference.
    void writeBookings(const QStringList &Kategorien)
    {
        QStringList rows;
        int id = 1;
        for (const QString &kategorie : Kategorien) {
            rows << row({{"Beleg", QString::number(id)}, {"Datum", "03.01.2011"}, {"Kategorie", kategorie},
                         {"Aus", "10,00"}, {"ID", QString::number(id)}});
            ++id;
        }
        writeDataFile(documents() + "/Quittoria.qto", rows);
    }

    QTreeWidget *tree() const { return window()->TVKat; }
    void showPage() { click(window()->bnKat); }

    // The nodes' paths in top-down order.
    QStringList shown() const
    {
        QStringList paths;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *root = tree()->topLevelItem(i);
            paths << window()->GetKatPath(root);
            for (int j = 0; j < root->childCount(); ++j)
                paths << window()->GetKatPath(root->child(j));
        }
        return paths;
    }
    QString selected() const
    {
        const QList<QTreeWidgetItem *> items = tree()->selectedItems();
        return items.isEmpty() ? QStringLiteral("(none)") : window()->GetKatPath(items.first());
    }
    // Selects a node as the user does: opens its parent, clicks it.
    void select(const QString &Path, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTreeWidgetItem *node = window()->FindKatNode(Path);
        ASSERT_TRUE(node) << Path.toStdString();
        if (node->parent())
            tree()->expandItem(node->parent());
        tree()->scrollToItem(node);
        QTest::mouseClick(tree()->viewport(), Button, {}, tree()->visualItemRect(node).center());
    }
    QStringList kats() const { return KatList->ToStringList(); }
};

} // namespace

// A category file that exists but cannot be read is never written over,
// neither by the page's commands nor at shutdown; each refusal names it.
TEST_F(KategorienPage, UnreadableFileIsNeverWrittenOver)
{
    TestEnvironment::writeUnreadableFile(katFile());
    TestEnvironment::writeFile(env.cwd() + "/StdKat.dat", listFile({"Büro"})); // no seed for an existing file
    writeBookings({"Reise"});
    start();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(katFile())) << dialogs.errors()[0].toStdString();
    EXPECT_TRUE(kats().isEmpty());

    const auto expectRefused = [this] {
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors()[0].contains("„" + katFile() + "“")) << dialogs.errors()[0].toStdString();
        EXPECT_TRUE(dialogs.errors()[0].contains("bleibt unverändert")) << dialogs.errors()[0].toStdString();
        EXPECT_TRUE(TestEnvironment::isUnreadableFile(katFile()));
    };
    dialogs.shown.clear();
    showPage();
    dialogs.inputAnswers = {QStringLiteral("Kfz")};
    click(window()->bnAddMainkat);
    {
        SCOPED_TRACE("new main category");
        expectRefused();
    }
    EXPECT_EQ(kats(), (QStringList{"Kfz", "Reise"})) << "in memory all the same";

    dialogs.shown.clear();
    stopProgram();
    {
        SCOPED_TRACE("shutdown");
        expectRefused();
    }
}

// A first run copies the seed file into the documents folder and names the
// copy under the tree; without any the panel names it all the same.
TEST_F(KategorienPage, FirstRunSeedsTheCategoryFile)
{
    TestEnvironment::writeFile(env.cwd() + "/Katvorgabe.dat", listFile({"Büro:Porto", "Büro"}));
    start();
    EXPECT_EQ(window()->pnKatFileName->Caption(), katFile());
    EXPECT_EQ(katFileBytes(), "B\xfcro:Porto\nB\xfcro\n");
    showPage();
    EXPECT_EQ(shown(), (QStringList{"Büro", "Büro\\Porto"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(KategorienPage, WithoutAnyFileTheTreeStaysEmpty)
{
    start();
    EXPECT_EQ(window()->pnKatFileName->Caption(), katFile());
    EXPECT_FALSE(QFileInfo::exists(katFile()));
    showPage();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A seed that cannot be copied shows its error; the program comes up all
// the same, with its bookings table and the other lists.
TEST_F(KategorienPage, StartUpGoesOnWhenTheSeedCannotBeCopied)
{
    TestEnvironment::writeFile(env.cwd() + "/StdKat.dat", listFile({"Büro"}));
    QDir().mkpath(katFile()); // a folder in the way of the copy
    TestEnvironment::writeFile(env.cwd() + "/Empfaenger.dat", listFile({"Post"}));
    start();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains("StdKat.dat")) << dialogs.errors().first().toStdString();
    ASSERT_NE(DataList, nullptr);
    EXPECT_EQ(window()->windowTitle(), "EÜR Quittoria 2011 - " + documents() + "/Quittoria.qto");
    EXPECT_EQ(window()->pnKatFileName->Caption(), katFile());
    EXPECT_EQ(*EmpfaengerList, QStringList{"Post"});
    EXPECT_TRUE(KatList->IsEmpty());
}

// The page's texts as they stand, the typo of the first button included.
TEST_F(KategorienPage, Captions)
{
    start();
    const std::pair<QString, QString> panels[] = {
        {"pnKatTitle", "Kategorien verwalten"},
        {"pnKatActions", "   Aktionen"},
        {"pnKatListTitle", " Kategorieliste"},
    };
    for (const auto &[name, caption] : panels) {
        const auto *panel = window()->tsKategorien->findChild<TPanel *>(name);
        ASSERT_TRUE(panel) << name.toStdString();
        EXPECT_EQ(panel->Caption(), caption);
    }
    EXPECT_EQ(window()->bnAddMainkat->text(), "Neue Hautpkategorie...");
    EXPECT_EQ(window()->bnAddSubKat->text(), "Neue Unterkategorie...");
    EXPECT_EQ(window()->bnKatEdit->text(), "Kategorie bearbeiten...");
    EXPECT_EQ(window()->bnKatDelete->text(), "Kategorie löschen...");
}

// Main categories as roots, the second colon part of a sub entry under its
// main node; a sub entry without its main entry stays unshown in the list
// and in the file. Shown collapsed, nothing selected.
TEST_F(KategorienPage, TreeOfMainAndSubCategories)
{
    writeKats({"Kfz:Benzin", "Büro", "Büro:Porto", "A", "A:B:C"});
    start();
    showPage();
    EXPECT_EQ(shown(), (QStringList{"A", "A\\B", "Büro", "Büro\\Porto"}));
    EXPECT_EQ(selected(), "(none)");
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
        EXPECT_FALSE(tree()->topLevelItem(i)->isExpanded());
    EXPECT_TRUE(KatList->Contains("Kfz:Benzin"));

    EXPECT_EQ(tree()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(tree()->rootIsDecorated());
    EXPECT_EQ(tree()->indentation(), 19);
    EXPECT_EQ(tree()->visualItemRect(tree()->topLevelItem(0)).height(), 17);
    EXPECT_EQ(window()->FindKatNode("Büro\\Porto")->text(0), "Porto");
    EXPECT_EQ(window()->FindKatNode("büro"), nullptr); // exact case
    EXPECT_EQ(window()->GetKatPath(nullptr), "");

    // A right click selects as a left click does.
    select("Büro\\Porto", Qt::RightButton);
    EXPECT_EQ(selected(), "Büro\\Porto");

    stopProgram();
    EXPECT_TRUE(katFileBytes().contains("Kfz:Benzin\n"));
}

// Each showing rebuilds the tree from the list; the menu item shows the
// page as the tool bar button does.
TEST_F(KategorienPage, ShowingThePageRebuildsTheTree)
{
    writeKats({"Büro"});
    start();
    window()->Kategorien1->trigger();
    EXPECT_EQ(shown(), QStringList{"Büro"});
    select("Büro");

    KatList->Add("Reise");
    KatList->Add(" ");
    click(window()->bnBuchung);
    showPage();
    EXPECT_EQ(shown(), (QStringList{"Büro", "Reise"}));
    EXPECT_EQ(selected(), "(none)");
    EXPECT_EQ(kats(), (QStringList{"Büro", "Reise"})); // the blank entry tidied away
}

// Cancel, an empty name and a name held in another case change nothing and
// write nothing; a new name is kept as typed, saved and selected.
TEST_F(KategorienPage, NewMainCategory)
{
    writeKats({"Porto"});
    start();
    showPage();
    select("Porto");

    struct Case
    {
        std::optional<QString> answer;
        QStringList expected;
        const char *selected;
    };
    const Case cases[] = {
        {std::nullopt, {"Porto"}, "Porto"},
        {"", {"Porto"}, "Porto"},
        {"porto", {"Porto"}, "Porto"},
        {"Bürokosten", {"Bürokosten", "Porto"}, "Bürokosten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.value_or("(Abbrechen)").toStdString());
        const QByteArray before = katFileBytes();
        dialogs.inputAnswers = {c.answer};
        click(window()->bnAddMainkat);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, "Neue Hauptkategorie");
        EXPECT_EQ(dialogs.shown[0].text, "Bitte Kategorienamen eingeben");
        EXPECT_EQ(dialogs.inputPresets, QStringList{""});
        dialogs.shown.clear();
        dialogs.inputPresets.clear();

        EXPECT_EQ(kats(), c.expected);
        EXPECT_EQ(selected(), c.selected);
        EXPECT_EQ(katFileBytes(), c.expected.size() == 1 ? before : listFile(c.expected));
    }
    EXPECT_EQ(shown(), (QStringList{"Bürokosten", "Porto"}));
}

// A name that the category file cannot hold is refused with a message
// naming its characters, and the input box opens again with the name as
// typed: for a new main or sub category and for a rename alike. Nothing
// reaches the list or the file until it can be stored as it stands.
TEST_F(KategorienPage, NamesTheCategoryFileCannotHold)
{
    writeKats({"Porto"});
    start();
    showPage();
    const auto message = [](const QString &Name, const char *Characters) {
        return QStringLiteral("Der Name „%1“ enthält Zeichen, die die Kategoriedatei nicht speichern kann: "
                              "%2.\n\nSie nimmt nur Zeichen des westeuropäischen Zeichensatzes (Windows-1252) "
                              "auf. Bitte ersetzen oder entfernen Sie diese Zeichen.")
            .arg(Name, QString::fromUtf8(Characters));
    };
    struct Case
    {
        const char *what;
        QToolButton *button;
        QList<std::optional<QString>> answers;
        QStringList presets; // what each input box opened with
        QStringList messages;
        QStringList kats;    // the list and the file afterwards
    };
    const Case cases[] = {
        {"new main category, changed", window()->bnAddMainkat, {"Łódź", "Lodz"}, {"", "Łódź"},
         {message("Łódź", "„Ł“, „ź“")}, {"Lodz", "Porto"}},
        {"new sub category, cancelled", window()->bnAddSubKat, {"Brief → Paket", std::nullopt},
         {"", "Brief → Paket"}, {message("Brief → Paket", "„→“")}, {"Lodz", "Porto"}},
        {"rename, refused twice", window()->bnKatEdit, {"Porto 😀", "Pörto😀", "Porto-Versand"},
         {"Porto", "Porto 😀", "Pörto😀"}, {message("Porto 😀", "„😀“"), message("Pörto😀", "„😀“")},
         {"Lodz", "Porto-Versand"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.button != window()->bnAddMainkat)
            select("Porto");
        dialogs.shown.clear();
        dialogs.inputPresets.clear();
        dialogs.inputAnswers = c.answers;
        click(c.button);
        EXPECT_TRUE(dialogs.inputAnswers.isEmpty());
        EXPECT_EQ(dialogs.inputPresets, c.presets);
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(kats(), c.kats);
        EXPECT_EQ(katFileBytes(), listFile(c.kats));
    }
}

// The main category of the selection, main or sub node alike, heads the
// input box; the new node is selected, none when the list held the entry in
// another case already.
TEST_F(KategorienPage, NewSubCategory)
{
    writeKats({"Büro", "Büro:Porto", "Reise"});
    start();
    showPage();

    // Nothing selected: no input box at all.
    click(window()->bnAddSubKat);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    struct Case
    {
        const char *select;
        std::optional<QString> answer;
        const char *selected; // afterwards
    };
    const Case cases[] = {
        {"Büro\\Porto", std::nullopt, "Büro\\Porto"},
        {"Büro\\Porto", "", "Büro\\Porto"},
        {"Büro\\Porto", "Toner", "Büro\\Toner"},
        {"Büro", "porto", "(none)"},
        {"Reise", "Bahn", "Reise\\Bahn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.value_or("(Abbrechen)").toStdString());
        select(c.select);
        dialogs.inputAnswers = {c.answer};
        click(window()->bnAddSubKat);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, QString(c.select).section('\\', 0, 0));
        EXPECT_EQ(dialogs.shown[0].text, "Bitte Kategorienamen eingeben");
        dialogs.shown.clear();
        EXPECT_EQ(selected(), c.selected);
    }
    const QStringList expected{"Büro", "Büro:Porto", "Büro:Toner", "Reise", "Reise:Bahn"};
    EXPECT_EQ(kats(), expected);
    EXPECT_EQ(katFileBytes(), listFile(expected));
}

// Renaming a main category renames its own sub entries (those beginning
// with the old name and a colon) and no others.
TEST_F(KategorienPage, RenameMainCategory)
{
    writeKats({"Bank", "Bank:Gebühren", "Privatbank", "Privatbank:Zinsen", "Privat Bank:Zinsen"});
    start();
    showPage();

    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>("")}) {
        select("Bank");
        dialogs.inputAnswers = {answer};
        click(window()->bnKatEdit);
        EXPECT_EQ(KatList->Count(), 5);
        EXPECT_EQ(selected(), "Bank");
    }
    EXPECT_EQ(dialogs.shown[0].caption, "Bank");
    EXPECT_EQ(dialogs.shown[0].text, "Bitte Kategorienamen (Hauptkategorie) ändern");
    EXPECT_EQ(dialogs.inputPresets[0], "Bank");

    dialogs.inputAnswers = {"Konto"};
    click(window()->bnKatEdit);
    const QStringList expected{"Konto", "Konto:Gebühren", "Privat Bank:Zinsen", "Privatbank",
                               "Privatbank:Zinsen"};
    EXPECT_EQ(kats(), expected);
    EXPECT_EQ(shown(), (QStringList{"Konto", "Konto\\Gebühren", "Privatbank", "Privatbank\\Zinsen"}));
    EXPECT_EQ(selected(), "Konto");
    EXPECT_EQ(katFileBytes(), listFile(expected));
}

// The node B shown from A:B:C: the list holds no A:B, so only A:X joins.
// A sub category in use comes back under its old name with the save.
TEST_F(KategorienPage, RenameSubCategory)
{
    writeKats({"A", "A:B:C", "Büro", "Büro:Porto"});
    writeBookings({"Büro:Porto"});
    start();
    showPage();

    select("A\\B");
    dialogs.inputAnswers = {""};
    click(window()->bnKatEdit);
    EXPECT_EQ(dialogs.shown[0].caption, "B");
    EXPECT_EQ(dialogs.shown[0].text, "Bitte Kategorienamen (Unterkategorie) ändern");
    EXPECT_EQ(dialogs.inputPresets[0], "B");
    EXPECT_EQ(KatList->Count(), 4);

    dialogs.inputAnswers = {"X"};
    click(window()->bnKatEdit);
    EXPECT_EQ(kats(), (QStringList{"A", "A:B:C", "A:X", "Büro", "Büro:Porto"}));
    EXPECT_EQ(selected(), "A\\X");

    select("Büro\\Porto");
    dialogs.inputAnswers = {"Briefe"};
    click(window()->bnKatEdit);
    EXPECT_EQ(selected(), "Büro\\Briefe");
    EXPECT_EQ(shown(), (QStringList{"A", "A\\B", "A\\X", "Büro", "Büro\\Briefe"}));
    EXPECT_EQ(kats(), (QStringList{"A", "A:B:C", "A:X", "Büro", "Büro:Briefe", "Büro:Porto"}));
    EXPECT_TRUE(katFileBytes().contains("B\xfcro:Porto\n"));
    EXPECT_TRUE(katFileBytes().contains("B\xfcro:Briefe\n"));
}

// A main category in use (through one of its sub categories) is refused
// with the message naming it; No changes nothing; a free one goes with its
// sub entries, and the node before it is selected.
TEST_F(KategorienPage, DeleteCategory)
{
    const QStringList entries{"Bank", "Bank:Gebühren", "Bank:Zinsen", "Privat Bank", "Privat Bank:Zinsen",
                              "Reise"};
    writeKats(entries);
    writeBookings({"Bank:Gebühren"});
    start();
    showPage();
    const QByteArray before = katFileBytes();

    select("Bank");
    dialogs.boxAnswers = {mrNo, mrYes};
    click(window()->bnKatDelete);
    click(window()->bnKatDelete);
    ASSERT_EQ(dialogs.shown.size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(dialogs.shown[i].kind, "box");
        EXPECT_EQ(dialogs.shown[i].text, "Wollen Sie die gewählte Kategorie wirklich löschen?");
        EXPECT_EQ(dialogs.shown[i].caption, "Löschen bestätigen");
    }
    EXPECT_EQ(dialogs.shown[2].kind, "message");
    EXPECT_EQ(dialogs.shown[2].text, refusal);
    EXPECT_EQ(kats(), entries);
    EXPECT_EQ(katFileBytes(), before);
    EXPECT_EQ(selected(), "Bank");

    // Bank:Zinsen is free, and Privat Bank too.
    select("Bank\\Zinsen");
    dialogs.boxAnswers = {mrYes};
    click(window()->bnKatDelete);
    EXPECT_EQ(selected(), "Bank\\Gebühren");
    select("Privat Bank");
    dialogs.boxAnswers = {mrYes};
    click(window()->bnKatDelete);
    EXPECT_EQ(selected(), "Bank\\Gebühren");
    EXPECT_EQ(kats(), (QStringList{"Bank", "Bank:Gebühren", "Reise"}));
    EXPECT_EQ(katFileBytes(), listFile(kats()));
}

// Deleting the first node leaves none selected; a category used only inside
// a split booking's parts is not in use; nothing selected, nothing asked.
TEST_F(KategorienPage, DeleteFirstNodeAndSplitParts)
{
    writeKats({"Bank", "Bank:Gebühren", "Reise", "Reise:Bahn"});
    writeDataFile(documents() + "/Quittoria.qto",
                  {row({{"Beleg", "1"},
                        {"Datum", "03.01.2011"},
                        {"Kategorie", "Splittbuchung"},
                        {"Aus", "10,00"},
                        {"ID", "1"},
                        {"Splittbuchung", QStringList{"Fahrt", "Reise:Bahn", "10,00", "9,35", "0,65", "7", "", ""}
                                              .join(QChar(5))}})});
    start();
    showPage();

    click(window()->bnKatDelete);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    select("Reise\\Bahn");
    dialogs.boxAnswers = {mrYes};
    click(window()->bnKatDelete);
    EXPECT_EQ(selected(), "Reise");
    select("Bank");
    dialogs.boxAnswers = {mrYes};
    click(window()->bnKatDelete);
    EXPECT_EQ(selected(), "(none)");
    EXPECT_EQ(shown(), QStringList{"Reise"});
    EXPECT_EQ(katFileBytes(), "Reise\n");
    EXPECT_EQ(dialogs.messages().size(), 2); // the two confirmations only
}

// Shutdown saves the list with the categories the bookings use; a blank
// line and a case variant of the file load as one entry.
TEST_F(KategorienPage, ShutdownSavesWithTheCategoriesInUse)
{
    QDir().mkpath(documents());
    ASSERT_TRUE(QFile::copy(FixturePath("kat_case_blank_split.dat"), katFile()));
    writeBookings({"Reise:Bahn", "büro"});
    start();
    EXPECT_EQ(kats(), QStringList{"Büro"});
    stopProgram();
    EXPECT_EQ(katFileBytes(), "B\xfcro\nReise:Bahn\n");
}
