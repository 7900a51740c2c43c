#include "app/TApplication.h"
#include "data/Errors.h"
#include "tests/support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// A failure thrown from a handler ends that action only: the error box shows
// its message and the program goes on handling events.
TEST(TApplication, ExceptionFromHandlerShowsErrorBoxAndProgramGoesOn)
{
    ScriptedDialogs dialogs;
    QPushButton button(QStringLiteral("Los"));
    int clicks = 0;
    Bind(&button, &QPushButton::clicked, &button, [&clicks] {
        ++clicks;
        throw ConvertError::notAFloat(QStringLiteral("abc"));
    });
    button.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(dialogs.errors().first(), QStringLiteral("„abc“ ist keine gültige Zahl."));

    // The program still runs: the next click is handled again.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_FALSE(button.isDown());
}

// What escapes an event handler of its own reaches the application's
// notify(), which shows it the same way.
TEST(TApplication, ExceptionEscapingAnEventReachesNotify)
{
    ScriptedDialogs dialogs;
    QObject receiver;
    QMetaObject::invokeMethod(&receiver, [] { throw std::runtime_error("kaputt"); },
                              Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(dialogs.errors().first(), QStringLiteral("kaputt"));

    QMetaObject::invokeMethod(&receiver, [] { throw FileError::cannotWrite("/x/y.qto", "Zugriff verweigert"); },
                              Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(dialogs.errors().last(),
              QStringLiteral("Die Datei „/x/y.qto“ kann nicht geschrieben werden: Zugriff verweigert"));
}
