// The field editor: every field of the selected booking as raw text,
// written back on OK.
#include "bookings/Tfieldedit.h"

#include "tests/bookings/SplitFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

namespace {

class FieldEditTest : public SplitFixture
{
protected:
    void SetUp() override
    {
        // Start-up only ever raises it; from 1, the file's highest ID is 120.
        MaxBookingID = 1;
        start({row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Kategorie", "Büro:Porto"},
                    {"Buchungstext", "Porto"}, {"Aus", "2,00"}, {"ID", "120"}}),
               row({{"Beleg", "2"}, {"Datum", "04.01.2011"}, {"Buchungstext", "Papier"}, {"Aus", "5,00"},
                    {"ID", "7"}})});
        selectRow(0);
    }

    // Opens the editor on the selected booking; Work runs in it.
    void edit(std::function<void(Tfieldedit *)> Work)
    {
        answer<Tfieldedit>(std::move(Work));
        window()->mnu_FieldEdit->trigger();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no editor opened";
    }

    // Types Text into the value of grid row Line (from 0) and leaves the
    // cell's editor open, as a user who clicks OK right after typing.
    static void type(Tfieldedit *f, int Line, const QString &Text)
    {
        f->sgFields->setCurrentCell(Line, 2);
        f->sgFields->editItem(f->sgFields->item(Line, 2));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != f->sgFields);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Text);
    }

    QByteArray fileBytes() const { return TestEnvironment::readFile(dataFile()); }
};

} // namespace

// The grid: a title row and one row per field definition; Cancel leaves the
// row as it was, and still raises MaxBookingID to the highest ID.
TEST_F(FieldEditTest, GridAndCancel)
{
    EXPECT_FALSE(window()->mnu_FieldEdit->isVisible());
    const QString before = DataList->Data.at(0);
    const QByteArray onDisk = fileBytes();
    MaxBookingID = 1;
    edit([this](Tfieldedit *f) {
        EXPECT_EQ(f->windowTitle(), "Feldeditor ... (Max_ID = 1)");
        EXPECT_EQ(f->parent(), window());
        EXPECT_EQ(f->RowCount(), 17) << "16 fields and the title row";
        EXPECT_EQ(f->sgFields->horizontalHeaderItem(0)->text(), "Feld-Nr");
        EXPECT_EQ(f->sgFields->horizontalHeaderItem(1)->text(), "Feld-Name");
        EXPECT_EQ(f->sgFields->horizontalHeaderItem(2)->text(), "Feld-Inhalt");
        struct Line
        {
            int row; // from 0, below the title row
            const char *nr;
            const char *name;
            const char *value;
        };
        const Line lines[] = {
            {0, "1", "Beleg", "1"},           {2, "3", "Kategorie", "Büro:Porto"},
            {3, "4", "Buchungstext", "Porto"}, {5, "6", "Netto", ""},
            {9, "10", "ID", "120"},            {15, "16", "Empfaenger", ""},
        };
        for (const Line &l : lines) {
            SCOPED_TRACE(l.name);
            EXPECT_EQ(f->sgFields->item(l.row, 0)->text(), l.nr);
            EXPECT_EQ(f->sgFields->item(l.row, 1)->text(), l.name);
            EXPECT_EQ(f->sgFields->item(l.row, 2)->text(), QString::fromUtf8(l.value));
        }
        EXPECT_FALSE(f->sgFields->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(f->sgFields->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(f->sgFields->item(0, 2)->flags() & Qt::ItemIsEditable);
        // Kept to be looked at when QUITTORIA_GRABS names a folder.
        const QString folder = qEnvironmentVariable("QUITTORIA_GRABS");
        if (!folder.isEmpty())
            f->grab().save(folder + "/Feldeditor.png");
        EXPECT_EQ(f->sgFields->columnWidth(0), 46);
        EXPECT_EQ(f->sgFields->columnWidth(1), 147);
        EXPECT_EQ(f->sgFields->rowHeight(0), 18);
        // The value column takes the width the others leave.
        EXPECT_EQ(f->sgFields->columnWidth(0) + f->sgFields->columnWidth(1) + f->sgFields->columnWidth(2),
                  f->sgFields->viewport()->width());

        type(f, 3, "Neu");
        type(f, 9, "900");
        QTest::mouseClick(f->bnESC, Qt::LeftButton);
        EXPECT_EQ(f->result(), mrCancel);
    });
    EXPECT_EQ(DataList->Data.at(0), before);
    EXPECT_EQ(MaxBookingID, 120);
    EXPECT_EQ(fileBytes(), onDisk);
}

// OK without edits leaves the row's text as it was, fields absent from it
// included, and writes nothing.
TEST_F(FieldEditTest, OkWithoutEdits)
{
    const QString before = DataList->Data.at(0);
    const QByteArray onDisk = fileBytes();
    edit([](Tfieldedit *f) { QTest::mouseClick(f->bnOK, Qt::LeftButton); });
    EXPECT_EQ(DataList->Data.at(0), before);
    EXPECT_EQ(fileBytes(), onDisk);
}

// An ID typed in the editor raises MaxBookingID: the next new booking gets
// the one above it. The editor itself saves nothing; the edit reaches the
// file with the next command that saves.
TEST_F(FieldEditTest, RaisedIdCountsForTheNextBooking)
{
    EXPECT_EQ(MaxBookingID, 120);
    const QByteArray onDisk = fileBytes();
    edit([](Tfieldedit *f) {
        type(f, 9, "500");
        type(f, 3, "Porto, nachgetragen");
        f->bnOK->click(); // the cell's editor is still open
        EXPECT_EQ(f->result(), mrOK);
    });
    EXPECT_EQ(value("ID", 0), "500");
    EXPECT_EQ(value("Buchungstext", 0), "Porto, nachgetragen");
    EXPECT_EQ(MaxBookingID, 500);
    EXPECT_EQ(fileBytes(), onDisk);

    answer<Tf_Beleg>([](Tf_Beleg *f) {
        fillPart(f, {"Neu", "Büro", "1,00"});
        f->bnOK->click();
    });
    window()->sbOutClick();
    ASSERT_EQ(DataList->Data.size(), 3);
    EXPECT_EQ(value("ID", 2), "501");
    EXPECT_EQ(fileRows(dataFile()).at(0), DataList->Data.at(0));
}

// A value with a line break or a separator would corrupt the row and the
// file: OK names the field and keeps the dialog open, nothing is stored.
TEST_F(FieldEditTest, UnstorableValueKeepsTheDialogOpen)
{
    const QString before = DataList->Data.at(0);
    edit([this, before](Tfieldedit *f) {
        const QString bad[] = {QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("a") + QChar(1) + "5"};
        for (const QString &text : bad) {
            f->sgFields->item(3, 2)->setText(text);
            f->bnOK->click();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->result(), 0);
            EXPECT_EQ(DataList->Data.at(0), before);
        }
        // Pasted into the cell's editor, still open when OK is clicked.
        f->sgFields->item(3, 2)->setText("Porto");
        f->sgFields->setCurrentCell(3, 2);
        f->sgFields->editItem(f->sgFields->item(3, 2));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("a") + QChar(8) + "b");
        f->bnOK->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(DataList->Data.at(0), before);

        ASSERT_EQ(dialogs.messages().size(), 3);
        EXPECT_EQ(dialogs.messages().at(0),
                  "Der Inhalt des Feldes „Buchungstext“ enthält einen Zeilenumbruch oder ein Steuerzeichen "
                  "und kann so nicht gespeichert werden. Bitte korrigieren Sie den Eintrag.");
        EXPECT_EQ(f->sgFields->currentRow(), 3);
        f->sgFields->item(3, 2)->setText("Porto, korrigiert");
        f->bnOK->click();
        EXPECT_EQ(f->result(), mrOK);
    });
    EXPECT_EQ(value("Buchungstext", 0), "Porto, korrigiert");
}

// A value holding characters the data file cannot hold, typed key by key
// into the cell: OK names the field and the characters and keeps the dialog
// open on that row; nothing is stored until it is changed.
TEST_F(FieldEditTest, ValueTheDataFileCannotHold)
{
    const QString before = DataList->Data.at(0);
    edit([this, before](Tfieldedit *f) {
        f->sgFields->setCurrentCell(15, 2);
        f->sgFields->editItem(f->sgFields->item(15, 2));
        TypeKeys(QStringLiteral("Łódź Kurier"));
        f->bnOK->click(); // the cell's editor is still open
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->result(), 0);
        EXPECT_EQ(DataList->Data.at(0), before);
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("Das Feld „Empfaenger“ enthält Zeichen, die die Datendatei nicht "
                                             "speichern kann: „Ł“, „ź“.\n\nSie nimmt nur Zeichen des "
                                             "westeuropäischen Zeichensatzes (Windows-1252) auf. Bitte ersetzen "
                                             "oder entfernen Sie diese Zeichen.")});
        EXPECT_EQ(f->sgFields->currentRow(), 15);
        EXPECT_EQ(f->sgFields->item(15, 2)->text(), QStringLiteral("Łódź Kurier")) << "kept as typed";
        type(f, 15, "Lodz Kurier");
        f->bnOK->click();
        EXPECT_EQ(f->result(), mrOK);
    });
    EXPECT_EQ(value("Empfaenger", 0), "Lodz Kurier");
}

// Without a booking there is nothing to edit.
using FieldEditEmptyTest = SplitFixture;

TEST_F(FieldEditEmptyTest, NothingToEdit)
{
    start({});
    window()->mnu_FieldEdit->trigger();
    EXPECT_TRUE(dialogs.texts("modal").isEmpty());
}
