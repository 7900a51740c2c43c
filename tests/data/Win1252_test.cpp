#include "data/Win1252.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const unsigned char UndefinedBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool isUndefined(int byte)
{
    for (const unsigned char b : UndefinedBytes)
        if (b == byte)
            return true;
    return false;
}

TEST(Win1252, CharactersAndTheirBytes)
{
    const struct { const char *utf8; unsigned char byte; } cases[] = {
        {"ü", 0xFC}, {"€", 0x80}, {"§", 0xA7}, {"Ä", 0xC4}, {"ß", 0xDF}, {"é", 0xE9},
        {"„", 0x84}, {"“", 0x93}, {"”", 0x94}, {"–", 0x96}, {"…", 0x85}, {"Ÿ", 0x9F},
        {"Š", 0x8A}, {"ž", 0x9E}, {"\u00A0", 0xA0}, {"ÿ", 0xFF},
        {"\x01", 0x01}, {"\x08", 0x08}, {"A", 0x41}, {"\x7F", 0x7F},
    };
    for (const auto &c : cases) {
        const QString ch = QString::fromUtf8(c.utf8);
        EXPECT_EQ(Utf8ToWin1252(ch), QByteArray(1, char(c.byte))) << c.utf8;
        EXPECT_EQ(Win1252ToUtf8(QByteArray(1, char(c.byte))), ch) << c.utf8;
    }
    EXPECT_EQ(Win1252ToUtf8(QByteArray(1, '\0')), QString(QChar(0)));
}

TEST(Win1252, CharactersItCannotHoldAreDropped)
{
    const struct { QString text; QByteArray bytes; } cases[] = {
        {QStringLiteral("α"), QByteArray()},
        {QStringLiteral("Straße α-Test"), QByteArray("Stra\xDF" "e -Test")},
        {QStringLiteral("a😀b"), QByteArray("ab")},          // outside the BMP: both halves
        {QString(QChar(0xD83D)) + QLatin1Char('x'), QByteArray("x")}, // a lone high surrogate
        {QLatin1Char('x') + QString(QChar(0xDE00)), QByteArray("x")}, // a lone low surrogate
        {QString(QChar(0x81)) + QString(QChar(0x9D)), QByteArray()},  // C1 controls
        {QStringLiteral("Ω≠∞"), QByteArray()},
        {QString(), QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utf8ToWin1252(c.text), c.bytes) << c.text.toStdString();
}

// What the code page cannot hold, each character once in the order it
// first occurs, as the message that refuses the text names it: quoted, or
// by its code where it shows nothing of its own.
TEST(Win1252, CharactersItCannotHoldAreNamed)
{
    const struct
    {
        QString text;
        QStringList characters;
        const char *shown; // as the message lists them
    } cases[] = {
        {QStringLiteral("Łódź Kurier"), {"Ł", "ź"}, "„Ł“, „ź“"},
        {QStringLiteral("a → b → c"), {"→"}, "„→“"},
        {QStringLiteral("😀 Kaffee 😀"), {"😀"}, "„😀“"},     // one character of two halves
        {QStringLiteral("Cafe\u0301"), {"\u0301"}, "U+0301"},  // a combining accent
        {QStringLiteral("Null\u200Bbreite"), {"\u200B"}, "U+200B"},
        {QStringLiteral("a\u2003b"), {"\u2003"}, "U+2003"},   // a wide blank
        {QString(QChar(0x85)), {QString(QChar(0x85))}, "U+0085"}, // a C1 control
        {QLatin1Char('x') + QString(QChar(0xDE00)), {QString(QChar(0xDE00))}, "U+DE00"},
        {QStringLiteral("Œuvre für 5 € – „gut“ … ÿ"), {}, nullptr},
        {QString(QChar(1)) + QChar(8) + QChar(0x7F), {}, nullptr}, // they have their bytes
        {QString(), {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(UnstorableCharacters(c.text), c.characters);
        const QString message = UnstorableTextMessage(QStringLiteral("Das Feld „Text“"), c.text,
                                                      QStringLiteral("die Datendatei"));
        if (!c.shown) {
            EXPECT_TRUE(message.isEmpty());
            continue;
        }
        EXPECT_EQ(message, QStringLiteral("Das Feld „Text“ enthält Zeichen, die die Datendatei nicht speichern "
                                          "kann: %1.\n\nSie nimmt nur Zeichen des westeuropäischen "
                                          "Zeichensatzes (Windows-1252) auf. Bitte ersetzen oder entfernen Sie "
                                          "diese Zeichen.")
                               .arg(QString::fromUtf8(c.shown)));
        // What the message names is exactly what a save would drop.
        QString kept = c.text;
        for (const QString &character : c.characters)
            kept.remove(character);
        EXPECT_EQ(Win1252ToUtf8(Utf8ToWin1252(c.text)), kept);
    }
}

TEST(Win1252, UndefinedBytesAreDropped)
{
    for (const unsigned char b : UndefinedBytes)
        EXPECT_EQ(Win1252ToUtf8(QByteArray(1, char(b))), QString()) << int(b);
    EXPECT_EQ(Win1252ToUtf8(QByteArray("a\x81" "b\x8D\x8F\x90\x9D" "c")), QStringLiteral("abc"));
    EXPECT_EQ(Win1252ToUtf8(QByteArray()), QString());
}

TEST(Win1252, AllDefinedBytesRoundTrip)
{
    QByteArray defined;
    for (int b = 0; b < 256; ++b)
        if (!isUndefined(b))
            defined.append(char(b));
    ASSERT_EQ(defined.size(), 251);

    const QString text = Win1252ToUtf8(defined);
    ASSERT_EQ(text.size(), 251); // one character per byte, all in the BMP
    EXPECT_EQ(Utf8ToWin1252(text), defined);
    QSet<QChar> distinct(text.cbegin(), text.cend());
    EXPECT_EQ(distinct.size(), 251);
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(text[b].unicode(), b);
}

} // namespace
