/*
 * Checks the text helpers of app/Utils.h against tables of inputs and expected results:
 * separator-delimited token lists, padding, search and replace, key/value and name/value entries,
 * whole-word search and line splitting. Each table-driven test loops over its cases and streams
 * the input into the failure message, so a failing row names itself. Most token tests use the
 * semicolon separator; one uses control characters to show that the same functions nest for
 * two-level rows.
 */
#include "app/Utils.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Separator shared by the token tests; the expected strings are written with ';' to match it.
const QChar Semi(';');

struct TokenCase
{
    const char *s;
    // One-based token number; zero, negative and too-large numbers are part of the cases.
    int index;
    const char *token;
};

TEST(UtilsTokens, CountTokensFollowsTheTokenRules)
{
    // A non-empty string has one token more than it has separators, minus one when it ends with a
    // separator, and the empty string has none: ";;" has two separators, so 2 + 1 - 1 = 2 tokens.
    const struct { const char *s; int count; } cases[] = {
        {"", 0}, {"a", 1}, {"a;b", 2}, {"a;", 1}, {";", 1},
        {";a", 2}, {"a;;b", 3}, {";;", 2}, {"ü;ä", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountTokens(Semi, QString::fromUtf8(c.s)), c.count) << c.s;
}

TEST(UtilsTokens, GetTokenNumbersFromOneAndGivesEmptyOutOfRange)
{
    // Tokens are numbered from one, and a number outside 1 to CountTokens gives the empty string,
    // so an empty result alone does not tell a missing token from an empty one.
    const TokenCase cases[] = {
        {"a;b", 1, "a"}, {"a;b", 2, "b"}, {"a;b", 3, ""},
        {"a;b", 0, ""}, {"a;b", -1, ""}, {";b", 0, ""}, {"abc", 0, ""},
        // A trailing separator opens no token.
        {"a;", 1, "a"}, {"a;", 2, ""},
        // Leading or doubled separators stand around an empty token.
        {";b", 1, ""}, {";b", 2, "b"}, {"a;;b", 2, ""}, {"a;;b", 3, "b"},
        {";", 1, ""}, {";", 2, ""}, {";;", 2, ""}, {";;", 3, ""},
        {"abc", 1, "abc"}, {"", 1, ""}, {"", 0, ""}, {"", -5, ""},
        {"Büro;Ärger;", 2, "Ärger"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetToken(Semi, QString::fromUtf8(c.s), c.index), QString::fromUtf8(c.token))
            << c.s << " index " << c.index;
}

TEST(UtilsTokens, GetTokenWithControlCharacterSeparators)
{
    // A data row: fields joined by #1, tag and value joined by #8.
    const QString row = QStringLiteral("1\x08" "42\x01" "2\x08" "01.02.2011\x01" "3\x08");
    EXPECT_EQ(CountTokens(QChar(1), row), 3);
    EXPECT_EQ(GetToken(QChar(1), row, 2), QStringLiteral("2\x08" "01.02.2011"));
    EXPECT_EQ(GetToken(QChar(8), GetToken(QChar(1), row, 2), 2), QStringLiteral("01.02.2011"));
    // The third field ends with its QChar(8), which opens no token, so its second part is empty.
    EXPECT_EQ(GetToken(QChar(8), GetToken(QChar(1), row, 3), 2), QString());
}

TEST(UtilsTokens, AppendWithSepPutsOneSeparatorBetween)
{
    // A separator goes in only when the text is non-empty and does not already end with one; an
    // empty addition still adds the separator, so "a" plus "" gives "a;".
    const struct { const char *s; const char *add; const char *result; } cases[] = {
        {"", "x", "x"}, {"a", "x", "a;x"}, {"a;", "x", "a;x"},
        {"a", "", "a;"}, {"", "", ""}, {";", "x", ";x"},
    };
    for (const auto &c : cases) {
        QString s = QString::fromUtf8(c.s);
        AppendWithSep(Semi, s, QString::fromUtf8(c.add));
        EXPECT_EQ(s, QString::fromUtf8(c.result)) << c.s << " + " << c.add;
    }

    // The separator left by an empty text is reused: no empty token arises.
    QString s;
    for (const char *add : {"a", "", "b"})
        AppendWithSep(Semi, s, QString::fromLatin1(add));
    EXPECT_EQ(s, QStringLiteral("a;b"));
    QString t;
    for (const char *add : {"", "b"})
        AppendWithSep(Semi, t, QString::fromLatin1(add));
    EXPECT_EQ(t, QStringLiteral("b"));
}

TEST(UtilsTokens, SetTokenReplacesOrExtends)
{
    // A number past the end adds separators before X, as "" with 4 gives ";;;X" and "a" with 4
    // gives "a;;X"; a number of zero or below puts nothing in, yet "a;b;" still comes back without
    // its trailing separator.
    const struct { const char *s; int index; const char *result; } cases[] = {
        {"a;b;c", 2, "a;X;c"}, {"a;b;c", 1, "X;b;c"}, {"a;b;c", 3, "a;b;X"},
        {"a;b;", 1, "X;b"},     // the trailing separator is lost
        {";b", 1, "X;b"}, {"a;;b", 2, "a;X;b"},
        {"", 1, "X"}, {"", 2, ";X"}, {"", 4, ";;;X"},
        {"a", 2, "a;X"}, {"a", 3, "a;X"}, {"a", 4, "a;;X"}, {"a;", 2, "a;;X"},
        {"a;b;", 0, "a;b"}, {"a;b", -1, "a;b"}, {"", 0, ""},
    };
    for (const auto &c : cases) {
        QString s = QString::fromLatin1(c.s);
        SetToken(Semi, s, QStringLiteral("X"), c.index);
        EXPECT_EQ(s, QString::fromLatin1(c.result)) << c.s << " index " << c.index;
    }
}

TEST(UtilsTokens, DeleteTokenTakesOneSeparatorWithIt)
{
    // Deleting removes the token and one neighbouring separator, so "a;;b" without token 2 becomes
    // "a;b"; a number outside 1 to CountTokens leaves the string as it is, and "a;" has only token
    // 1.
    const struct { const char *s; int index; const char *result; } cases[] = {
        {"a;b;c", 1, "b;c"}, {"a;b;c", 2, "a;c"}, {"a;b;c", 3, "a;b"},
        {"a", 1, ""}, {"a;", 1, ""}, {";a", 1, "a"}, {";a", 2, ""},
        {"a;;b", 2, "a;b"}, {"a;b;", 2, "a;"},
        {"a;b", 0, "a;b"}, {"a;b", 3, "a;b"}, {"a;", 2, "a;"}, {"", 1, ""},
    };
    for (const auto &c : cases) {
        QString s = QString::fromLatin1(c.s);
        DeleteToken(Semi, s, c.index);
        EXPECT_EQ(s, QString::fromLatin1(c.result)) << c.s << " index " << c.index;
    }
}

TEST(UtilsTokens, FindSplitAndJoin)
{
    // FindToken gives the one-based number of the first equal token, compared case-sensitively, or
    // -1; an empty value finds an empty token only where one is counted, so "a;" and "" give -1
    // but ";a" gives 1.
    const struct { const char *s; const char *value; int index; } finds[] = {
        {"a;b;b", "b", 2}, {"a;b", "c", -1}, {"a;b", "B", -1}, {"a;;b", "", 2},
        {"a;", "", -1}, {"", "", -1}, {";a", "", 1},
    };
    for (const auto &c : finds)
        EXPECT_EQ(FindToken(Semi, QString::fromLatin1(c.s), QString::fromLatin1(c.value)), c.index)
            << c.s << " / " << c.value;

    // SplitToList appends to the list it is given instead of replacing it, so "x" stays first and
    // the four tokens of ";a;;b;" follow it.
    QStringList list{QStringLiteral("x")};
    SplitToList(Semi, QStringLiteral(";a;;b;"), list);
    EXPECT_EQ(list, (QStringList{"x", "", "a", "", "b"}));
    // An empty string has no tokens, so nothing is appended and the size stays 5.
    SplitToList(Semi, QString(), list);
    EXPECT_EQ(list.size(), 5);

    EXPECT_EQ(JoinStrings(QStringList{"a", "", "b"}, Semi), QStringLiteral("a;;b"));
    EXPECT_EQ(JoinStrings(QStringList{}, Semi), QString());
}

TEST(UtilsText, PadLeftCountsUtf8Bytes)
{
    // Width counts UTF-8 bytes, not characters: "ü" takes two bytes, so width 3 adds one '0', and
    // "€" takes three, so it gets none; text already at or over the width is returned unchanged.
    const struct { const char *s; char ch; int width; const char *result; } cases[] = {
        {"7", '0', 3, "007"}, {"abcd", '0', 3, "abcd"}, {"abc", '0', 3, "abc"},
        {"", ' ', 2, "  "}, {"ü", '0', 3, "0ü"}, {"€", '0', 3, "€"}, {"5", '0', 0, "5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadLeft(QString::fromUtf8(c.s), QLatin1Char(c.ch), c.width), QString::fromUtf8(c.result))
            << c.s << " width " << c.width;
}

TEST(UtilsText, ZeroPad2PutsZeroInFrontBelowTen)
{
    // Any value below ten gets one '0' in front, negatives included, so -12 becomes "0-12".
    const struct { int value; const char *result; } cases[] = {
        {7, "07"}, {0, "00"}, {9, "09"}, {10, "10"}, {123, "123"}, {-3, "0-3"}, {-12, "0-12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZeroPad2(c.value), QString::fromLatin1(c.result)) << c.value;
}

TEST(UtilsText, ReplaceAllAndReplaceText)
{
    // ReplaceText searches left to right and continues after each inserted text, so "aaa" with
    // "aa" yields "ba" and a replacement containing the search text is not replaced again; without
    // rfReplaceAll only the first match changes, and rfIgnoreCase also folds "Ä" to "ä".
    const struct { const char *s; const char *old; const char *now; int flags; const char *result; } cases[] = {
        {"aaa", "aa", "b", rfReplaceAll, "ba"},       // left to right, no overlap
        {"abab", "ab", "abab", rfReplaceAll, "abababab"}, // replaced text not searched again
        {"abc", "", "x", rfReplaceAll, "abc"},         // empty Old: unchanged
        {"abc", "", "x", rfReplaceAll | rfIgnoreCase, "abc"},
        {"Aa", "a", "b", rfReplaceAll, "Ab"},          // case-sensitive
        {"Aa", "a", "b", rfReplaceAll | rfIgnoreCase, "bb"},
        {"a.a.a", ".", ",", 0, "a,a.a"},               // only the first
        {"ÄRGER ärger", "ärger", "x", rfIgnoreCase, "x ärger"},
        {"", "a", "b", rfReplaceAll, ""},
    };
    for (const auto &c : cases) {
        const QString s = QString::fromUtf8(c.s);
        const QString old = QString::fromUtf8(c.old);
        const QString now = QString::fromUtf8(c.now);
        EXPECT_EQ(ReplaceText(s, old, now, c.flags), QString::fromUtf8(c.result)) << c.s;
        // ReplaceAll takes no flags and matches the case-sensitive rfReplaceAll results, so it is
        // compared only on those rows.
        if (c.flags == rfReplaceAll) {
            EXPECT_EQ(ReplaceAll(s, old, now), QString::fromUtf8(c.result)) << c.s;
        }
    }
}

TEST(UtilsText, IncludeTrailingSlash)
{
    // An empty path stays empty instead of becoming "/"; a path already ending in '/' is returned
    // as it is.
    EXPECT_EQ(IncludeTrailingSlash(QString()), QString());
    EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/x")), QStringLiteral("/x/"));
    EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/x/")), QStringLiteral("/x/"));
    EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(UtilsText, KeyValueEntries)
{
    const QChar end(';');
    const QChar eq('=');
    // SetKeyValue changes the value at the first place where the key followed by the equals sign
    // appears, even inside a longer key such as "ab=", and leaves the string unchanged when the
    // key is absent instead of appending it.
    const struct { const char *s; const char *key; const char *value; const char *result; } sets[] = {
        {"a=1;b=2;c=3", "b", "9", "a=1;b=9;c=3"},
        {"a=1;b=2", "b", "", "a=1;b="},
        {"a=1;b=2", "x", "9", "a=1;b=2"},
        {"a=1", "a", "22", "a=22"},
        {"ab=1;b=2", "b", "9", "ab=9;b=2"}, // the first occurrence anywhere
    };
    for (const auto &c : sets) {
        QString s = QString::fromLatin1(c.s);
        SetKeyValue(QString::fromLatin1(c.key), QString::fromLatin1(c.value), s, end, eq);
        EXPECT_EQ(s, QString::fromLatin1(c.result)) << c.s;
    }

    // GetKeyValue reads from the key up to the next end separator, so an '=' inside the value is
    // kept; with the flag set to true the key and '=' come back too, and a missing key gives an
    // empty string.
    const QString s = QStringLiteral("a=1;b=x=y;c=3");
    EXPECT_EQ(GetKeyValue(QStringLiteral("b"), s, false, end, eq), QStringLiteral("x=y"));
    EXPECT_EQ(GetKeyValue(QStringLiteral("b"), s, true, end, eq), QStringLiteral("b=x=y"));
    EXPECT_EQ(GetKeyValue(QStringLiteral("c"), s, false, end, eq), QStringLiteral("3"));
    EXPECT_EQ(GetKeyValue(QStringLiteral("d"), s, true, end, eq), QString());
}

TEST(UtilsText, NameValueLinesIgnoreAsciiCaseOfTheName)
{
    QStringList list{"Farbe=rot", "keinname", "Größe=1", "farbe=blau"};
    // The first matching line wins, so "farbe=blau" further down is never reached.
    EXPECT_EQ(GetNameValue(list, QStringLiteral("FARBE"), QStringLiteral("-")), QStringLiteral("rot"));
    EXPECT_EQ(GetNameValue(list, QStringLiteral("Größe"), QStringLiteral("-")), QStringLiteral("1"));
    // Only A to Z fold: Ö and ö are different letters.
    EXPECT_EQ(GetNameValue(list, QStringLiteral("größe"), QStringLiteral("-")), QStringLiteral("1"));
    EXPECT_EQ(GetNameValue(list, QStringLiteral("GRÖßE"), QStringLiteral("-")), QStringLiteral("-"));
    // A line without '=' carries no name, so even its own text finds nothing and the default comes
    // back.
    EXPECT_EQ(GetNameValue(list, QStringLiteral("keinname"), QStringLiteral("-")), QStringLiteral("-"));

    // SetNameValue rewrites the first matching line with the name as passed, so "Farbe=rot"
    // becomes "FARBE=grün"; an unknown name is appended as a new line, and an '=' in the value
    // stays part of it.
    SetNameValue(list, QStringLiteral("FARBE"), QStringLiteral("grün"));
    SetNameValue(list, QStringLiteral("Neu"), QStringLiteral("a=b"));
    EXPECT_EQ(list, (QStringList{"FARBE=grün", "keinname", "Größe=1", "farbe=blau", "Neu=a=b"}));
    EXPECT_EQ(GetNameValue(list, QStringLiteral("neu"), QString()), QStringLiteral("a=b"));
}

TEST(UtilsText, FindWholeWordGivesUtf8BytePositions)
{
    // The result is the one-based UTF-8 byte offset of the first match, compared without case, or
    // 0; the match counts only when the bytes on both sides are not word bytes. In "äbc bar" the
    // two bytes of 'ä' put "bar" at 6.
    const struct { const char *word; const char *text; int pos; } cases[] = {
        {"bar", "Foo Bar baz", 5},
        {"BAR", "foo bar", 5},
        {"bar", "bar", 1},
        {"bar", "foo-bar.", 5},
        {"bar", "äbc bar", 6},         // 'ä' is two bytes
        {"über", "Das Über-Ich", 5},
        {"bar", "foobar bar", 0},      // only the first occurrence is examined
        {"bar", "bars", 0},
        {"bar", "bar1", 0},
        {"test", "äTest", 0},          // the bytes of 'ä' are word bytes
        {"test", "€test", 0},          // and so is the last byte of '€' (that of 'ì')
        {"test", "«test", 3},          // '«' has no word byte
        {"", "abc", 0},
        {"x", "", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindWholeWord(QString::fromUtf8(c.word), QString::fromUtf8(c.text)), c.pos)
            << c.word << " in " << c.text;
}

TEST(UtilsText, SplitLinesEndsLinesAtCrLfAndCrLf)
{
    // LF, CR and CR followed by LF each end one line, and a final break adds no empty line; "\n\r"
    // is two breaks because CR before LF is not a pair. Other control characters stay inside the
    // line.
    const struct { const char *text; QStringList lines; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\n", {""}},
        {"\n\r", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\x01" "b\x08" "c\n", {"a\x01" "b\x08" "c"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.text)), c.lines) << QByteArray(c.text).toHex().constData();
}

} // namespace
