// Ctrl+A in a text field of any dialog selects the field's text, as it does
// everywhere on the desktop, and what is typed next replaces it. Once the
// booking dialog's completion undid the selection, so that a new text was
// glued onto the one a template gave.
#include "app/Tfrm_Main.h"
#include "app/Tfrm_Options.h"
#include "app/TqvInput.h"
#include "bookings/Tf_Beleg.h"
#include "bookings/Tf_Search.h"
#include "bookings/Tf_Splittbuchung.h"
#include "bookings/Tf_vorlage.h"
#include "reports/Tf_Drucken.h"
#include "reports/Tf_Export.h"
#include "reports/Tf_Zeitbereich.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MainWindowFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DialogTextFields : public MainWindowFixture
{
};

template <typename Dialog>
std::unique_ptr<QWidget> make(QWidget *Parent)
{
    return std::make_unique<Dialog>(Parent);
}

} // namespace

TEST_F(DialogTextFields, CtrlASelectsTheTextAndTypingReplacesIt)
{
    writeDataFile(documents() + "/Quittoria.qto",
                  {row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Alter Text"}, {"Aus", "1,00"}})});
    startProgram();
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QWidget>(QWidget *)> make;
    } windows[] = {
        {"booking", make<Tf_Beleg>},     {"split booking", make<Tf_Splittbuchung>},
        {"template", make<Tf_vorlage>},  {"search", make<Tf_Search>},
        {"export", make<Tf_Export>},     {"options", make<Tfrm_Options>},
        {"input", make<TqvInput>},       {"period", make<Tf_Zeitbereich>},
        {"print", make<Tf_Drucken>},
    };
    for (const auto &d : windows) {
        SCOPED_TRACE(d.name);
        // The dialog takes the main window as its parent, and the unique_ptr destroys it at the
        // end of each pass, so no dialog outlives its turn.
        const std::unique_ptr<QWidget> dialog = d.make(window());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        Activate(dialog.get());
        // Counted over all pages of one dialog; the check after the pages fails a dialog that
        // offers no editable field at all.
        int fields = 0;
        const auto typeIntoEveryField = [&] {
            struct Field
            {
                QWidget *widget;
                std::function<QString()> text, selected;
            };
            // Read-only fields are left out here; visibility and the enabled state are checked per
            // field below, after the current page has been switched.
            QList<Field> shown;
            for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
                if (!edit->isReadOnly())
                    shown.append({edit, [edit] { return edit->text(); }, [edit] { return edit->selectedText(); }});
            for (QPlainTextEdit *edit : dialog->findChildren<QPlainTextEdit *>())
                if (!edit->isReadOnly())
                    shown.append({edit, [edit] { return edit->toPlainText(); },
                                  [edit] { return edit->textCursor().selectedText(); }});
            for (const Field &field : std::as_const(shown)) {
                QWidget *edit = field.widget;
                if (!edit->isVisible() || !edit->isEnabled())
                    continue;
                // An unnamed field is traced by its parent's name, such as the combo box that
                // holds the line edit.
                SCOPED_TRACE(edit->objectName().isEmpty() ? edit->parentWidget()->objectName().toStdString()
                                                          : edit->objectName().toStdString());
                ++fields;
                edit->setFocus(Qt::MouseFocusReason);
                // A combo box takes the keys for its line edit.
                QWidget *focus = QApplication::focusWidget();
                // Keys go to the widget that actually has focus, which may be an ancestor of the
                // field rather than the field itself.
                ASSERT_TRUE(focus == edit || (focus && focus->isAncestorOf(edit)));
                // Typing first makes the field non-empty whatever its preset; Home then puts the
                // cursor at the start, so only Ctrl+A can make the selection.
                TypeKeys("Alter Text");
                QTest::keyClick(focus, Qt::Key_Home);
                QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
                EXPECT_FALSE(field.text().isEmpty());
                // The selection must cover the whole text, not just the typed part or the part
                // after the cursor.
                EXPECT_EQ(field.selected().toStdString(), field.text().toStdString());
                TypeKeys("N");
                EXPECT_TRUE(field.text().startsWith('N')) << field.text().toStdString();
                // With a preset "x", typing gives "xAlter Text"; a working Ctrl+A and "N" leave
                // "N", while a lost selection would give a text that still contains "Text".
                EXPECT_FALSE(field.text().contains("Text")) << field.text().toStdString();
            }
        };
        // Every page of a dialog of pages (the options).
        const QList<QStackedWidget *> stacks = dialog->findChildren<QStackedWidget *>();
        // Only the first stacked widget is paged through; without one, pages stays null and the
        // loop below runs once.
        QStackedWidget *pages = stacks.isEmpty() ? nullptr : stacks.first();
        for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
            if (pages)
                pages->setCurrentIndex(page);
            typeIntoEveryField();
        }
        EXPECT_GT(fields, 0) << "no text field";
        dialog->close();
    }
}
