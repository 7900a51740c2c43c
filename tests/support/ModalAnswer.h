#pragma once

#include "tests/support/ScriptedDialogs.h"

#include <QDialog>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// Queues the answer to the next modal window, which must be a Window (What
// names it in the failure): it is shown, Act runs on it and closes it as
// the user does, and its result is the answer.
template <typename Window>
void AnswerModal(ScriptedDialogs &Dialogs, const char *What, std::function<void(Window *)> Act)
{
    Dialogs.modalAnswers << [What, Act = std::move(Act)](QDialog *Dialog) {
        auto *window = qobject_cast<Window *>(Dialog);
        EXPECT_TRUE(window) << "not the " << What;
        if (!window)
            return int(mrCancel);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        Act(window);
        return window->result();
    };
}
