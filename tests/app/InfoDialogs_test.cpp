// The frame's small dialogs: the About box, the path information and the
// input dialog.
#include "app/TPanel.h"
#include "app/Tf_About.h"
#include "app/Tf_MoreInfo.h"
#include "app/Tfrm_Main.h"
#include "app/TqvInput.h"
#include "app/Utils.h"
#include "data/Globals.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds to MainWindowFixture a typed way to fill dialogs.modalAnswers, the queue from which each
// modal window the program opens takes its answer; the tests check that the queue is empty
// afterwards to prove every expected window really opened.
class InfoDialogsTest : public MainWindowFixture
{
protected:
    // Queues the answer for the next modal window of kind Dialog: shows it,
    // runs Work on it and answers with its result.
    template <typename Dialog>
    void answer(std::function<void(Dialog *)> Work)
    {
        // Work is captured by value because the lambda runs later, when the program opens the
        // dialog modally, long after answer has returned.
        dialogs.modalAnswers << [Work](QDialog *Shown) {
            // qobject_cast gives null when the window shown is of another class; the answer then
            // fails the test and returns mrCancel so the program goes on as after a cancel.
            auto *dialog = qobject_cast<Dialog *>(Shown);
            EXPECT_TRUE(dialog) << "not the expected window: " << Shown->windowTitle().toStdString();
            if (!dialog)
                return int(mrCancel);
            // The dialog is shown and exposed before Work runs because the simulated clicks and
            // keys need a mapped window.
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            Work(dialog);
            // The dialog's own result becomes the modal result, so the button Work clicked, for
            // example bnOK giving mrOK, decides what the program sees.
            return dialog->result();
        };
    }
};

} // namespace

TEST_F(InfoDialogsTest, AboutShowsTheBuild)
{
    startProgram();
    // BuildStamp must read two digits, dot, two digits, dot, four digits, a comma and a blank,
    // then a time in hh:mm:ss.
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}, \\d\\d:\\d\\d:\\d\\d$").match(BuildStamp).hasMatch())
        << BuildStamp.toStdString();
    // Queued before the trigger, because the About box is modal and the trigger returns only once
    // the answer has closed it.
    answer<Tf_About>([this](Tf_About *f) {
        EXPECT_EQ(f->windowTitle(), "Info über...");
        EXPECT_EQ(f->parent(), window());
        EXPECT_EQ(f->ProductName->text(), "EÜR - Quittoria 2011");
        EXPECT_EQ(f->ProductName->font().family(), "Arial");
        EXPECT_EQ(f->ProductName->font().pointSize(), 12);
        EXPECT_TRUE(f->ProductName->font().bold());
        EXPECT_EQ(f->Label7->text(), "(Build: " + BuildStamp + ", Version 1.0)");
        EXPECT_EQ(f->Label7->font().pointSize(), 8);
        EXPECT_FALSE(f->Image1->pixmap().isNull());
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        EXPECT_EQ(f->result(), mrOK);
    });
    window()->Info1->trigger();
    // An answer still queued here would mean the menu item opened no dialog.
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no dialog opened";
}

// The rows of the path information; an edited cell changes nothing outside
// the dialog, and the next opening shows the folders again.
TEST_F(InfoDialogsTest, PathInformation)
{
    startProgram();
    // The globals are saved so that the test can show that editing a cell in the dialog does not
    // write back into them.
    const QString documentsBefore = DocumentsDir;
    const QString settingsBefore = AppConfigFile;
    // One check serves both openings; its ASSERT_EQ leaves only the lambda, not the test.
    const auto check = [this](Tf_MoreInfo *f) {
        EXPECT_EQ(f->windowTitle(), "Information über Verzeichnispfade...");
        ASSERT_EQ(f->RowCount(), 10);
        struct Row
        {
            int row;
            QString name;
            QString value;
        };
        // Rows 7 and 8 are not checked; row 1 shows "?" as its value.
        const Row rows[] = {
            {0, "Merkmal", "Wert"},
            {1, "Programmverzeichnis standard", "?"},
            {2, "Programmverzeichnis aktuell", "/home/tester/quornisal/Quittoria/App"},
            {3, "Programmdatenverzeichnis", AppConfigDir},
            {4, "Programm-Ini-Datei", settingsFile()},
            {5, "Datenverzeichnis aktuell", documents()},
            {6, "", ""}, {9, "", ""},
        };
        for (const Row &r : rows) {
            SCOPED_TRACE(r.row);
            EXPECT_EQ(f->Cells(0, r.row), r.name);
            EXPECT_EQ(f->Cells(1, r.row), r.value);
        }
        EXPECT_EQ(f->ve->columnWidth(0), 181);
        EXPECT_EQ(f->ve->columnWidth(1), 570);
    };
    answer<Tf_MoreInfo>([&](Tf_MoreInfo *f) {
        check(f);
        EXPECT_EQ(f->lblInfo->text(), "Klicken Sie mit der rechten Maustaste auf einen Eintrag auf der rechten "
                                      "Seite für mehr Informationen.");
        // Typed into the settings file's row.
        f->ve->setCurrentCell(3, 1);
        // editItem opens an editor that takes the focus, so the focus widget is the editor, and it
        // must not be the grid itself.
        f->ve->editItem(f->ve->item(3, 1));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != f->ve);
        QTest::keyClicks(editor, "/tmp/anders");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the grid commits the edit queued
        // Cells takes the column first; the cell edited at grid row 3 reads back here as Cells row
        // 4, the settings file's row.
        EXPECT_EQ(f->Cells(1, 4).toStdString(), "/tmp/anders");
        EXPECT_TRUE(f->isVisible()) << "Enter ends the edit, not the dialog";
        // The folder action may show nothing that counts as a message; that is checked once both
        // openings are done.
        f->Verzeichnisanzeigen1->trigger();
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        EXPECT_EQ(f->result(), mrOK);
    });
    // The second opening only checks, so the edited value showing up again would fail it.
    answer<Tf_MoreInfo>(check);
    window()->mnu_InfoPath->trigger();
    EXPECT_EQ(DocumentsDir, documentsBefore);
    EXPECT_EQ(AppConfigFile, settingsBefore);
    window()->mnu_InfoPath->trigger();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The three entry functions: what each sets before showing, what OK and
// Cancel return.
TEST_F(InfoDialogsTest, InputDialogFunctions)
{
    // Set before startProgram so that the program sees it from its start.
    env.setEnv("DESKTOP_SESSION", "gnome");
    startProgram();
    enum TFunction { fnPlain, fnHelp, fnInfo };
    struct Case
    {
        TFunction function;
        bool showDir;
        const char *topic;
        // With typed null the answer clicks bnESC, and value must keep its preset "alt".
        const char *typed; // nullptr: Cancel
        bool result;
        const char *value;
        // The expected width is 503 with the folder button shown and 468 without it.
        int width;
    };
    const Case cases[] = {
        {fnPlain, false, "", "neu", true, "neu", 468},
        {fnPlain, false, "", nullptr, false, "alt", 468},
        {fnPlain, true, "", "", true, "", 503},
        {fnPlain, false, "", "Ablage 2011/Übersicht", true, "Ablage 2011/Übersicht", 468},
        {fnHelp, false, "Hilfe.htm", "neu", true, "neu", 468},
        {fnHelp, true, "", nullptr, false, "alt", 503},
        {fnInfo, false, "", "neu", true, "neu", 468},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "function " << c.function << ", topic " << c.topic);
        // c is captured by reference; this is safe because the answer runs inside this iteration's
        // call to the entry function.
        answer<TqvInput>([this, &c](TqvInput *f) {
            EXPECT_EQ(f->windowTitle(), "Titel");
            EXPECT_EQ(f->parent(), window());
            EXPECT_EQ(f->lbPrompt->text(), "Bitte eingeben");
            EXPECT_EQ(f->edInput->currentText(), "alt");
            EXPECT_EQ(f->bnDir->isVisible(), c.showDir);
            EXPECT_EQ(f->width(), c.width);
            // The help button is shown only for a non-empty topic.
            EXPECT_EQ(f->bnHelp->isVisible(), *c.topic != '\0');
            EXPECT_EQ(f->lbMoreInfo->text(), c.function == fnInfo ? "Mehr dazu" : "");
            if (f->bnHelp->isVisible()) {
                QTest::mouseClick(f->bnHelp, Qt::LeftButton);
                // Clicking help starts exactly one process, given the file URL of the page under
                // Resources/html.
                ASSERT_EQ(dialogs.started.size(), 1);
                EXPECT_EQ(dialogs.started[0].arguments,
                          QStringList{"file:///home/tester/quornisal/Quittoria/Resources/html/Hilfe.htm"});
            }
            if (!c.typed) {
                QTest::mouseClick(f->bnESC, Qt::LeftButton);
                return;
            }
            // Typed over the preset, as the user types: the keys go where
            // the focus is, Enter answers as the default button "&Ok".
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            f->edInput->setFocus();
            QWidget *entry = QApplication::focusWidget();
            ASSERT_TRUE(entry);
            // Ctrl+A and Delete clear the preset "alt", so only the typed text stays, even an
            // empty one.
            QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(entry, Qt::Key_Delete);
            QTest::keyClicks(entry, QString::fromUtf8(c.typed));
            QTest::keyClick(entry, Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
        });
        // value is passed in and out: it presets the entry and receives the answer only on OK.
        QString value = QStringLiteral("alt");
        bool result = false;
        switch (c.function) {
        case fnPlain: result = InputDialog("Titel", "Bitte eingeben", value, c.showDir); break;
        case fnHelp: result = InputDialogHelp("Titel", "Bitte eingeben", value, c.showDir, c.topic); break;
        // InputDialogInfo takes the extra text before showDir and the value last.
        case fnInfo: result = InputDialogInfo("Titel", "Bitte eingeben", "Mehr dazu", c.showDir, value); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
        // Cleared so that the single started process expected in the next help case counts only
        // its own.
        dialogs.started.clear();
    }
}

// The folder button starts at "//" for a prompt about the network, else
// where it was; a confirmed folder becomes the entry.
TEST_F(InfoDialogsTest, InputDialogFolderButton)
{
    startProgram();
    // The dialog is neither shown nor modal here; the folder button is clicked directly.
    TqvInput f(window());
    f.edInput->setEditText("alt");
    struct Case
    {
        const char *prompt;
        const char *chosen; // "" = Cancel
        const char *startFolder;
        const char *entry;
    };
    const Case cases[] = {
        {"Ordner wählen", "/srv/daten", "", "/srv/daten"},
        {"Netzwerkordner wählen", "", "//", "/srv/daten"},
        {"Ordner wählen", "/srv/anders", "//", "/srv/anders"}, // left as it was
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prompt);
        f.lbPrompt->setText(QString::fromUtf8(c.prompt));
        // An empty answer acts as Cancel and leaves the entry unchanged; the third case starts at
        // "//" because the previous case left it there.
        dialogs.fileAnswers << c.chosen;
        f.bnDir->click();
        EXPECT_EQ(dialogs.lastInitialDir, c.startFolder);
        EXPECT_EQ(f.edInput->currentText(), c.entry);
    }
}

// The history menu under the label "Eingabe:": it empties the list, or
// removes the selected entry; the entry's text stays.
TEST_F(InfoDialogsTest, InputDialogHistoryMenu)
{
    startProgram();
    TqvInput f(window());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    QTest::mousePress(f.lbInput, Qt::RightButton);
    EXPECT_TRUE(f.PopupMenu1->isVisible());
    // The menu opens one pixel below the label's bottom edge.
    EXPECT_EQ(f.PopupMenu1->pos(), f.lbInput->mapToGlobal(QPoint(0, f.lbInput->height() + 1)));
    f.PopupMenu1->hide();
    EXPECT_EQ(f.lbInput->cursor().shape(), Qt::PointingHandCursor);

    f.AktuellenListeneintraglschen1->trigger(); // no entries: nothing
    f.AlleListeneintrgelschen1->trigger();
    EXPECT_EQ(f.edInput->count(), 0);

    f.edInput->addItems({"a", "b", "c"});
    f.edInput->setCurrentIndex(1);
    f.AktuellenListeneintraglschen1->trigger();
    ASSERT_EQ(f.edInput->count(), 2);
    EXPECT_EQ(f.edInput->itemText(0), "a");
    EXPECT_EQ(f.edInput->itemText(1), "c");
    // Removing the selected item leaves its text in the edit field.
    EXPECT_EQ(f.edInput->currentText(), "b");

    // Index -1 means that nothing is selected, so the current-entry action removes nothing.
    f.edInput->setCurrentIndex(-1);
    f.edInput->setEditText("getippt");
    f.AktuellenListeneintraglschen1->trigger(); // none selected: nothing
    EXPECT_EQ(f.edInput->count(), 2);
    f.AlleListeneintrgelschen1->trigger();
    EXPECT_EQ(f.edInput->count(), 0);
    EXPECT_EQ(f.edInput->currentText(), "getippt");
}

// On activation a dialog at the screen's top edge moves 100 pixels down.
TEST_F(InfoDialogsTest, InputDialogAwayFromTheTopEdge)
{
    startProgram();
    TqvInput f(window());
    // Each pair is a top before and after activation: tops of 50 or less move down by 100, while
    // 51 stays.
    const int tops[][2] = {{20, 120}, {50, 150}, {51, 51}};
    for (const auto &[top, after] : tops) {
        f.move(100, top);
        f.FormActivate();
        EXPECT_EQ(f.y(), after) << top;
    }

    // Shown at the top, the window moves once it becomes active.
    TqvInput shown(window());
    shown.move(100, 10);
    shown.show();
    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    // QTRY_COMPARE polls because the move comes only after the window has become active through
    // the event loop.
    QTRY_COMPARE(shown.y(), 110);
}
