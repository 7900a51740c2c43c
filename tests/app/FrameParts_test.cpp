// The small parts of the frame: the stored printer, the toolkit's German,
// the grid row removal, the popup placement.
#include "app/FormFont.h"
#include "app/GridUtils.h"
#include "app/IniFile.h"
#include "app/PrinterList.h"
#include "app/TComboBox.h"
#include "app/Translation.h"
#include "app/Utils.h"
#include "data/Errors.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(SetStoredPrinter, SelectsTheStoredPrinterWhateverItsCase)
{
    TestEnvironment env;
    InitUtils();
    ReplacePrinterList({"PDF", "Büro-Laser", "Etiketten"}, 0);

    struct Case
    {
        const char *stored; // nullptr: no key
        int index;
    };
    const Case cases[] = {
        {"BÜRO-laser", 1},
        {"Etiketten", 2},
        {"Nicht da", 2}, // not in the list: the current printer stays
        {nullptr, 2},
    };
    for (const Case &c : cases) {
        TIniFile(AppConfigFile).WriteString("Drucken", "ActivePrinter", c.stored ? QString::fromUtf8(c.stored) : QString());
        SetStoredPrinter();
        EXPECT_EQ(PrinterIndex(), c.index) << (c.stored ? c.stored : "(none)");
    }
    EXPECT_EQ(CurrentPrinterName(), "Etiketten");

    ReplacePrinterList({}, 0);
    TIniFile(AppConfigFile).WriteString("Drucken", "ActivePrinter", "PDF");
    SetStoredPrinter();
    EXPECT_EQ(PrinterIndex(), -1);
    EXPECT_EQ(CurrentPrinterName(), "");
}

TEST(Translation, StandardButtonsReadGerman)
{
    ASSERT_TRUE(LoadToolkitTranslation());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "&Ja");
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), "&Nein");
}

TEST(DeleteGridRow, RowsBelowMoveUp)
{
    QTableWidget grid(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
    DeleteGridRow(&grid, 1);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 1)->text(), "1");
    EXPECT_EQ(grid.item(1, 0)->text(), "20");

    EXPECT_THROW(DeleteGridRow(&grid, 2), ListIndexError);
    EXPECT_EQ(grid.rowCount(), 2);

    // The last row of a grid stays, emptied.
    DeleteGridRow(&grid, 0);
    DeleteGridRow(&grid, 0);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0), nullptr);
    EXPECT_EQ(grid.item(0, 1), nullptr);
}

TEST(PopupAtControl, BelowOrJustAboveTheControl)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    QWidget control(&window);
    control.setGeometry(20, 60, 80, 24);
    window.show();
    QApplication::processEvents();
    QMenu menu;
    menu.addAction("Eintrag");

    PopupAtControl(&control, &menu, false);
    EXPECT_EQ(menu.pos(), control.mapToGlobal(QPoint(0, 24)));
    menu.hide();
    PopupAtControl(&control, &menu, true);
    EXPECT_EQ(menu.pos(), control.mapToGlobal(QPoint(0, -1)));
}

// The close-up handler reads the item just chosen, with Enter or with the
// mouse; closing the list without a choice closes up all the same; an item
// the handler chooses stays chosen.
TEST(TComboBox, CloseUpSeesTheChoice)
{
    TComboBox combo;
    combo.addItems({"eins", "zwei", "drei"});
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QStringList seen;
    bool backToFirst = false;
    QObject::connect(&combo, &TComboBox::CloseUp, [&] {
        seen.append(combo.currentText());
        if (backToFirst)
            combo.setCurrentIndex(0);
    });
    QAbstractItemView *list = combo.view();

    combo.showPopup();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(seen, QStringList{"zwei"});
    EXPECT_EQ(combo.currentText(), "zwei");

    // A mouse release on an item: the list closes, then takes the item. The
    // offscreen platform's popup does not act on a sent click, so the test
    // closes the list as the list itself would.
    combo.showPopup();
    const QPointF third = list->visualRect(combo.model()->index(2, 0)).center();
    QWidget *items = list->viewport();
    QMouseEvent release(QEvent::MouseButtonRelease, third, items->mapToGlobal(third), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(items, &release);
    combo.hidePopup();
    EXPECT_EQ(seen, QStringList({"zwei", "drei"}));
    EXPECT_EQ(combo.currentText(), "drei");

    // Input that chooses nothing leaves no choice behind.
    combo.showPopup();
    QApplication::sendEvent(items, &release);
    QMouseEvent move(QEvent::MouseMove, third, items->mapToGlobal(third), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(items, &move);
    combo.setCurrentIndex(1);
    combo.hidePopup();
    EXPECT_EQ(seen, QStringList({"zwei", "drei", "zwei"}));
    combo.setCurrentIndex(2);

    combo.showPopup();
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(seen, QStringList({"zwei", "drei", "zwei", "drei"})) << "no choice, still a close-up";
    EXPECT_EQ(combo.currentText(), "drei");

    backToFirst = true;
    combo.showPopup();
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(seen.last(), "zwei");
    EXPECT_EQ(combo.currentText(), "eins") << "the handler's choice stays";

    seen.clear();
    combo.hidePopup();
    EXPECT_TRUE(seen.isEmpty()) << "a list that is not open does not close up";
}
