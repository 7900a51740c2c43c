// Booking an expense: the booking dialog and the main window's commands
// that open it, worked with QTest in the temporary world.
#include "app/TComboBox.h"
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "bookings/BelegCalc.h"
#include "bookings/BookingList.h"
#include "bookings/KatList.h"
#include "bookings/SortIndex.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "reports/TDateTextEdit.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Keyboard.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Lists in failure messages, readable.
std::string Shown(const QStringList &List)
{
    return ('{' + List.join(QStringLiteral(" | ")) + '}').toStdString();
}

class BelegTest : public MainWindowFixture
{
protected:
    BelegTest() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString dataFile() const { return documents() + "/Quittoria.qto"; }
    QString payeeFile() const { return documents() + "/Empfaenger.dat"; }
    static QString year() { return QString::number(QDate::currentDate().year()); }

    void start(const QStringList &Rows)
    {
        writeDataFile(dataFile(), Rows);
        startProgram();
    }

    // Answers the next modal window: shows the booking dialog, runs Fill on
    // it and answers with its modal result.
    void answer(std::function<void(Tf_Beleg *)> Fill)
    {
        AnswerModal<Tf_Beleg>(dialogs, "booking dialog", std::move(Fill));
    }
    // A new expense: the button "Ausgabe buchen...", then Fill.
    void bookNew(std::function<void(Tf_Beleg *)> Fill)
    {
        answer(std::move(Fill));
        QTest::mouseClick(window()->sbOut, Qt::LeftButton);
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no dialog opened";
    }
    // Edits the booking in display row Row with the button.
    void edit(int Row, std::function<void(Tf_Beleg *)> Fill)
    {
        window()->sgBill->SetRow(Row);
        answer(std::move(Fill));
        QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    }

    static void type(QWidget *Control, const QString &Text) { QTest::keyClicks(Control, Text); }
    static void ok(Tf_Beleg *Dialog)
    {
        ASSERT_TRUE(Dialog->bnOK->isEnabled());
        QTest::mouseClick(Dialog->bnOK, Qt::LeftButton);
    }

    // The fields of a row in their order, each "Name=value".
    static QStringList fieldsOf(const QString &Row)
    {
        QStringList fields;
        for (const QString &field : Row.split(QChar(1))) {
            const QString nr = field.section(QChar(8), 0, 0);
            QString name = "?" + nr;
            for (const TCSVFieldDef &def : DataList->FieldDefs)
                if (def.Nr == nr)
                    name = def.Name;
            fields << name + '=' + field.section(QChar(8), 1);
        }
        return fields;
    }
    static QString value(const char *Name, int Row) { return DataList->GetValue(Name, Row); }
    // The DataList row shown in the selected display row.
    int selectedRow() const { return SortIndex->Objects(GetListPos(window()->sgBill->Row())); }
    // Rows with their Bestand emptied: a save that comes before the
    // balances are recomputed leaves it provisional in the file.
    static QStringList withoutBestand(QStringList Rows)
    {
        for (QString &row : Rows)
            DataList->SetLineValue(row, "Bestand", "");
        return Rows;
    }
    // The rows of the data file on disk.
    QStringList fileRows() const
    {
        TcsvList onDisk(QChar(1), QChar(8));
        EXPECT_TRUE(onDisk.LoadFromFile(dataFile(), DefaultFieldList));
        return onDisk.Data;
    }
};

} // namespace

// The whole road of a new expense: the button, the dialog preset with the
// last date and the next voucher number, typing, OK; then the row in the
// table and in the file, the list sorted with the new booking selected, the
// balances and totals, the payee file.
TEST_F(BelegTest, NewExpenseFromTheButtonToTheFile)
{
    const QString y = year();
    TestEnvironment::writeFile(payeeFile(), "Post\n");
    start({row({{"Beleg", "7"}, {"Datum", "10.01." + y}, {"Buchungstext", "Porto"}, {"Aus", "10,00"},
                {"Netto", "10,00"}, {"MWSt", "0"}, {"MWStProz", "0"}, {"ID", "3"}}),
           row({{"Beleg", "12"}, {"Datum", "10.02." + y}, {"Buchungstext", "Bahn"}, {"Aus", "5,50"},
                {"Netto", "4,62"}, {"MWSt", "0,88"}, {"MWStProz", "19"}, {"ID", "4"}}),
           row({{"Beleg", "A-3"}, {"Datum", "10.03." + y}, {"Aus", "1,00"}, {"ID", "5"}}),
           row({{"Datum", "10.04." + y}, {"Aus", "2,00"}, {"ID", "6"}})});
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    LastDate = QDateTime(QDate(QDate::currentDate().year(), 1, 20), QTime(0, 0));
    const double balanceToday = BalanceToday;

    bookNew([](Tf_Beleg *f) {
        EXPECT_EQ(f->windowTitle(), "Beleg buchen");
        EXPECT_EQ(f->lbType->text(), "Neue Ausgabe");
        EXPECT_EQ(f->lbType->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(f->dtp->Date(), LastDate.date());
        EXPECT_EQ(f->edBeleg->text(), "13");
        EXPECT_FALSE(f->bnOK->isEnabled());
        type(f->edBuchung, "Druckerpapier");
        EXPECT_FALSE(f->bnOK->isEnabled()) << "no amount yet";
        type(f->cbKat, "kfz"); // the first letter upper-cased
        type(f->cbUKat, "Papier");
        type(f->cbEmpfaenger, "Schreibwaren Meier");
        type(f->edBetrag, "119,00");
        type(f->cbMWStProz, "19");
        EXPECT_EQ(f->lbUSt->text(), "19");
        EXPECT_EQ(f->lbNetto->text(), "100,00");
        ok(f);
    });

    ASSERT_EQ(DataList->Data.size(), 5);
    const QString stored = DataList->Data.last();
    EXPECT_EQ(Shown(fieldsOf(stored)),
              Shown({"Beleg=13", "Datum=20.01." + year(), "Buchungstext=Druckerpapier",
                     "Empfaenger=Schreibwaren Meier", "Netto=100,00", "MWStProz=19", "MWSt=19",
                     "Kategorie=Kfz:Papier", "Aus=119,00", "Bestand=-129,00", "ID=7"}));
    EXPECT_EQ(MaxBookingID, 7);
    // The file was saved before the balances were recomputed: the new row
    // holds its provisional balance, today's balance less its amount.
    const QStringList onDisk = fileRows();
    EXPECT_EQ(Shown(withoutBestand(onDisk)), Shown(withoutBestand(DataList->Data)));
    ASSERT_EQ(onDisk.size(), 5);
    EXPECT_EQ(DataList->GetLineValue(onDisk.last(), "Bestand"), FloatToStrGeneral(balanceToday - 119));

    // Sorted by date again, the new booking selected; balances along the
    // dates, totals of the current year.
    EXPECT_EQ(SortField, "Datum");
    EXPECT_TRUE(DownSort) << "restored";
    EXPECT_EQ(SortIndex->Count(), 5);
    EXPECT_EQ(window()->sgBill->RowCount(), 5);
    EXPECT_EQ(selectedRow(), 4);
    EXPECT_EQ(window()->sgBill->Row(), 1);
    QStringList bestand;
    for (int i = 0; i < SortIndex->Count(); ++i)
        bestand << value("Bestand", SortIndex->Objects(i));
    EXPECT_EQ(Shown(bestand), Shown({"-10,00", "-129,00", "-134,50", "-135,50", "-137,50"}));
    EXPECT_EQ(window()->osb4->Caption(), " Netto aus: 114,62 €");
    EXPECT_EQ(window()->osb5->Caption(), " MWSt aus: 19,88 €");
    EXPECT_EQ(window()->osb6->Caption(), " Buchungen ohne MWSt: 10,00 €");

    EXPECT_EQ(LastDate.date(), QDate(QDate::currentDate().year(), 1, 20));
    EXPECT_EQ(Shown(*EmpfaengerList), Shown({"Post", "Schreibwaren Meier"}));
    EXPECT_EQ(TestEnvironment::readFile(payeeFile()), "Post\nSchreibwaren Meier\n");
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
}

// A date typed the German way, key by key, is stored as that date in every
// form a user types it; Tab leaves the field in one step. A text that is no
// date is refused with a message, and nothing is stored.
TEST_F(BelegTest, DateTypedKeyByKey)
{
    struct Case
    {
        const char *typed;
        const char *stored; // nullptr: refused
    } const cases[] = {
        {"15.03.2025", "15.03.2025"}, {"15.3.2025", "15.03.2025"}, {"15.03.25", "15.03.2025"},
        {"15032025", "15.03.2025"},   {"150325", "15.03.2025"},    {"1.2.2011", "01.02.2011"},
        {"31.02.2025", nullptr},      {"15.13.2025", nullptr},     {"", nullptr},
        {"15-03-2025", nullptr},
    };
    start({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.shown.clear();
        const QStringList before = DataList->Data;
        const QDateTime lastDate = LastDate;
        bookNew([&c](Tf_Beleg *f) {
            Activate(f);
            Focus(f->dtp);
            // Backspace first empties the selected text, as typing over it does.
            TypeKeys("\b" + QString::fromLatin1(c.typed) + '\t');
            EXPECT_TRUE(HasFocus(f->cbKat)) << "one Tab from the date to the category";
            Focus(f->edBuchung);
            TypeKeys("Porto");
            Focus(f->edBetrag);
            TypeKeys("1,45\n");
            if (!c.stored) {
                EXPECT_TRUE(f->isVisible()) << "the dialog stays open";
                EXPECT_EQ(f->dtp->Edit()->text(), c.typed) << "as typed";
                f->bnESC->click();
            }
        });
        if (!c.stored) {
            EXPECT_EQ(Shown(dialogs.messages()), Shown({"Bitte geben Sie ein gültiges Datum ein."}));
            EXPECT_EQ(DataList->Data.size(), before.size());
            EXPECT_EQ(LastDate, lastDate);
            continue;
        }
        EXPECT_EQ(Shown(dialogs.messages()), Shown({}));
        ASSERT_EQ(DataList->Data.size(), before.size() + 1);
        EXPECT_EQ(value("Datum", int(before.size())), c.stored);
        EXPECT_EQ(value("Aus", int(before.size())), "1,45");
        EXPECT_EQ(fileRows().size(), before.size() + 1) << "saved";
        EXPECT_EQ(DateToStr(LastDate.date()), c.stored) << "the next booking's date";
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The dialog opens on the date field with its preset date: what the user
// types first replaces it, as in any date field, and is stored.
TEST_F(BelegTest, DateTypedAsTheDialogOpens)
{
    start({});
    bookNew([](Tf_Beleg *f) {
        Activate(f);
        ASSERT_TRUE(HasFocus(f->dtp)) << "the dialog opens on the date";
        TypeKeys("15.03.2025\t");
        Focus(f->edBuchung);
        TypeKeys("Porto");
        Focus(f->edBetrag);
        TypeKeys("1,45\n");
    });
    EXPECT_EQ(Shown(dialogs.messages()), Shown({}));
    ASSERT_EQ(DataList->Data.size(), 1);
    EXPECT_EQ(value("Datum", 0), "15.03.2025");
}

// The VAT label keeps the form of the handler that ran last, and it is
// stored as shown; only the text "0" counts as a booking without VAT.
TEST_F(BelegTest, VatAsTypedAndStored)
{
    struct Case
    {
        const char *what;
        QStringList order; // "B:amount" or "R:rate", typed in this order
        const char *ust;   // the label and the stored MWSt
        const char *netto; // the stored Netto
        const char *aus;
        const char *noVat; // osb6
    } const cases[] = {
        {"amount, then rate", {"B:119,00", "R:19"}, "19", "100,00", "119,00", "0,00"},
        {"rate, then amount", {"R:19", "B:119,00"}, "19,00", "100,00", "119,00", "0,00"},
        {"7 percent", {"B:10,00", "R:7"}, "0,65", "9,35", "10,00", "0,00"},
        {"rate 0 chosen last", {"B:100", "R:0"}, "0", "100,00", "100,00", "100,00"},
        {"amount typed last at 0", {"R:0", "B:100"}, "0,00", "100,00", "100,00", "0,00"},
        {"no rate", {"B:12,5"}, "0,00", "12,5", "12,50", "0,00"},
        // The net is the gross as stored: 0,125 is stored as 0,12.
        {"halfway cent", {"B:0,125"}, "0,00", "0,12", "0,12", "0,00"},
        // VAT and net of 12,34, the gross as stored (1234,5 cents to the
        // even cent), in both orders of typing.
        {"gross rounded, then the VAT", {"B:12,345", "R:19"}, "1,97", "10,37", "12,34", "0,00"},
        {"rate, then a gross that is rounded", {"R:19", "B:12,345"}, "1,97", "10,37", "12,34", "0,00"},
        // The net of a rate that was taken away does not stay.
        {"rate taken away", {"B:119,00", "R:19", "R-"}, "0,00", "119,00", "119,00", "0,00"},
        // Dots that group the digits are how the amount is written; it is
        // computed with and stored without them.
        {"grouped digits", {"B:1.499,00", "R:19"}, "239,34", "1259,66", "1499,00", "0,00"},
        {"grouped, no rate", {"B:12.345.678,90"}, "0,00", "12345678,90", "12345678,90", "0,00"},
    };
    start({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bookNew([&c](Tf_Beleg *f) {
            type(f->edBuchung, "Test");
            for (const QString &step : c.order) {
                if (step == "R-") { // the rate deleted key by key
                    QTest::keyClick(f->cbMWStProz, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(f->cbMWStProz, Qt::Key_Backspace);
                    continue;
                }
                type(step.startsWith('B') ? static_cast<QWidget *>(f->edBetrag) : f->cbMWStProz, step.mid(2));
            }
            EXPECT_EQ(f->lbUSt->text(), c.ust);
            EXPECT_EQ(f->lbNetto->text(), c.netto) << "shown as stored";
            ok(f);
        });
        const int last = int(DataList->Data.size()) - 1;
        EXPECT_EQ(value("MWSt", last), c.ust);
        EXPECT_EQ(value("Netto", last), c.netto);
        EXPECT_EQ(value("Aus", last), c.aus);
        EXPECT_EQ(FormatFixed2(StrToFloat(value("Netto", last)) + StrToFloat(value("MWSt", last))), c.aus)
            << "net and VAT add up to the gross as stored";
        // The totals of this booking alone.
        EXPECT_EQ(window()->osb6->Caption(), QString(" Buchungen ohne MWSt: %1 €").arg(c.noVat));
        DataList->Data.clear();
        window()->SetSortedList(SortField);
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A new booking gets MaxBookingID + 1: 2 in an empty file of a fresh run;
// opening the dialog raises MaxBookingID to the file's highest ID first.
TEST_F(BelegTest, IdsOfNewBookings)
{
    start({});
    EXPECT_EQ(MaxBookingID, 1);
    const auto book = [this] {
        bookNew([](Tf_Beleg *f) {
            type(f->edBuchung, "Test");
            type(f->edBetrag, "1");
            ok(f);
        });
        return value("ID", int(DataList->Data.size()) - 1);
    };
    EXPECT_EQ(book(), "2");
    EXPECT_EQ(book(), "3");
    DataList->SetValue("ID", "41", 0); // a higher ID in the table
    EXPECT_EQ(book(), "42");
    MaxBookingID = 99;
    EXPECT_EQ(book(), "100");
}

// Editing rebuilds the row from the dialog: the stored labels show first,
// fields the dialog does not hold (Ein, Datalink) are dropped, the ID and
// the attachments stay.
TEST_F(BelegTest, EditRebuildsTheRow)
{
    TestEnvironment::writeFile(dataFile(), TestEnvironment::readFile(FixturePath("beleg_ein.qto")));
    startProgram();
    ASSERT_EQ(DataList->Data.size(), 1);
    EXPECT_FALSE(value("Ein", 0).isEmpty());

    edit(0, [](Tf_Beleg *f) {
        EXPECT_EQ(f->lbType->text(), "Ausgabe bearbeiten");
        EXPECT_EQ(f->lbBetrag->text(), "&Ausgabe (Brutto)");
        EXPECT_FALSE(f->IsNewBooking());
        EXPECT_EQ(f->dtp->Date(), QDate(2011, 1, 10));
        EXPECT_EQ(f->edBuchung->Text(), "Fahrkarte");
        EXPECT_EQ(f->cbKat->currentText(), "Reise");
        EXPECT_EQ(f->cbUKat->currentText(), "Bahn");
        EXPECT_GE(f->cbUKat->findText("Bahn"), 0) << "the sub categories filled";
        EXPECT_EQ(f->edBetrag->text(), "5,50");
        EXPECT_EQ(f->cbMWStProz->currentText(), "19");
        EXPECT_EQ(f->cbEUR->currentText(), "Aufwendungen für Telekommunikation");
        EXPECT_EQ(f->cbAFA->text(), "3");
        EXPECT_EQ(f->lbUSt->text(), "0,88");
        EXPECT_EQ(f->lbNetto->text(), "4,60") << "the stored label, not the computed";
        EXPECT_EQ(f->edBeleg->text(), "4");
        EXPECT_EQ(f->lbID->text(), "5");
        EXPECT_EQ(f->AttachmentPaths, "/belege/fahrkarte.jpg");
        EXPECT_TRUE(f->bnOK->isEnabled());
        ok(f);
    });

    ASSERT_EQ(DataList->Data.size(), 1);
    EXPECT_EQ(Shown(fieldsOf(DataList->Data[0])),
              Shown({"Beleg=4", "Datum=10.01.2011", "Buchungstext=Fahrkarte", "Empfaenger=DB",
                     "EUER=Aufwendungen für Telekommunikation", "AfA=3", "Netto=4,62", "MWStProz=19",
                     "MWSt=0,88", "Kategorie=Reise:Bahn", "Aus=5,50", "Bestand=-5,50",
                     "Bildliste=/belege/fahrkarte.jpg", "ID=5"}));
    EXPECT_EQ(MaxBookingID, 5);
    EXPECT_TRUE(EditedBillData.isEmpty()) << "emptied by the row's click";
    EXPECT_EQ(Shown(withoutBestand(fileRows())), Shown(withoutBestand(DataList->Data)));
    EXPECT_EQ(Shown(*EmpfaengerList), Shown({"DB"}));
}

// A booking whose date does not convert is not opened: the error box, and
// nothing changes.
TEST_F(BelegTest, BookingWithABadDateCannotBeEdited)
{
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}})});
    DataList->SetValue("Datum", "31.02.2011", 0);
    const QStringList before = DataList->Data;
    EditedBillData = "unverändert";
    window()->sgBill->SetRow(0);
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    EXPECT_EQ(Shown(dialogs.errors()), Shown({"„31.02.2011“ ist kein gültiges Datum."}));
    EXPECT_TRUE(dialogs.texts("modal").isEmpty());
    EXPECT_EQ(DataList->Data, before);
    EXPECT_EQ(EditedBillData, "unverändert");
}

// An amount or a rate that is no number, typed key by key: no box opens
// while it is typed, and the labels say that nothing can be computed. OK
// refuses it with the conversion error, stores nothing and leaves the
// dialog open with the caret in the field; corrected there, the booking is
// stored once.
TEST_F(BelegTest, AmountThatIsNoNumber)
{
    const struct
    {
        const char *what;
        const char *betrag;
        const char *rate;
        const char *message;
        bool inRate; // the field that is no number
    } cases[] = {
        {"amount without a rate", "zwölf", "", "„zwölf“ ist keine gültige Zahl.", false},
        {"dot that groups nothing", "1.49", "19", "„1.49“ ist keine gültige Zahl.", false},
        {"rate that is no number", "12", "1b", "„1b“ ist keine gültige ganze Zahl.", true},
        {"rate that is no whole number", "12", "19,5", "„19,5“ ist keine gültige ganze Zahl.", true},
        // A first group of 0 or with a leading zero groups nothing.
        {"decimal point out of habit", "0.499", "", "„0.499“ ist keine gültige Zahl.", false},
        {"first group with a leading zero", "01.499,00", "19", "„01.499,00“ ist keine gültige Zahl.", false},
        // Too large to be computed to the cent; named as typed.
        {"too large, grouped", "1.000.000.000.000.000,00", "",
         "„1.000.000.000.000.000,00“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das Programm "
         "nicht mehr auf den Cent genau rechnen.", false},
        {"too large", "123456789012345678,99", "19",
         "„123456789012345678,99“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das Programm "
         "nicht mehr auf den Cent genau rechnen.", false},
    };
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}})});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
        const qsizetype rowsBefore = DataList->Data.size();
        const qint32 maxBefore = MaxBookingID;
        bookNew([&](Tf_Beleg *f) {
            Activate(f);
            Focus(f->edBuchung);
            TypeKeys("Test");
            Focus(f->edBetrag);
            TypeKeys(QString::fromUtf8(c.betrag));
            Focus(f->cbMWStProz);
            TypeKeys(QString::fromUtf8(c.rate));
            EXPECT_TRUE(dialogs.errors().isEmpty()) << "no box while typing";
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(f->lbUSt->text(), NotComputable);
            EXPECT_EQ(f->lbNetto->text(), NotComputable);

            ok(f);
            EXPECT_EQ(Shown(dialogs.errors()), Shown({QString::fromUtf8(c.message)}));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->result(), 0);
            EXPECT_EQ(DataList->Data.size(), rowsBefore);
            EXPECT_EQ(MaxBookingID, maxBefore);
            EXPECT_EQ(TestEnvironment::readFile(dataFile()), fileBefore);
            QWidget *field = c.inRate ? static_cast<QWidget *>(f->cbMWStProz) : f->edBetrag;
            EXPECT_TRUE(HasFocus(field)) << "the caret waits in the field";

            Focus(field);
            TypeKeys(c.inRate ? "7" : "12");
            EXPECT_NE(f->lbNetto->text(), NotComputable);
            ok(f);
        });
        EXPECT_EQ(dialogs.errors().size(), 1);
        ASSERT_EQ(DataList->Data.size(), rowsBefore + 1);
        EXPECT_EQ(value("Aus", int(rowsBefore)), "12,00");
        EXPECT_EQ(value("ID", int(rowsBefore)), QString::number(maxBefore + 1));
    }
}

// Texts the data file (Windows-1252) cannot hold, typed and pasted key by
// key: OK names the characters of the first such field in tab order and
// leaves the dialog open with the caret there, storing nothing; a category
// typed that way joins no list when the field is left. Once changed, the
// booking is stored, and the list, the file and the payee file hold what
// the window showed.
TEST_F(BelegTest, TextsTheDataFileCannotHold)
{
    TestEnvironment::writeFile(payeeFile(), "Post\n");
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}})});
    const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
    const QStringList katsBefore = KatList->ToStringList();
    const auto message = [](const char *Field, const char *Characters) {
        return QStringLiteral("Das Feld „%1“ enthält Zeichen, die die Datendatei nicht speichern kann: %2.\n\n"
                              "Sie nimmt nur Zeichen des westeuropäischen Zeichensatzes (Windows-1252) auf. "
                              "Bitte ersetzen oder entfernen Sie diese Zeichen.")
            .arg(QString::fromUtf8(Field), QString::fromUtf8(Characters));
    };
    const auto refused = [&](Tf_Beleg *f, QWidget *Field, const QString &Message) {
        dialogs.shown.clear();
        ok(f);
        EXPECT_EQ(Shown(dialogs.messages()), Shown({Message}));
        EXPECT_TRUE(dialogs.errors().isEmpty());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->result(), 0);
        EXPECT_TRUE(HasFocus(Field)) << "the caret waits in the field";
        EXPECT_EQ(DataList->Data.size(), 1);
        EXPECT_EQ(TestEnvironment::readFile(dataFile()), fileBefore);
        EXPECT_EQ(TestEnvironment::readFile(payeeFile()), "Post\n");
    };
    bookNew([&](Tf_Beleg *f) {
        Activate(f);
        Focus(f->cbKat);
        TypeKeys(QStringLiteral("Łódź\t"));
        EXPECT_EQ(KatList->ToStringList(), katsBefore) << "no list takes it";
        Focus(f->edBuchung);
        QApplication::clipboard()->setText(QStringLiteral("Porto → Büro 😀"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        Focus(f->cbEmpfaenger);
        TypeKeys(QStringLiteral("Łódź Kurier"));
        Focus(f->edBetrag);
        TypeKeys("5,00");
        EXPECT_EQ(f->edBuchung->Text(), QStringLiteral("Porto → Büro 😀"));
        EXPECT_EQ(f->cbEmpfaenger->currentText(), QStringLiteral("Łódź Kurier"));

        refused(f, f->cbKat, message("Kategorie", "„Ł“, „ź“"));
        Focus(f->cbKat);
        TypeKeys("Versand\t");
        refused(f, f->edBuchung, message("Buchungstext", "„→“, „😀“"));
        Focus(f->edBuchung);
        TypeKeys(QStringLiteral("Porto nach Büro"));
        refused(f, f->cbEmpfaenger, message("Empfänger", "„Ł“, „ź“"));
        Focus(f->cbEmpfaenger);
        TypeKeys(QStringLiteral("Lodz Kurier"));
        dialogs.shown.clear();
        ok(f);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(value("Kategorie", 1), "Versand");
    EXPECT_EQ(value("Buchungstext", 1), QStringLiteral("Porto nach Büro"));
    EXPECT_EQ(value("Empfaenger", 1), "Lodz Kurier");
    EXPECT_EQ(Shown(withoutBestand(fileRows())), Shown(withoutBestand(DataList->Data)));
    EXPECT_EQ(TestEnvironment::readFile(payeeFile()), "Post\nLodz Kurier\n");
    EXPECT_FALSE(KatList->ToStringList().contains(QStringLiteral("Łódź")));
}

// A save that fails (here the disk is full: a file size limit) closes the
// dialog all the same: the booking is in memory once, index, balance,
// selection and payee are done, the old file is intact, and the next save
// that succeeds writes the booking.
TEST_F(BelegTest, FailedSaveKeepsTheBookingOnce)
{
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}})});
    const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
    ASSERT_GT(fileBefore.size(), 300);

    int result = mrNone;
    dialogs.modalAnswers << [&](QDialog *Dialog) {
        auto *f = static_cast<Tf_Beleg *>(Dialog);
        type(f->edBuchung, "Porto");
        type(f->edBetrag, "5");
        f->cbEmpfaenger->setEditText("Post");
        f->dtp->SetDate(QDate(2011, 1, 5));
        {
            const FileSizeLimit limit(300);
            f->bnOK->click();
        }
        result = f->result();
        return result;
    };
    window()->sbOutClick();

    EXPECT_EQ(result, mrOK) << "the dialog closed";
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(dataFile())) << dialogs.errors()[0].toStdString();
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), fileBefore);
    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(SortIndex->Count(), 2);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(value("Bestand", 1), "-5,00") << "sorted by date: 05.01. before 10.01.";
    EXPECT_EQ(LastDate.date(), QDate(2011, 1, 5));
    EXPECT_EQ(TestEnvironment::readFile(payeeFile()), "Post\n");

    ASSERT_TRUE(SaveDataFile(CurrentFileName));
    EXPECT_EQ(Shown(fileRows()), Shown(DataList->Data));
}

// The booking text: Enter presses OK instead of breaking the line, pasted
// line breaks become blanks, and a text set with line breaks (a split
// booking's part) comes back with CR LF.
TEST_F(BelegTest, BookingTextIsOneParagraph)
{
    start({});
    Tf_Beleg f(window());
    f.setWindowTitle("Neue Ausgabe buchen... (Splittbuchung)");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    type(f.edBuchung, "Porto");
    QTest::keyClick(f.edBuchung, Qt::Key_Return);
    EXPECT_EQ(f.edBuchung->Text(), "Porto");
    EXPECT_EQ(f.result(), 0) << "OK is not enabled without an amount";
    type(f.edBetrag, "5");
    QTest::keyClick(f.edBuchung, Qt::Key_Return);
    EXPECT_EQ(f.edBuchung->Text(), "Porto");
    EXPECT_EQ(f.result(), mrOK);

    f.edBuchung->SetText("Zeile 1\r\nZeile 2");
    EXPECT_EQ(f.edBuchung->Text(), "Zeile 1\r\nZeile 2");
    f.edBuchung->clear();
    QApplication::clipboard()->setText("Zeile 1\nZeile 2\r\nZeile 3");
    f.edBuchung->paste();
    EXPECT_EQ(f.edBuchung->Text(), "Zeile 1 Zeile 2 Zeile 3");
}

// A line of a split booking: OK only closes, nothing is stored; no
// attachments; Cancel and Escape give 2.
TEST_F(BelegTest, SplitLineRole)
{
    start({});
    const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
    const qint32 maxBefore = MaxBookingID;
    {
        Tf_Beleg f(window());
        f.setWindowTitle("Neue Ausgabe buchen... (Splittbuchung), Rest = 70,00");
        EXPECT_TRUE(f.IsSplitLine());
        EXPECT_TRUE(f.bnAtt->isHidden());
        type(f.edBuchung, "Teil");
        type(f.edBetrag, "30");
        f.bnOK->click();
        EXPECT_EQ(f.result(), mrOK);
    }
    EXPECT_TRUE(DataList->Data.isEmpty());
    EXPECT_EQ(MaxBookingID, maxBefore);
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), fileBefore);

    Tf_Beleg normal(window());
    EXPECT_FALSE(normal.bnAtt->isHidden());
    normal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&normal));
    QTest::keyClick(&normal, Qt::Key_Escape);
    EXPECT_EQ(normal.result(), mrCancel);
    normal.show();
    normal.bnESC->click();
    EXPECT_EQ(normal.result(), mrCancel);
    normal.show();
    normal.close();
    EXPECT_EQ(normal.result(), mrCancel);
}

// Typing "Por" completes to the first booking text in file order that
// begins with it, whatever the case: the caret after what was typed, the
// rest selected, so that typing on replaces it. Backspace completes nothing.
TEST_F(BelegTest, BookingTextCompletion)
{
    start({row({{"Buchungstext", "Miete"}}), row({{"Buchungstext", "Porto"}}),
           row({{"Buchungstext", "porto Paket"}})});
    Tf_Beleg f(window());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    type(f.edBuchung, "Po");
    EXPECT_EQ(f.edBuchung->Text(), "Po");
    type(f.edBuchung, "r");
    EXPECT_EQ(f.edBuchung->Text(), "Porto");
    EXPECT_EQ(f.edBuchung->CaretPos(), 3);
    EXPECT_EQ(f.edBuchung->SelectedText(), "to");

    type(f.edBuchung, "to ");
    EXPECT_EQ(f.edBuchung->Text(), "porto Paket");
    EXPECT_EQ(f.edBuchung->CaretPos(), 6);
    EXPECT_EQ(f.edBuchung->SelectedText(), "Paket");

    QTest::keyClick(f.edBuchung, Qt::Key_Backspace);
    EXPECT_EQ(f.edBuchung->Text(), "porto ");
    type(f.edBuchung, "X");
    EXPECT_EQ(f.edBuchung->Text(), "porto X") << "no match: nothing changes";
}

// The completion as the user meets it: the dialog opened by the button,
// the booking text typed key by key. After each key the text, the caret and
// the selection are those that the walk over the bookings in file order
// gives, with the text before the caret and the key as typed; so also after
// a booking is added, edited or deleted and after another file is opened.
TEST_F(BelegTest, CompletionFollowsTheBookings)
{
    const QString y = year();
    const QString lineBreak(QChar(2));
    start({row({{"Datum", "02.01." + y}, {"Buchungstext", "Miete"}, {"Aus", "1,00"}, {"ID", "1"}}),
           row({{"Datum", "03.01." + y}, {"Buchungstext", "Porto"}, {"Aus", "1,00"}, {"ID", "2"}}),
           row({{"Datum", "04.01." + y}, {"Buchungstext", "porto Paket"}, {"Aus", "1,00"}, {"ID", "3"}}),
           row({{"Datum", "05.01." + y}, {"Aus", "1,00"}, {"ID", "4"}}),
           row({{"Datum", "06.01." + y}, {"Buchungstext", "Übernachtung" + lineBreak + "Hotel"}, {"ID", "5"}}),
           row({{"Datum", "07.01." + y}, {"Buchungstext", "ÜBERWEISUNG"}, {"ID", "6"}}),
           row({{"Datum", "08.01." + y}, {"Buchungstext", "Straßenbahn"}, {"ID", "7"}}),
           row({{"Datum", "09.01." + y}, {"Buchungstext", "straße"}, {"ID", "8"}}),
           row({{"Datum", "10.01." + y}, {"Buchungstext", "Ärztekammer"}, {"ID", "9"}})});

    // Types Keys one by one into the empty booking text; answers the texts
    // after each key.
    const auto typeKeys = [](Tf_Beleg *f, const QString &Keys) {
        f->edBuchung->clear();
        QStringList texts;
        for (const QChar key : Keys) {
            const QString before = f->edBuchung->Text().left(f->edBuchung->CaretPos());
            // A key beyond ASCII as the keyboard sends it: its key code,
            // for a Latin-1 letter its upper case, and its text.
            if (key.unicode() < 0x80)
                type(f->edBuchung, QString(key));
            else
                QTest::sendKeyEvent(QTest::Click, f->edBuchung, Qt::Key(key.toUpper().unicode()), QString(key),
                                    Qt::NoModifier);
            const QString typed = before + key;
            const std::optional<QString> completed = CompleteBuchungstext(*DataList, typed);
            EXPECT_EQ(f->edBuchung->Text(), completed.value_or(typed)) << "typed " << typed.toStdString();
            EXPECT_EQ(f->edBuchung->CaretPos(), typed.size()) << "typed " << typed.toStdString();
            EXPECT_EQ(f->edBuchung->SelectedText(), completed ? completed->mid(typed.size()) : QString())
                << "typed " << typed.toStdString();
            texts << f->edBuchung->Text();
        }
        return texts;
    };
    // The texts after the last key of each, in a new booking's dialog.
    const auto completions = [&](const QStringList &Typed) {
        QStringList texts;
        bookNew([&](Tf_Beleg *f) {
            for (const QString &keys : Typed)
                texts << typeKeys(f, keys).last();
            QTest::keyClick(f, Qt::Key_Escape);
        });
        return texts;
    };
    const auto displayRowOf = [this](int Row) {
        for (int k = 0; k < window()->sgBill->RowCount(); ++k)
            if (SortIndex->Objects(GetListPos(k)) == Row)
                return k;
        return -1;
    };

    EXPECT_EQ(Shown(completions({"porto P", "PORTO", "pOr", "übe", "ÜBERW", "stras", "STRASSE", "Straß", "ärz",
                                 "Mie", "xyz", "Mi"})),
              Shown({"porto Paket", "Porto", "Porto", "Übernachtung" + lineBreak + "Hotel", "ÜBERWEISUNG",
                     "Straßenbahn",
                     // "STRAS" completes to "Straßenbahn" with the caret after
                     // "Straß": the next "S" goes after the ß.
                     "StraßSE", "Straßenbahn", "Ärztekammer", "Miete", "xyz", "Mi"}));

    // Added: a text that only the new booking begins with.
    bookNew([&](Tf_Beleg *f) {
        typeKeys(f, "Zahnarzt");
        type(f->edBetrag, "5,00");
        ok(f);
    });
    ASSERT_EQ(DataList->Data.size(), 10);
    EXPECT_EQ(Shown(completions({"zah", "Zahnb"})), Shown({"Zahnarzt", "Zahnb"}));

    // Edited: "Miete" becomes "Postkarte", ahead of "Porto" in the file.
    edit(displayRowOf(0), [&](Tf_Beleg *f) {
        EXPECT_EQ(f->edBuchung->Text(), "Miete");
        typeKeys(f, "Postkarte");
        ok(f);
    });
    ASSERT_EQ(value("Buchungstext", 0), "Postkarte");
    EXPECT_EQ(Shown(completions({"Mie", "po", "pos", "por"})), Shown({"Mie", "po", "Postkarte", "Porto"}));

    // Deleted: "Porto"; "por" finds the next.
    window()->sgBill->SetRow(displayRowOf(1));
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    ASSERT_EQ(DataList->Data.size(), 9);
    EXPECT_EQ(Shown(completions({"por", "Porto "})), Shown({"porto Paket", "porto Paket"}));

    // Another file: its texts only.
    const QString other = documents() + "/Andere.qto";
    writeDataFile(other, {row({{"Datum", "01.02." + y}, {"Buchungstext", "Kino"}, {"ID", "1"}}),
                          row({{"Datum", "02.02." + y}, {"Buchungstext", "Porzellan"}, {"ID", "2"}})});
    dialogs.fileAnswers << other;
    window()->mnu_Open->trigger();
    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(Shown(completions({"por", "zah", "kin"})), Shown({"Porzellan", "zah", "Kino"}));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
}

// The first character typed into an empty payee or category combo is
// upper-cased: a to z, and the umlauts ä, ö and ü.
TEST_F(BelegTest, FirstLetterUpperCase)
{
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"mm", "Mm"}, {"übersetzungen", "Übersetzungen"}, {"ärzte", "Ärzte"}, {"öl", "Öl"},
        {"ßx", "ßx"}, {"1a", "1a"}, {"Ab", "Ab"},
    };
    start({});
    Tf_Beleg f(window());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Activate(&f);
    for (QComboBox *combo : {static_cast<QComboBox *>(f.cbEmpfaenger), static_cast<QComboBox *>(f.cbKat),
                             static_cast<QComboBox *>(f.cbUKat)}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(combo->objectName().toStdString() + ": " + c.typed);
            Focus(combo);
            TypeKeys("\b" + QString::fromUtf8(c.typed));
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown));
        }
    }
}

// The sub categories: filled only when the main category's list closes,
// for exactly that main category, keeping the sub category typed; a
// category typed and left joins KatList.
TEST_F(BelegTest, CategoryCombos)
{
    TestEnvironment::writeFile(documents() + "/StdKat.dat",
                               Utf8ToWin1252("Büro\nBüro:Porto\nKfz:Benzin\n"));
    start({row({{"Kategorie", "Büro:Papier"}}), row({{"Kategorie", "Splittbuchung"}}),
           row({{"Kategorie", "büro:Tinte"}})});
    Tf_Beleg f(window());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QStringList mains;
    for (int i = 0; i < f.cbKat->count(); ++i)
        mains << f.cbKat->itemText(i);
    EXPECT_EQ(Shown(mains), Shown({"Büro", "büro", "Kfz", "Splittbuchung"}));
    EXPECT_EQ(f.cbKat->currentText(), "");

    EXPECT_EQ(f.cbUKat->count(), 0);
    f.cbKat->setEditText("Büro"); // as if typed
    EXPECT_EQ(f.cbUKat->count(), 0) << "typing fills nothing";
    type(f.cbUKat, "Neu");
    f.cbKat->showPopup();
    f.cbKat->hidePopup();
    QStringList subs;
    for (int i = 0; i < f.cbUKat->count(); ++i)
        subs << f.cbUKat->itemText(i);
    EXPECT_EQ(Shown(subs), Shown({"Papier", "Porto"}));
    EXPECT_EQ(f.cbUKat->currentText(), "Neu");

    // Leaving the combos.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.cbKat->setFocus();
    f.cbKat->clearEditText();
    type(f.cbKat, "Reisen");
    f.cbUKat->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(KatList->Contains("Reisen"));
    f.edBuchung->setFocus(Qt::TabFocusReason);
    EXPECT_GE(f.cbUKat->findText("Neu"), 0) << "a typed sub category joins the items only";
    EXPECT_FALSE(KatList->Contains("Neu"));
}

// Kategorie: the main category alone without a sub category; neither
// leaves the field out.
TEST_F(BelegTest, StoredKategorie)
{
    struct Case
    {
        const char *kat;
        const char *ukat;
        const char *stored;
    } const cases[] = {{"Büro", "Porto", "Büro:Porto"}, {"Büro", "", "Büro"}, {"", "", ""}};
    start({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        bookNew([&c](Tf_Beleg *f) {
            type(f->edBuchung, "Test");
            type(f->edBetrag, "1");
            f->cbKat->setEditText(c.kat);
            f->cbUKat->setEditText(c.ukat);
            ok(f);
        });
        const QString last = DataList->Data.last();
        EXPECT_EQ(value("Kategorie", int(DataList->Data.size()) - 1), c.stored);
        EXPECT_EQ(fieldsOf(last).join('|').contains("Kategorie="), *c.stored != 0);
    }
}

// The EÜR line combo and the help.
TEST_F(BelegTest, EuerLinesAndHelp)
{
    env.setEnv("DESKTOP_SESSION", "gnome");
    start({});
    Tf_Beleg f(window());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.cbEUR->count(), 34);
    EXPECT_EQ(f.cbEUR->itemText(3), "Bezogene Fremdleistungen");
    EXPECT_EQ(f.cbEUR->currentIndex(), -1);
    EXPECT_EQ(f.cbEUR->maxVisibleItems(), 10);
    EXPECT_EQ(f.cbEUR->view()->sizeHintForRow(0), 14);

    QTest::mouseClick(f.Label8, Qt::LeftButton);
    EXPECT_TRUE(dialogs.started.isEmpty()) << "no line chosen";
    f.cbEUR->setCurrentIndex(3);
    QTest::mouseClick(f.Label8, Qt::LeftButton);
    QTest::mouseClick(f.bnHelp, Qt::LeftButton);
    ASSERT_EQ(dialogs.started.size(), 2);
    const QString html = "file:///home/tester/quornisal/Quittoria/Resources/html/";
    EXPECT_EQ(dialogs.started[0].program, "gnome-open");
    EXPECT_EQ(Shown(dialogs.started[0].arguments), Shown({html + "EURTexte.htm#04"}));
    EXPECT_EQ(Shown(dialogs.started[1].arguments), Shown({html + "Buchungsdialog.htm"}));

    // Fonts: Arial 8, the help label 10 and the role label 12, both bold.
    EXPECT_EQ(f.edBetrag->font().family(), "Arial");
    EXPECT_EQ(f.edBetrag->font().pointSize(), 8);
    EXPECT_EQ(f.Label8->font().pointSize(), 10);
    EXPECT_TRUE(f.Label8->font().bold());
    EXPECT_EQ(f.lbType->font().pointSize(), 12);
    EXPECT_TRUE(f.lbType->font().bold());
    EXPECT_EQ(f.lbType->text(), "Buchung");
    EXPECT_TRUE(f.lbID->isHidden());
    EXPECT_EQ(f.lbID->text(), "lbID");
}

// Every control in its tab order, each label with its accelerator on its
// control.
TEST_F(BelegTest, ControlsInTabOrder)
{
    start({});
    Tf_Beleg f(window());
    const QStringList names{"dtp", "cbKat", "cbUKat", "bnVorlage", "edBuchung", "cbEmpfaenger",
                            "edBetrag", "cbMWStProz", "edBeleg", "cbEUR", "bnOK", "bnESC",
                            "bnHelp", "bnAtt", "cbAFA"};
    QStringList order;
    QWidget *w = f.dtp;
    do {
        if (names.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != f.dtp);
    EXPECT_EQ(Shown(order), Shown(names));

    QStringList labels;
    for (QLabel *label : f.findChildren<QLabel *>())
        if (label->buddy())
            labels << label->text() + '>' + label->buddy()->objectName();
    labels.sort();
    EXPECT_EQ(Shown(labels),
              Shown({"&AFA-Dauer (Anzahl):>cbAFA", "&Betrag (Brutto):>edBetrag", "&Datum:>dtp",
                     "&Empfänger:>cbEmpfaenger", "&EÜR-Bezugsfeld:>cbEUR", "&Kategorie:>cbKat",
                     "&MWSt in %:>cbMWStProz", "&Unterkategorie:>cbUKat", "Be&leg-Nr:>edBeleg",
                     "Buchungste&xt:>edBuchung"}));
    QStringList rates;
    for (int i = 0; i < f.cbMWStProz->count(); ++i)
        rates << f.cbMWStProz->itemText(i);
    EXPECT_EQ(Shown(rates), Shown({"0", "10", "11", "15", "16", "19", "6", "7"}));
    EXPECT_EQ(f.cbMWStProz->currentText(), "");
    EXPECT_EQ(f.bnVorlage->toolTip(), "Aus bisherigen Buchungen übernehmen");
    EXPECT_TRUE(f.bnOK->isDefault());
    EXPECT_EQ(f.cbKat->maxVisibleItems(), 20);
    EXPECT_EQ(f.cbUKat->maxVisibleItems(), 20);
    EXPECT_EQ(f.dtp->Edit()->placeholderText(), "tt.mm.jjjj");
    EXPECT_TRUE(f.dtp->CalendarButton()->isVisibleTo(&f));
}

// Deleting asks first; only Yes deletes.
TEST_F(BelegTest, DeleteAsksFirst)
{
    const struct
    {
        const char *what;
        TModalResult answer;
        bool deleted;
    } cases[] = {{"Yes", mrYes, true}, {"No", mrNo, false}, {"closed", mrCancel, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}}),
               row({{"Beleg", "2"}, {"Datum", "11.01.2011"}, {"Aus", "2,00"}, {"ID", "3"}})});
        const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
        dialogs.shown.clear();
        dialogs.boxAnswers << c.answer;
        window()->sgBill->SetRow(0);
        window()->Lschen1->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, "Wollen Sie die gewählte Buchung wirklich löschen?");
        EXPECT_EQ(dialogs.shown[0].caption, "Löschen bestätigen");
        EXPECT_EQ(DataList->Data.size(), c.deleted ? 1 : 2);
        EXPECT_EQ(TestEnvironment::readFile(dataFile()) == fileBefore, !c.deleted);
        stopProgram();
    }
}

// After deleting in the middle the same display row is selected and shows
// the next booking; the file, the balances and the size panel follow.
TEST_F(BelegTest, DeleteInTheMiddle)
{
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}}),
           row({{"Beleg", "2"}, {"Datum", "11.01.2011"}, {"Aus", "2,00"}, {"ID", "3"}}),
           row({{"Beleg", "3"}, {"Datum", "12.01.2011"}, {"Aus", "4,00"}, {"ID", "4"}})});
    window()->sgBill->SetRow(1);
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    EXPECT_EQ(window()->sgBill->RowCount(), 2);
    EXPECT_EQ(window()->sgBill->Row(), 1);
    EXPECT_EQ(value("Beleg", selectedRow()), "3");
    EXPECT_EQ(Shown({value("Bestand", 0), value("Bestand", 1)}), Shown({"-1,00", "-5,00"}));
    // Saved before the balances are recomputed: these reach the file with
    // the next save.
    EXPECT_EQ(fileRows().size(), 2);
    EXPECT_TRUE(fileRows().last().contains(QString(QChar(8)) + "3"));
    EXPECT_EQ(window()->osb2->Caption(),
              QString::number(QFileInfo(dataFile()).size() / 1024) + " kb");

    // The last row: the selection moves to the new last row.
    window()->sgBill->SetRow(1);
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    EXPECT_EQ(window()->sgBill->Row(), 0);
    EXPECT_EQ(value("Beleg", selectedRow()), "1");
}

// Deleting the only booking leaves an empty list and index, a file without
// rows, empty totals panels and no position.
TEST_F(BelegTest, DeleteTheOnlyBooking)
{
    start({row({{"Beleg", "1"}, {"Datum", "10.01." + year()}, {"Aus", "1,00"}, {"ID", "2"}})});
    EXPECT_FALSE(window()->osb4->Caption().isEmpty());
    window()->sgBillClick();
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 1 von 1");
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    EXPECT_EQ(window()->osb1->Caption(), "-");
    EXPECT_TRUE(DataList->Data.isEmpty());
    EXPECT_EQ(SortIndex->Count(), 0);
    EXPECT_EQ(window()->sgBill->RowCount(), 0);
    EXPECT_TRUE(fileRows().isEmpty());
    for (TPanel *panel : {window()->osb3, window()->osb4, window()->osb5, window()->osb6})
        EXPECT_EQ(panel->Caption(), "");

    // With the list empty, edit and delete do nothing.
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.size(), 1);
}

// The position panel names the selected booking among all after every
// change: a new booking, an edit that moves it, a delete.
TEST_F(BelegTest, PositionPanelAfterEveryChange)
{
    QStringList rows;
    for (int day = 1; day <= 10; ++day)
        rows << row({{"Beleg", QString::number(day)}, {"Datum", QString("%1.01.2011").arg(day, 2, 10, QChar('0'))},
                     {"Buchungstext", "Porto"}, {"Aus", "1,00"}, {"ID", QString::number(day)}});
    start(rows);
    ASSERT_TRUE(DownSort);
    window()->sgBill->SetRow(2);
    window()->sgBillClick();
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 3 von 10");

    bookNew([](Tf_Beleg *f) {
        f->dtp->SetDate(QDate(2011, 1, 5));
        type(f->edBuchung, "Bahn");
        type(f->edBetrag, "2");
        ok(f);
    });
    EXPECT_EQ(value("Buchungstext", selectedRow()), "Bahn");
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 6 von 11");

    edit(3, [](Tf_Beleg *f) {
        f->dtp->SetDate(QDate(2011, 1, 30));
        ok(f);
    });
    EXPECT_EQ(value("Datum", selectedRow()), "30.01.2011");
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 11 von 11") << "moved to the end";

    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    EXPECT_EQ(window()->sgBill->Row(), 9);
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 10 von 10");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The menu items and the double click reach the commands.
TEST_F(BelegTest, MenuItemsAndDoubleClick)
{
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Porto"}, {"Aus", "1,00"},
                {"ID", "2"}})});
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QStringList roles;
    const auto role = [&roles](Tf_Beleg *f) { roles << f->lbType->text(); };
    answer(role);
    window()->Bearbeiten1->trigger();
    answer(role);
    window()->Bearbeiten2->trigger();
    answer(role);
    const QRect cell = window()->sgBill->visualRect(window()->sgBill->model()->index(0, 3));
    // A double click as the mouse makes it: press, release, then the
    // double click (QTest sends the last alone).
    QTest::mouseClick(window()->sgBill->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(window()->sgBill->viewport(), Qt::LeftButton, {}, cell.center());
    window()->mRechNeu->trigger(); // the hidden "&Einnahme" does nothing
    EXPECT_EQ(Shown(roles), Shown({"Neue Ausgabe", "Ausgabe bearbeiten", "Ausgabe bearbeiten"}));
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(DataList->Data.size(), 1) << "every dialog cancelled";
}

// A drop-down list longer than its window shows a scroll bar: the EÜR line
// (34 lines, 10 at a time) and the categories (25, 20 at a time), opened
// with the keyboard; the rates (8) fit and show none.
TEST_F(BelegTest, DropDownListsShowAScrollBar)
{
    QByteArray categories;
    for (int i = 1; i <= 25; ++i)
        categories += "Kategorie " + QByteArray::number(i) + "\n";
    TestEnvironment::writeFile(documents() + "/StdKat.dat", categories);
    start({});
    Tf_Beleg f(window());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    struct Case
    {
        QComboBox *combo;
        int count;
        bool scrollBar;
    };
    const Case cases[] = {{f.cbEUR, 34, true}, {f.cbKat, 25, true}, {f.cbMWStProz, 8, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.combo->objectName().toStdString());
        ASSERT_EQ(c.combo->count(), c.count);
        c.combo->setFocus();
        QTest::keyClick(c.combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *list = c.combo->view();
        ASSERT_TRUE(list->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.scrollBar);
        if (c.scrollBar) {
            const int rows = list->viewport()->height() / list->sizeHintForRow(0);
            EXPECT_EQ(rows, c.combo->maxVisibleItems()) << "rows shown";
            // The keys move through the list, and the scroll bar with them.
            for (int i = 0; i < c.count; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        }
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
    }
}
