#include "app/QtPlatformDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// The program's own launcher starts a program without waiting for it and
// tells, later, of one that ended with an error (its exit status, -1 for a
// crash); one that ends well tells nothing, and one that cannot start at all
// is refused at once.
TEST(Launcher, StartWatchedTellsOfAnErrorLater)
{
    QtPlatformDialogs launcher;
    struct Case
    {
        const char *script;
        std::optional<int> told;
    };
    const Case cases[] = {
        {"exit 3", 3},
        {"exit 0", std::nullopt},
        {"kill -9 $$", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        std::optional<int> told;
        ASSERT_TRUE(launcher.StartWatched("sh", {"-c", c.script}, [&told](int Status) { told = Status; }));
        EXPECT_FALSE(told.has_value()) << "told before the program ended";
        // A second program that ends after the first, to know when to look.
        bool last = false;
        ASSERT_TRUE(launcher.StartWatched("sh", {"-c", "sleep 0.2; exit 9"}, [&last](int) { last = true; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return last; }, 10000));
        EXPECT_EQ(told, c.told);
    }
    EXPECT_FALSE(launcher.StartWatched("quittoria-kein-programm", {}, [](int) { ADD_FAILURE() << "told"; }));
}
