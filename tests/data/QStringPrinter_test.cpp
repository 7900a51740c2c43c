// The printer every test source reads first (tests/support/QStringPrinter.h,
// not included here): what a failed comparison of texts shows.

#include <QString>
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

TEST(QStringPrinter, TextsPrintAsTheyReadWithControlCharactersEscaped)
{
    struct Case
    {
        QString text;
        const char *printed;
    };
    const Case cases[] = {
        {QStringLiteral("Größe"), "\"Größe\""},
        {QStringLiteral("Büro „Müller“ 12 €"), "\"Büro „Müller“ 12 €\""},
        {QString(), "\"\""},
        // a row: 1 #8 12 #1 2 #8 03.01.2011
        {QStringLiteral("1\x08" "12\x01" "2\x08" "03.01.2011"), "\"1\\x0812\\x012\\x0803.01.2011\""},
        {QStringLiteral("a\r\nb\tc"), "\"a\\x0d\\x0ab\\x09c\""},
        {QStringLiteral("\"\\"), "\"\\\"\\\\\""},
        {QString(QChar(0x7F)) + QChar(0x85) + QChar(0xA0), "\"\\x7f\\x85\u00a0\""},
        // outside the BMP, and a surrogate without its partner
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "\"\xF0\x9F\x98\x80\""},
        {QString(QChar(0xD83D)) + QLatin1Char('x'), "\"\\ud83dx\""},
        {QLatin1Char('x') + QString(QChar(0xDE00)), "\"x\\ude00\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(::testing::PrintToString(c.text), c.printed);

    // Texts inside other values print the same.
    EXPECT_EQ(::testing::PrintToString(QStringList{"Büro", "Reise:Bahn"}), "{ \"Büro\", \"Reise:Bahn\" }");
    EXPECT_EQ(::testing::PrintToString(std::optional<QString>("ä")), "(\"ä\")");
    EXPECT_EQ(::testing::PrintToString(std::pair<QString, int>("ä", 1)), "(\"ä\", 1)");
}

// A failed comparison names both texts, a C string as well as a QString.
TEST(QStringPrinter, AFailedComparisonShowsBothTexts)
{
    const char *expected = "Grösse";
    const QString got = QStringLiteral("Größe");
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got, QStringLiteral("Größe\x01"));
        EXPECT_EQ(QStringList{got}, QStringList{"Grösse"});
    }
    ASSERT_EQ(failures.size(), 3);
    const auto message = [&](int i) { return std::string(failures.GetTestPartResult(i).message()); };
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(message(i).find("\"Größe\""), std::string::npos) << message(i);
    EXPECT_NE(message(0).find("Which is: \"Grösse\""), std::string::npos) << message(0);
    EXPECT_NE(message(1).find("Which is: \"Größe\\x01\""), std::string::npos) << message(1);
    EXPECT_NE(message(2).find("{ \"Grösse\" }"), std::string::npos) << message(2);
}
