#include "app/Utils.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray helpPage(const char *name)
{
    return TestEnvironment::readFile(FixturePath(QStringLiteral("../../resources/html/")
                                                 + QLatin1String(name)));
}

} // namespace

// Every page the program opens exists, in UTF-8 as its header says.
TEST(HelpPages, EveryTopicExists)
{
    for (const char *name : {"index.htm", "Buchungsdialog.htm", "EURTexte.htm", "Splittbuchungen.htm",
                             "Buchungsvorlage.htm"}) {
        const QByteArray page = helpPage(name);
        ASSERT_FALSE(page.isEmpty()) << name;
        EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">")) << name;
        EXPECT_TRUE(page.toLower().contains("<html lang=\"de\">")) << name;
        EXPECT_EQ(QString::fromUtf8(page).toUtf8(), page) << name << " is no valid UTF-8";
    }
}

// The EÜR line help opens "EURTexte.htm#" + the line's two digits.
TEST(HelpPages, OneAnchorPerEuerLine)
{
    const QByteArray page = helpPage("EURTexte.htm");
    for (int line = 1; line <= 34; ++line)
        EXPECT_EQ(page.count(QByteArray("id=\"") + ZeroPad2(line).toLatin1() + '"'), 1) << line;
}
