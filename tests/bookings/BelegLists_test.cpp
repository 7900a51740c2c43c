// What the booking dialog offers from the bookings, kept for the file from
// one opening to the next: after every command that changes the bookings or
// the file, the dialog opened by Ctrl+A shows what the walks over every row
// give, worked as a user works it.

#include "tests/bookings/SplitFixture.h"

#include "app/PlatformDialogs.h"
#include "bookings/BelegCalc.h"
#include "bookings/KatList.h"
#include "bookings/Splittbuchung.h"
#include "data/Win1252.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

namespace {

class BelegListsTest : public SplitFixture
{
protected:
    static QStringList items(const QComboBox *Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo->count(); ++i)
            texts << Combo->itemText(i);
        return texts;
    }

    // What the dialog offers, against the walks over the rows as they are:
    // the main categories, the sub categories of each as the list's closing
    // fills them, the voucher number, MaxBookingID, and the booking text
    // completed key by key.
    void expectFresh(Tf_Beleg *f, const QStringList &Typed)
    {
        ASSERT_EQ(items(f->cbKat), MainKategorien(*KatList, *DataList));
        const QStringList mains = items(f->cbKat) << QStringLiteral("Fehlt");
        for (const QString &main : mains) {
            f->cbKat->setEditText(main);
            f->cbKat->showPopup();
            f->cbKat->hidePopup();
            ASSERT_EQ(items(f->cbUKat), SubKategorien(*DataList, *KatList, main)) << main.toStdString();
        }
        for (const QString &text : Typed) {
            f->edBuchung->clear();
            f->edBuchung->setFocus();
            for (const QChar key : text) {
                const QString typed = f->edBuchung->Text().left(f->edBuchung->CaretPos()) + key;
                // A key beyond ASCII as the keyboard sends it: the key code
                // of a Latin-1 letter's upper case, and its text.
                if (key.unicode() < 0x80)
                    QTest::keyClicks(f->edBuchung, QString(key));
                else
                    QTest::sendKeyEvent(QTest::Click, f->edBuchung, Qt::Key(key.toUpper().unicode()), QString(key),
                                        Qt::NoModifier);
                ASSERT_EQ(f->edBuchung->Text(), CompleteBuchungstext(*DataList, typed).value_or(typed))
                    << "typed " << typed.toStdString();
            }
        }
    }

    // Ctrl+A, the dialog checked and cancelled.
    void check(const char *After, const QStringList &Typed = {"por", "Stra", "üb", "übe", "ZEB"})
    {
        SCOPED_TRACE(After);
        qint32 walked = MaxBookingID;
        RaiseMaxBookingID(*DataList, walked);
        const qint64 next = NextBelegNr(*DataList);
        bool opened = false;
        answer<Tf_Beleg>([&](Tf_Beleg *f) {
            opened = true;
            EXPECT_EQ(f->edBeleg->text(), QString::number(next));
            EXPECT_EQ(MaxBookingID, walked);
            expectFresh(f, Typed);
            f->bnESC->click();
        });
        ctrlA();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
        EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
    }

    void bookNew(const QString &Kat, const QString &UKat, const QString &Text, const char *Beleg)
    {
        answer<Tf_Beleg>([&](Tf_Beleg *f) {
            f->edBeleg->setText(QString::fromLatin1(Beleg));
            fillPart(f, {Text, Kat, "5,00", {}, UKat});
            f->bnOK->click();
        });
        ctrlA();
        ASSERT_TRUE(dialogs.modalAnswers.isEmpty());
    }

    // Ctrl+A as typed, into the main window once it is active again after
    // the dialog before.
    void ctrlA()
    {
        Activate(window());
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    }
};

} // namespace

TEST_F(BelegListsTest, DialogOffersWhatTheBookingsGiveAfterEveryCommand)
{
    TestEnvironment::writeFile(documents() + "/StdKat.dat", Utf8ToWin1252("Büro\nKfz:Benzin\n"));
    start({row({{"Beleg", "7"}, {"Datum", "02.01.2011"}, {"Kategorie", "Büro:Porto"}, {"Buchungstext", "Porto"},
                {"Aus", "1,00"}, {"ID", "4"}}),
           row({{"Beleg", "A-3"}, {"Datum", "03.01.2011"}, {"Kategorie", "büro:Papier"},
                {"Buchungstext", "porto Paket"}, {"Aus", "2,00"}, {"ID", "9"}}),
           row({{"Beleg", "12"}, {"Datum", "04.01.2011"}, {"Kategorie", "Reise"}, {"Buchungstext", "Straße"},
                {"Aus", "3,00"}, {"ID", "x"}}),
           row({{"Datum", "05.01.2011"}, {"Kategorie", "Reise:Bahn:ICE"}, {"Buchungstext", "STRASSE"},
                {"Aus", "4,00"}, {"ID", "6"}})});
    window()->show();
    Activate(window());
    dialogs.shown.clear();
    check("start-up");

    bookNew("Kfz", "Öl", "Übernachtung", "20");
    check("a booking added");

    // The first booking, which holds the first "Porto", "Büro:Porto" and
    // voucher number 7, edited into a new main category.
    selectRow(0);
    answer<Tf_Beleg>([&](Tf_Beleg *f) {
        fillPart(f, {"Zebra", "Zoo", "1,00", {}, "Tiere"});
        f->edBeleg->setText("3");
        f->bnOK->click();
    });
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    ASSERT_EQ(value("Buchungstext", 0), "Zebra");
    check("a booking edited");

    // The booking with the highest voucher number and the only "Übernachtung".
    selectRow(4);
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    ASSERT_EQ(DataList->Data.size(), 4);
    check("a booking deleted");

    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        fillHead(d, "30,00");
        addPart(d, {"Teil eins", "Büro", "10,00", {}, "Tinte"});
        addPart(d, {"Teil zwei", "Reise", "20,00"});
        d->bnOK->click();
    });
    QTest::mouseClick(window()->bnSplittbuchung, Qt::LeftButton);
    ASSERT_EQ(value("Kategorie", 4), SplittbuchungKategorie);
    check("a split booking added", {"Ein", "eink"});

    // A category added on the category page, and one removed.
    QTest::mouseClick(window()->bnKat, Qt::LeftButton);
    dialogs.inputAnswers = {QStringLiteral("Garten")};
    QTest::mouseClick(window()->bnAddMainkat, Qt::LeftButton);
    ASSERT_TRUE(KatList->Contains("Garten"));
    KatList->Delete(KatList->IndexOf("Kfz:Benzin"));
    QTest::mouseClick(window()->bnBuchung, Qt::LeftButton);
    check("the category list changed");

    const QString other = documents() + "/Andere.qto";
    writeDataFile(other, {row({{"Beleg", "30"}, {"Datum", "01.02.2011"}, {"Kategorie", "Kino:Film"},
                               {"Buchungstext", "Popcorn"}, {"ID", "50"}}),
                          row({{"Datum", "02.02.2011"}, {"Kategorie", "Porto"}, {"Buchungstext", "Porto"},
                               {"ID", "51"}})});
    dialogs.fileAnswers << other;
    window()->mnu_Open->trigger();
    ASSERT_EQ(DataList->Data.size(), 2);
    check("another file opened", {"pop", "por"});

    dialogs.inputAnswers = {QStringLiteral("Leer")};
    window()->Neu1->trigger();
    ASSERT_TRUE(DataList->Data.isEmpty());
    check("a new file");
    bookNew("Neu", "", "Erste", "1");
    check("the new file's first booking", {"ers"});

    // With no file open, the dialog as the booking commands would open it.
    window()->Schliessen1->trigger();
    ASSERT_TRUE(DataList->Data.isEmpty());
    qint32 walked = MaxBookingID;
    RaiseMaxBookingID(*DataList, walked);
    Tf_Beleg f(window());
    f.show();
    EXPECT_EQ(MaxBookingID, walked);
    expectFresh(&f, {"ers"});
}
