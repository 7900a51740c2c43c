// The page "Empfaenger": the sorted payee list and its three commands,
// worked with the mouse; the payee file at start-up.
#include "tests/bookings/ListPageFixture.h"

#include "app/TPanel.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QListWidget>

#include <optional>

namespace {

class EmpfaengerPage : public ListPageFixture
{
protected:
    QString payeeFile() const { return documents() + "/Empfaenger.dat"; }
    void writePayees(const QStringList &Names) { TestEnvironment::writeFile(payeeFile(), listFile(Names)); }
    QByteArray payeeFileBytes() const { return TestEnvironment::readFile(payeeFile()); }

    QListWidget *list() const { return window()->lbEmpfaenger; }
    void showPage() { click(window()->bnEmpf); }
    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
    QString selected() const
    {
        const QList<QListWidgetItem *> items = list()->selectedItems();
        return items.isEmpty() ? QStringLiteral("(none)") : items.first()->text();
    }
    void select(int Row)
    {
        QListWidgetItem *item = list()->item(Row);
        ASSERT_TRUE(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
    }
};

} // namespace

TEST_F(EmpfaengerPage, Captions)
{
    start();
    const std::pair<QString, QString> panels[] = {
        {"pnEmpfTitle", "Empfängerliste verwalten"},
        {"pnEmpfActions", "   Aktionen"},
        {"pnEmpfListTitle", " Empfängerliste"},
    };
    for (const auto &[name, caption] : panels) {
        const auto *panel = window()->tsEmpfaenger->findChild<TPanel *>(name);
        ASSERT_TRUE(panel) << name.toStdString();
        EXPECT_EQ(panel->Caption(), caption);
    }
    EXPECT_EQ(window()->SpeedButton2->text(), "Neuer Empfänger...");
    EXPECT_EQ(window()->SpeedButton3->text(), "Empfänger bearbeiten...");
    EXPECT_EQ(window()->SpeedButton4->text(), "Empfänger löschen...");
}

// The working folder's payee file is copied on a first run and named under
// the list; without one the panel stays empty.
TEST_F(EmpfaengerPage, FirstRunCopiesFromTheWorkingFolder)
{
    TestEnvironment::writeFile(env.cwd() + "/Empfaenger.dat", "Post\r\nM\xfcller\n");
    start();
    EXPECT_EQ(window()->pnRecFileName->Caption(), payeeFile());
    EXPECT_EQ(payeeFileBytes(), "Post\r\nM\xfcller\n");
    showPage();
    EXPECT_EQ(items(), (QStringList{"Müller", "Post"}));
    EXPECT_EQ(selected(), "Müller");
    EXPECT_EQ(list()->visualItemRect(list()->item(0)).height(), 20);
}

TEST_F(EmpfaengerPage, WithoutAFileTheListStaysEmpty)
{
    start();
    EXPECT_EQ(window()->pnRecFileName->Caption(), "");
    showPage();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(selected(), "(none)");

    // Each showing refills the list from EmpfaengerList.
    EmpfaengerList->append("Bahn");
    click(window()->bnKat);
    window()->Empfnger1->trigger();
    EXPECT_EQ(items(), QStringList{"Bahn"});
    EXPECT_EQ(selected(), "Bahn");
    EXPECT_FALSE(QFileInfo::exists(payeeFile()));
}

// A payee file that exists but cannot be read is never written over: the
// start shows its error, and a new payee, on the page or from a booking,
// stays in memory with a message that names the file.
TEST_F(EmpfaengerPage, UnreadableFileIsNeverWrittenOver)
{
    TestEnvironment::writeUnreadableFile(payeeFile());
    start();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(payeeFile())) << dialogs.errors()[0].toStdString();
    EXPECT_TRUE(EmpfaengerList->isEmpty());

    const auto refusedOnce = [this](const char *What) {
        SCOPED_TRACE(What);
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors()[0].contains("„" + payeeFile() + "“")) << dialogs.errors()[0].toStdString();
        EXPECT_TRUE(dialogs.errors()[0].contains("bleibt unverändert")) << dialogs.errors()[0].toStdString();
        EXPECT_TRUE(TestEnvironment::isUnreadableFile(payeeFile()));
        dialogs.shown.clear();
    };
    dialogs.shown.clear();
    showPage();
    dialogs.inputAnswers = {QStringLiteral("Bäcker")};
    click(window()->SpeedButton2);
    refusedOnce("new payee on the page");
    EXPECT_EQ(*EmpfaengerList, QStringList{"Bäcker"});

    EmpfaengerList->clear();
    EmpfaengerList->append("Post");
    dialogs.modalAnswers << [](QDialog *d) {
        auto *f = static_cast<Tf_Beleg *>(d);
        f->edBuchung->SetText("Porto");
        f->edBetrag->setText("1,45");
        f->cbEmpfaenger->setEditText("Deutsche Post");
        f->bnOK->click();
        return f->result();
    };
    click(window()->sbOut);
    refusedOnce("payee of a booking");
    EXPECT_EQ(DataList->Data.size(), 1) << "the booking is stored";
}

// A name listed in another case is not added; a new one is appended to the
// file (in the list's order, ü as the byte FC) and selected in the sorted
// list box.
TEST_F(EmpfaengerPage, NewPayee)
{
    writePayees({"Post", "Müller"});
    start();
    showPage();

    struct Case
    {
        std::optional<QString> answer;
        QStringList file;
        const char *selected;
    };
    const Case cases[] = {
        {std::nullopt, {"Post", "Müller"}, "Müller"},
        {"", {"Post", "Müller"}, "Müller"},
        {"müller", {"Post", "Müller"}, "Müller"},
        {"Bäcker", {"Post", "Müller", "Bäcker"}, "Bäcker"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.value_or("(Abbrechen)").toStdString());
        dialogs.inputAnswers = {c.answer};
        click(window()->SpeedButton2);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, "Neuer Empfänger");
        EXPECT_EQ(dialogs.shown[0].text, "Bitte Namen eingeben");
        EXPECT_EQ(dialogs.inputPresets, QStringList{""});
        dialogs.shown.clear();
        dialogs.inputPresets.clear();
        EXPECT_EQ(payeeFileBytes(), listFile(c.file));
        EXPECT_EQ(selected(), c.selected);
    }
    EXPECT_EQ(items(), (QStringList{"Bäcker", "Müller", "Post"}));
    EXPECT_EQ(payeeFileBytes(), "Post\nM\xfcller\nB\xe4""cker\n");
}

// A name that the payee file cannot hold is refused with a message naming
// its characters, and the input box opens again with the name as typed;
// nothing reaches the list or the file until it can be stored.
TEST_F(EmpfaengerPage, NamesThePayeeFileCannotHold)
{
    writePayees({"Post"});
    start();
    showPage();
    const auto message = [](const QString &Name, const char *Characters) {
        return QStringLiteral("Der Name „%1“ enthält Zeichen, die die Empfängerdatei nicht speichern kann: "
                              "%2.\n\nSie nimmt nur Zeichen des westeuropäischen Zeichensatzes (Windows-1252) "
                              "auf. Bitte ersetzen oder entfernen Sie diese Zeichen.")
            .arg(Name, QString::fromUtf8(Characters));
    };

    dialogs.inputAnswers = {QStringLiteral("Łódź Kurier"), QStringLiteral("Lodz Kurier")};
    click(window()->SpeedButton2);
    EXPECT_EQ(dialogs.inputPresets, (QStringList{"", "Łódź Kurier"}));
    EXPECT_EQ(dialogs.messages(), QStringList{message("Łódź Kurier", "„Ł“, „ź“")});
    EXPECT_EQ(*EmpfaengerList, (QStringList{"Post", "Lodz Kurier"}));
    EXPECT_EQ(payeeFileBytes(), listFile({"Post", "Lodz Kurier"}));

    dialogs.shown.clear();
    dialogs.inputPresets.clear();
    select(items().indexOf("Post"));
    dialogs.inputAnswers = {QStringLiteral("Post → DHL"), std::nullopt};
    click(window()->SpeedButton3);
    EXPECT_EQ(dialogs.inputPresets, (QStringList{"Post", "Post → DHL"}));
    EXPECT_EQ(dialogs.messages(), QStringList{message("Post → DHL", "„→“")});
    EXPECT_EQ(items(), (QStringList{"Lodz Kurier", "Post"}));
    EXPECT_EQ(payeeFileBytes(), listFile({"Post", "Lodz Kurier"}));
}

// Rename and delete need a selection. Renaming to an empty text changes
// nothing; afterwards the file lists every payee in sorted order.
TEST_F(EmpfaengerPage, RenamePayee)
{
    writePayees({"Post", "Müller", "Bahn"});
    start();
    showPage();
    list()->clearSelection();
    click(window()->SpeedButton3);
    click(window()->SpeedButton4);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    select(1); // Müller
    dialogs.inputAnswers = {std::nullopt, QString()};
    click(window()->SpeedButton3);
    click(window()->SpeedButton3);
    EXPECT_EQ(dialogs.shown[0].caption, "Empfänger ändern");
    EXPECT_EQ(dialogs.shown[0].text, "Bitte Namen ändern");
    EXPECT_EQ(dialogs.inputPresets, (QStringList{"Müller", "Müller"}));
    EXPECT_EQ(payeeFileBytes(), listFile({"Post", "Müller", "Bahn"}));

    dialogs.inputAnswers = {"Zoll"};
    click(window()->SpeedButton3);
    EXPECT_EQ(items(), (QStringList{"Bahn", "Post", "Zoll"}));
    EXPECT_EQ(selected(), "Zoll");
    EXPECT_EQ(*EmpfaengerList, items());
    EXPECT_EQ(payeeFileBytes(), listFile({"Bahn", "Post", "Zoll"}));
}

// A name held twice shows twice, and deleting one leaves the other; No
// deletes nothing; the file is then sorted.
TEST_F(EmpfaengerPage, DeletePayee)
{
    QDir().mkpath(documents());
    ASSERT_TRUE(QFile::copy(FixturePath("payees_duplicate.dat"), payeeFile())); // Meier, Müller, "", Meier
    start();
    showPage();
    EXPECT_EQ(items(), (QStringList{"", "Meier", "Meier", "Müller"}));

    select(2);
    dialogs.boxAnswers = {mrNo, mrYes};
    click(window()->SpeedButton4);
    EXPECT_EQ(list()->count(), 4);
    click(window()->SpeedButton4);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].text, "Wollen Sie den gewählten Empfänger wirklich löschen?");
    EXPECT_EQ(dialogs.shown[1].caption, "Löschen bestätigen");
    EXPECT_EQ(items(), (QStringList{"", "Meier", "Müller"}));
    EXPECT_EQ(selected(), "(none)");
    EXPECT_EQ(payeeFileBytes(), "\nMeier\nM\xfcller\n");
}

// Another window has saved the payee file since this one read it: a rename
// and a delete on the page keep that window's names, in the file and in the
// list shown. Once the page's working copy, which lacked them, became the
// list, and the next save removed them.
TEST_F(EmpfaengerPage, RenameAndDeleteKeepThePayeesAnotherWindowSaved)
{
    writePayees({"Bahn", "Post"});
    start();
    showPage();
    writePayees({"Bahn", "Post", "Meier"});

    select(1); // Post
    dialogs.inputAnswers = {"Postbank"};
    click(window()->SpeedButton3);
    EXPECT_EQ(payeeFileBytes(), listFile({"Bahn", "Meier", "Postbank"}));
    EXPECT_EQ(items(), (QStringList{"Bahn", "Meier", "Postbank"}));
    EXPECT_EQ(selected(), "Postbank");

    select(0); // Bahn
    dialogs.boxAnswers = {mrYes};
    click(window()->SpeedButton4);
    EXPECT_EQ(payeeFileBytes(), listFile({"Meier", "Postbank"}));
    EXPECT_EQ(items(), (QStringList{"Meier", "Postbank"}));
    EXPECT_EQ(*EmpfaengerList, items());
}
