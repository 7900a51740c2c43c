#include "app/UtilsDisplay.h"

#include "data/Errors.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

QFontMetrics metrics()
{
    return QFontMetrics(QFont(QStringLiteral("DejaVu Sans"), 10));
}

} // namespace

TEST(Ellipsize, FitsOrShortensToTheWidth)
{
    const QFontMetrics fm = metrics();
    const QString text = QStringLiteral("Büromaterial und Porto");
    const int w = fm.horizontalAdvance(text);

    // Exactly Width - 6 wide: unchanged; one pixel less room: shortened.
    EXPECT_EQ(Ellipsize(w + 6, fm, text), text);
    const QString shortened = Ellipsize(w + 5, fm, text);
    EXPECT_TRUE(shortened.endsWith("...")) << shortened.toStdString();
    EXPECT_TRUE(text.startsWith(shortened.chopped(3)));

    // The shortest prefix whose width with "..." reaches Width - 8, at
    // every width too narrow for the text.
    for (int width = 12; width <= w + 5; ++width) {
        const QString result = Ellipsize(width, fm, text);
        const QString prefix = result.chopped(3);
        ASSERT_TRUE(text.startsWith(prefix)) << width;
        EXPECT_GE(fm.horizontalAdvance(result), width - 8) << width;
        if (!prefix.isEmpty()) {
            EXPECT_LT(fm.horizontalAdvance(prefix.chopped(1) + "..."), width - 8) << width;
        }
    }
}

// Only as much of a text is measured as the cell can show. A booking text
// of megabytes once froze the window for seconds on every repaint, and one
// of characters without width for hours, measuring the whole prefix again
// for every character.
TEST(Ellipsize, LongTextsGiveThePrefixTheCellShows)
{
    const QFontMetrics fm = metrics();
    const QString words = QStringLiteral("Büromaterial und Porto für das erste Quartal");
    for (const int width : {40, 150}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(Ellipsize(width, fm, words + QString(10000000, QLatin1Char('x'))),
                  Ellipsize(width, fm, words + QString(400, QLatin1Char('x'))));
        const QString noWidth(100000, QChar(0x200B)); // zero width space
        const QString wide(20, QLatin1Char('W'));
        ASSERT_EQ(fm.horizontalAdvance(noWidth), 0);
        EXPECT_EQ(Ellipsize(width, fm, noWidth + wide), noWidth + Ellipsize(width, fm, wide));
        EXPECT_EQ(Ellipsize(width, fm, noWidth + QLatin1Char('W')), noWidth + QLatin1Char('W'));
    }
}

TEST(Ellipsize, EdgeCases)
{
    const QFontMetrics fm = metrics();
    const int dots = fm.horizontalAdvance(QStringLiteral("..."));

    // "..." alone fills the room: every text too wide becomes "...".
    EXPECT_EQ(Ellipsize(dots + 8, fm, QStringLiteral("Kategorie")), "...");
    EXPECT_EQ(Ellipsize(dots, fm, QStringLiteral("W")), "...");
    // An empty text in a cell narrower than 6 pixels.
    EXPECT_EQ(Ellipsize(5, fm, QString()), "...");
    EXPECT_EQ(Ellipsize(6, fm, QString()), "");

    // A character is never cut: neither the umlaut nor a character outside
    // the basic plane (two UTF-16 units).
    for (const QString &text : {QStringLiteral("üüüüüüüüüü"), QStringLiteral("\U0001D11E\U0001D11E\U0001D11E\U0001D11E")}) {
        for (int width = 0; width < fm.horizontalAdvance(text); ++width) {
            const QString result = Ellipsize(width, fm, text);
            const QString prefix = result.endsWith("...") ? result.chopped(3) : result;
            EXPECT_TRUE(text.startsWith(prefix));
            EXPECT_TRUE(prefix.isEmpty() || !prefix.back().isHighSurrogate()) << width;
        }
    }
}

TEST(ScaleToFit, KeepsTheProportions)
{
    struct Case
    {
        int boxW, boxH, w, h, fitW, fitH;
    };
    const Case cases[] = {
        {100, 100, 200, 100, 100, 50},
        {100, 100, 50, 25, 100, 50},
        {4, 4, 8, 5, 4, 2},     // 2.5 goes to the even 2
        {4, 4, 5, 8, 2, 4},
        {10, 10, 14, 10, 10, 7}, // 7.14...
        {6, 6, 4, 3, 6, 4},      // 4.5 goes to the even 4
    };
    for (const Case &c : cases) {
        int w = c.w, h = c.h;
        ScaleToFit(c.boxW, c.boxH, w, h);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
        double fw = c.w, fh = c.h;
        ScaleToFit(c.boxW, c.boxH, fw, fh);
        EXPECT_EQ(fw, c.fitW);
        EXPECT_EQ(fh, c.fitH);
    }

    int w = 10, h = 10;
    EXPECT_THROW(ScaleToFit(0, 10, w, h), ConvertError);
    w = 0;
    h = 0;
    EXPECT_THROW(ScaleToFit(10, 10, w, h), ConvertError);
}

TEST(FormatFileSize, UnitsAndRounding)
{
    struct Case
    {
        qint64 size;
        const char *text;
    };
    const Case cases[] = {
        {0, "0,00 kb"},
        {1, "0,01 kb"},
        {512, "0,50 kb"},
        {1023, "1,00 kb"},
        {1024, "1 kb"},
        {1536, "2 kb"},
        {2560, "2 kb"},
        {1024 * 1024, "1024 kb"},
        {1024 * 1024 + 1, "1,00 MB"},
        {qint64(1024) * 1024 * 1024, "1024,00 MB"},
        {qint64(1024) * 1024 * 1024 * 3 / 2, "1,50 GB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFileSize(c.size), QString::fromLatin1(c.text)) << c.size;
}
