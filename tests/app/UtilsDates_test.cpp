#include "app/Utils.h"

#include "data/Errors.h"

#include <gtest/gtest.h>

namespace {

int currentYear()
{
    return QDate::currentDate().year();
}

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The year of C .. C + 99 (C = current year - 50) that ends in Yy.
int inWindow(int Yy)
{
    const int c = currentYear() - 50;
    for (int year = c; year <= c + 99; ++year)
        if (year % 100 == Yy)
            return year;
    return 0;
}

TEST(UtilsDates, ValidTextsAndTheirDates)
{
    const QDate today = QDate::currentDate();
    const int y = today.year();
    const struct { const char *text; QDate date; } cases[] = {
        {"31.12.2010", QDate(2010, 12, 31)},
        {"1.2.2010", QDate(2010, 2, 1)},
        {"01.02.2010", QDate(2010, 2, 1)},
        {"5.3", QDate(y, 3, 5)},
        {"05.03.", QDate(y, 3, 5)},
        {"5", QDate(y, today.month(), 5)},
        {"5.", QDate(y, today.month(), 5)},
        {"29.02.2012", QDate(2012, 2, 29)},
        {"29.02.2000", QDate(2000, 2, 29)},
        {"01.01.0099", QDate(99, 1, 1)},    // four digits: the year as written
        {"1.1.099", QDate(99, 1, 1)},       // three digits: as written too
        {"1.1.20101", QDate(2010, 1, 1)},   // only the first four digits count
        {"1.2.3.", QDate(inWindow(3), 2, 1)},
        {"1.2.03", QDate(inWindow(3), 2, 1)},
        // Blanks are skipped wherever they stand.
        {" 1 . 2 . 2010", QDate(2010, 2, 1)},
        {"1 2.0 3.2 010", QDate(2010, 3, 12)},
        // A number is also ended by the end of the text when blanks follow.
        {"5.3 ", QDate(y, 3, 5)},
        {"31.12.2010 ", QDate(2010, 12, 31)},
        {"31.12.2010   ", QDate(2010, 12, 31)},
        {"7 ", QDate(y, today.month(), 7)},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(IsValidDate(text(c.text))) << c.text;
        QDate date;
        EXPECT_TRUE(TryStrToDate(text(c.text), date)) << c.text;
        EXPECT_EQ(date, c.date) << c.text;
        EXPECT_EQ(StrToDate(text(c.text)), c.date) << c.text;
    }
}

TEST(UtilsDates, LeapDayOfTheCurrentYear)
{
    const int y = currentYear();
    EXPECT_EQ(IsValidDate(QStringLiteral("29.2")), QDate::isLeapYear(y));
}

TEST(UtilsDates, TextsThatAreNoDate)
{
    const char *const cases[] = {
        "", " ", "   ", ".", "..", ".5.2010", "12..2010", "1.2.3.4", "1.2.3.4 ",
        "12/05/2010", "1-2-2010", "1,2,2010", "31.02.2010", "29.02.2011", "29.02.1900",
        "31.04.2010", "32.1.2010", "0.1.2010", "1.0.2010", "1.13.2010", "1.1.0000",
        "1.2.2010x", "x1.2.2010", "1.ü.2010", "\t1.2.2010", "1.2.2010\n", "1.2.2010..",
        "١.٢.٢٠١٠",
    };
    for (const char *c : cases) {
        EXPECT_FALSE(IsValidDate(text(c))) << c;
        QDate date(2000, 1, 1);
        EXPECT_FALSE(TryStrToDate(text(c), date)) << c;
        EXPECT_EQ(date, QDate(2000, 1, 1)) << c;
        EXPECT_THROW(StrToDate(text(c)), ConvertError) << c;
    }
    try {
        StrToDate(QStringLiteral("31.02.2010"));
        FAIL();
    } catch (const ConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("„31.02.2010“ ist kein gültiges Datum."));
    }
}

TEST(UtilsDates, TwoDigitYearsLieInTheHundredYearsFromFiftyYearsAgo)
{
    // C = current year - 50: a year written with one or two digits goes to
    // the one of C .. C + 99 that ends in those digits.
    const int c = currentYear() - 50;
    const struct { int yy; int year; } cases[] = {
        {c % 100, c},               // the pivot itself stays
        {(c + 1) % 100, c + 1},
        {(c + 99) % 100, c + 99},   // just below the pivot: a hundred years on
        {(c + 50) % 100, c + 50},   // the current year
        {0, inWindow(0)},
        {99, inWindow(99)},
    };
    for (const auto &tc : cases) {
        const QString two = QStringLiteral("1.1.%1").arg(tc.yy, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(StrToDate(two), QDate(tc.year, 1, 1)) << two.toStdString();
        const QString one = QStringLiteral("1.1.%1").arg(tc.yy);
        EXPECT_EQ(StrToDate(one), QDate(tc.year, 1, 1)) << one.toStdString();
        // Written with four digits the same number is the year as it stands;
        // there is no year 0.
        const QString four = QStringLiteral("1.1.%1").arg(tc.yy, 4, 10, QLatin1Char('0'));
        if (tc.yy > 0) {
            EXPECT_EQ(StrToDate(four), QDate(tc.yy, 1, 1)) << four.toStdString();
        } else {
            EXPECT_FALSE(IsValidDate(four));
        }
    }
}

TEST(UtilsDates, FormatsOfADate)
{
    const struct { QDate date; const char *dmy; const char *monthYear; const char *year; } cases[] = {
        {QDate(2011, 3, 6), "06.03.2011", "Mar 2011", "2011"},
        {QDate(2010, 12, 31), "31.12.2010", "Dec 2010", "2010"},
        {QDate(99, 1, 1), "01.01.0099", "Jan 0099", "0099"},
        {QDate(), "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DateToStr(c.date), text(c.dmy)) << c.dmy;
        EXPECT_EQ(FormatMonthYear(c.date), text(c.monthYear)) << c.dmy;
        EXPECT_EQ(FormatYear(c.date), text(c.year)) << c.dmy;
    }
    const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatMonthYear(QDate(2011, m, 15)), text(months[m - 1]) + QStringLiteral(" 2011"));
}

TEST(UtilsDates, DateToStrReadsBack)
{
    for (const QDate date : {QDate(2011, 1, 3), QDate(1999, 12, 31), QDate(2000, 2, 29),
                             QDate(99, 1, 1), QDate(1, 1, 1), QDate(9999, 12, 31)})
        EXPECT_EQ(StrToDate(DateToStr(date)), date) << DateToStr(date).toStdString();
}

} // namespace
