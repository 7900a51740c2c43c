#pragma once

// Typing as a user types: every key is one event, sent to the widget that
// has the keyboard focus at that moment, so that Tab moves on exactly as far
// as it does on screen and a field sees only the keys that reach it.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Makes Window the active window, so that it takes the keyboard focus.
inline void Activate(QWidget *Window)
{
    Window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window));
}

// Focuses Field and selects its text, as a click into it and Ctrl+A do.
inline void Focus(QWidget *Field)
{
    Field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QApplication::focusWidget()) << "no widget has the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
}

// One key event per character into the focused widget, or into the pop-up
// that is open (a combo box's list takes the keys while it shows, as on
// screen); '\t' is Tab, '\n' Enter and '\b' Backspace. A character beyond
// ASCII (ä, ü, €) comes with the key a German keyboard gives it.
inline void TypeKeys(const QString &Keys)
{
    for (const QChar c : Keys) {
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                             : QApplication::focusWidget();
        ASSERT_TRUE(target) << "no widget has the focus";
        if (c == QLatin1Char('\t'))
            QTest::keyClick(target, Qt::Key_Tab);
        else if (c == QLatin1Char('\n'))
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == QLatin1Char('\b'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c.unicode() >= 0x80)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        else
            QTest::keyClicks(target, QString(c));
    }
}

// Whether the focused widget is Field or lies inside it (a combo box's or
// a date edit's line edit).
inline bool HasFocus(const QWidget *Field)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == Field || Field->isAncestorOf(focus));
}
