#include "app/Utils.h"

#include "data/Errors.h"

#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct FloatCase
{
    const char *text;
    long double value;
};

const FloatCase AcceptedFloats[] = {
    {"19,99", 19.99L}, {"-3", -3.0L}, {" 12,5 ", 12.5L}, {"1,5E3", 1500.0L},
    {"1,5e-2", 0.015L}, {"+7", 7.0L}, {",5", 0.5L}, {"5,", 5.0L}, {"0", 0.0L},
    {"\t3\r\n", 3.0L}, {"-0,01", -0.01L}, {"2E+2", 200.0L}, {"007,50", 7.5L},
    {"1234567,89", 1234567.89L}, {"999999999999999,99", 999999999999999.99L},
    {"-999999999999999,99", -999999999999999.99L}, {"1E-400", 1e-400L},
};

const char *const RefusedFloats[] = {
    "", " ", "abc", "1.5", "1.234,5", "19,99 €", "€19,99", "1,2,3", ",", "-", "+",
    "E3", ",E3", "1,5E", "1,5E+", "1 000", "- 5", "12abc", "inf", "nan", "0x10",
    "1E5000", "١٢", "１２",
    // Finite for long double, but beyond what the arithmetic keeps to the
    // cent: 1e400 once became "-inf" in Bestand.
    "1e400", "-1E400", "1E15", "-1000000000000000", "1000000000000000,00", "1e4932",
};

struct IntCase
{
    const char *text;
    int value;
};

const IntCase AcceptedInts[] = {
    {"42", 42}, {"  -7", -7}, {"+3", 3}, {"\t5", 5}, {"007", 7}, {"0", 0},
    {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
};

const char *const RefusedInts[] = {
    "", " ", "4 ", "1,0", "1.0", "2147483648", "-2147483649", "abc", "-", "+-1",
    "--1", "0x1F", "$FF", "1E3", "١",
};

TEST(UtilsNumbers, StrToFloatReadsTheDecimalComma)
{
    for (const auto &c : AcceptedFloats) {
        EXPECT_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
        long double value = -1;
        EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(c.text), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(StrToFloatDef(QString::fromUtf8(c.text), -99), c.value) << c.text;
    }
}

TEST(UtilsNumbers, StrToFloatRefusesEverythingElse)
{
    for (const char *text : RefusedFloats) {
        const QString s = QString::fromUtf8(text);
        EXPECT_THROW(StrToFloat(s), ConvertError) << text;
        long double value = 42;
        EXPECT_FALSE(TryStrToFloat(s, value)) << text;
        EXPECT_EQ(value, 42.0L) << text;
        EXPECT_EQ(StrToFloatDef(s, -99), -99.0L) << text;
    }
    try {
        StrToFloat(QStringLiteral("1.5"));
        FAIL();
    } catch (const ConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("„1.5“ ist keine gültige Zahl."));
    }
}

// Dots that group the digits before the comma in threes go; a dot anywhere
// else leaves the text as it is, and the reader still refuses it.
TEST(UtilsNumbers, UngroupedAmount)
{
    const struct
    {
        const char *typed;
        const char *plain;
    } grouped[] = {
        {"1.499,00", "1499,00"}, {"12.345.678,90", "12345678,90"}, {"-1.000", "-1000"},
        {"+999.999,5", "+999999,5"}, {" 1.000,00 ", " 1000,00 "}, {"1.000,", "1000,"},
    };
    for (const auto &c : grouped) {
        EXPECT_EQ(UngroupedAmount(QString::fromUtf8(c.typed)), QString::fromUtf8(c.plain)) << c.typed;
        EXPECT_NO_THROW(StrToFloat(UngroupedAmount(QString::fromUtf8(c.typed)))) << c.typed;
    }
    const char *const unchanged[] = {
        "1499,00", "12,5", "", "1.5", "1.49", "1.4999", "1234.567", ".499", "1..499", "1.499.",
        "1,499.00", "1.499,0.0", "1.499E3", "1 .499", "- 1.499", "1.499,00 €", "a.bcd",
        // A first group is 1 to 3 digits without a leading zero: a decimal
        // point typed out of habit is no thousand times the amount.
        "0.499", "01.499,00", "-0.499", "00.499", "0.000", "012.345.678,90",
    };
    for (const char *text : unchanged) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(UngroupedAmount(s), s) << text;
        if (s.contains('.')) {
            EXPECT_THROW(StrToFloat(UngroupedAmount(s)), ConvertError) << text;
        }
    }
}

// A refused number says why: a text that is no number, or a number too
// large to be computed to the cent; a typed amount is named as typed.
TEST(UtilsNumbers, RefusedNumbersSayWhy)
{
    const QString tooLarge = QStringLiteral("„%1“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das "
                                            "Programm nicht mehr auf den Cent genau rechnen.");
    const QString noNumber = QStringLiteral("„%1“ ist keine gültige Zahl.");
    const struct
    {
        const char *text;
        bool typed; // read as typed (TypedAmount), else as stored (StrToFloat)
        const QString &message;
    } cases[] = {
        {"123456789012345678,99", false, tooLarge},
        {"1000000000000000,00", false, tooLarge},
        {"-1E15", false, tooLarge},
        {"1e400", false, tooLarge},
        {"1E5000", false, tooLarge}, // beyond long double itself
        {"1E-5000", false, noNumber}, // too small for it: no number, not too large
        {"12abc", false, noNumber},
        {"1.000.000.000.000.000,00", true, tooLarge},
        {"123456789012345678,99", true, tooLarge},
        {"0.499", true, noNumber},
        {"01.499,00", true, noNumber},
        {"1.49", true, noNumber},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        try {
            if (c.typed)
                TypedAmount(text);
            else
                StrToFloat(text);
            ADD_FAILURE() << c.text << " read";
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), c.message.arg(text)) << c.text;
        }
        long double value = 42;
        EXPECT_FALSE(c.typed ? TryTypedAmount(text, value) : TryStrToFloat(text, value)) << c.text;
        EXPECT_EQ(value, 42.0L) << c.text;
    }

    const FloatCase typedAmounts[] = {
        {"1.499", 1499.0L}, {"12.345.678,90", 12345678.90L}, {"0,5", 0.5L}, {"-1.000", -1000.0L},
        {"999.999.999.999.999,99", 999999999999999.99L}, {"12,345", 12.345L},
    };
    for (const auto &c : typedAmounts) {
        EXPECT_EQ(TypedAmount(QString::fromUtf8(c.text)), c.value) << c.text;
        long double value = 0;
        EXPECT_TRUE(TryTypedAmount(QString::fromUtf8(c.text), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(NumberLimitText(), QStringLiteral("1.000.000.000.000.000"));
}

TEST(UtilsNumbers, FormatsRefuseWhatIsNoFiniteNumber)
{
    const long double values[] = {std::numeric_limits<long double>::infinity(),
                                  -std::numeric_limits<long double>::infinity(),
                                  std::numeric_limits<long double>::quiet_NaN()};
    for (const long double value : values) {
        EXPECT_THROW(FormatFixed2(value), ConvertError);
        EXPECT_THROW(FloatToStrGeneral(value), ConvertError);
        EXPECT_THROW(FormatThousands2(value), ConvertError);
    }
}

TEST(UtilsNumbers, StrToIntReadsWholeNumbers)
{
    for (const auto &c : AcceptedInts) {
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
        int value = -1;
        EXPECT_TRUE(TryStrToInt(QString::fromUtf8(c.text), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(c.text), -99), c.value) << c.text;
    }
    for (const char *text : RefusedInts) {
        const QString s = QString::fromUtf8(text);
        EXPECT_THROW(StrToInt(s), ConvertError) << text;
        int value = 42;
        EXPECT_FALSE(TryStrToInt(s, value)) << text;
        EXPECT_EQ(value, 42) << text;
        EXPECT_EQ(StrToIntDef(s, -99), -99) << text;
    }
    EXPECT_EQ(StrToInt64Def(QStringLiteral("9000000000"), -1), Q_INT64_C(9000000000));
    EXPECT_EQ(StrToInt64Def(QStringLiteral(" -12"), -1), -12);
    EXPECT_EQ(StrToInt64Def(QStringLiteral("9223372036854775808"), -1), -1);
    EXPECT_EQ(StrToInt64Def(QStringLiteral("12,5"), -1), -1);

    // Whole numbers that only the range keeps from being ints.
    for (const char *text : {"2147483648", "-2147483649", " +99999999999999999999", "\t2147483648"})
        EXPECT_TRUE(IsIntegerOutOfRange(QString::fromLatin1(text))) << text;
    for (const char *text : {"2147483647", "-2147483648", "7", "", "abc", "1,0", "2147483648x", "1E10"})
        EXPECT_FALSE(IsIntegerOutOfRange(QString::fromLatin1(text))) << text;
}

TEST(UtilsNumbers, RoundCentsGoesToTheEvenCentOnTies)
{
    // 0.01L lies 2.0e-22 below 0.01. Read back as quotients by it:
    // - 0,125, 0,375 and 1,125 are exact binary values; their quotients
    //   round to exactly 12.5, 37.5 and 112.5, true ties.
    // - 19,999 is stored 8.5e-19 above; 1999.9 rounds up to 2000.
    // - 2,675 is stored 4.3e-20 below 2,675, yet the quotient rounds to
    //   exactly 267.5, so it goes to 268, where "%.2f" of the same value
    //   shows 2,67. 1,005 likewise gives 100.5 and goes down to 100.
    const struct { const char *text; const char *cents; } cases[] = {
        {"0,125", "0,12"}, {"0,375", "0,38"}, {"1,125", "1,12"}, {"-0,125", "-0,12"},
        {"19,999", "20,00"}, {"2,675", "2,68"}, {"1,005", "1,00"}, {"0,015", "0,02"},
        {"0", "0,00"}, {"119", "119,00"}, {"-3,999", "-4,00"}, {"1234567,891", "1234567,89"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed2(RoundCents(StrToFloat(QString::fromLatin1(c.text)))),
                  QString::fromLatin1(c.cents))
            << c.text;

    EXPECT_EQ(RoundCents(0.125L), 12 * 0.01L);
    EXPECT_EQ(FormatFixed2(StrToFloat(QStringLiteral("2,675"))), QStringLiteral("2,67"));
}

struct FormatCase
{
    long double value;
    const char *fixed2;
    const char *general;
    const char *thousands2;
};

const FormatCase Formats[] = {
    {0.0L, "0,00", "0", "0,00"},
    {19.0L, "19,00", "19", "19,00"},
    {12.5L, "12,50", "12,5", "12,50"},
    {0.3L, "0,30", "0,3", "0,30"},
    {100.0L, "100,00", "100", "100,00"},
    {19.99L, "19,99", "19,99", "19,99"},
    {-3.0L, "-3,00", "-3", "-3,00"},
    {1234.5L, "1234,50", "1234,5", "1.234,50"},
    {-1234567.0L, "-1234567,00", "-1234567", "-1.234.567,00"},
    {999.999L, "1000,00", "999,999", "1.000,00"},
    {123456.0L, "123456,00", "123456", "123.456,00"},
    {-0.001L, "-0,00", "-0,001", "-0,00"},
    {0.125L, "0,12", "0,125", "0,12"},
    {0.375L, "0,38", "0,375", "0,38"},
    {1e12L, "1000000000000,00", "1000000000000", "1.000.000.000.000,00"},
    {123456789012345.0L, "123456789012345,00", "123456789012345", "123.456.789.012.345,00"},
    {1.5e15L, "1500000000000000,00", "1,5E15", "1.500.000.000.000.000,00"},
    {1e15L, "1000000000000000,00", "1E15", "1.000.000.000.000.000,00"},
    {1e100L, nullptr, "1E100", nullptr},
    {1e-5L, "0,00", "1E-5", "0,00"},
    {-2.5e-7L, "-0,00", "-2,5E-7", "-0,00"},
    {0.0001L, "0,00", "0,0001", "0,00"},
    {1.23456789012345678L, "1,23", "1,23456789012346", "1,23"},
    {0.1L + 0.2L, "0,30", "0,3", "0,30"},
};

bool TryStrToFloatOf(const char *Text)
{
    long double value = 0;
    return TryStrToFloat(QString::fromLatin1(Text), value);
}

TEST(UtilsNumbers, FormatsUseTheDecimalComma)
{
    for (const auto &c : Formats) {
        if (c.fixed2) {
            EXPECT_EQ(FormatFixed2(c.value), QString::fromLatin1(c.fixed2)) << c.general;
        }
        EXPECT_EQ(FloatToStrGeneral(c.value), QString::fromLatin1(c.general)) << c.general;
        if (c.thousands2) {
            EXPECT_EQ(FormatThousands2(c.value), QString::fromLatin1(c.thousands2)) << c.general;
        }
    }
}

TEST(UtilsNumbers, FormattedAmountsReadBack)
{
    // The exponent forms too: every text the program writes of a number it
    // can hold it can read; one at or beyond the limit no reader takes.
    for (const auto &c : Formats) {
        const bool held = c.value > -NumberLimit && c.value < NumberLimit;
        EXPECT_EQ(TryStrToFloatOf(c.general), held) << c.general;
        if (c.fixed2) {
            EXPECT_EQ(TryStrToFloatOf(c.fixed2), held) << c.fixed2;
        }
    }
    // The largest value still formats in full.
    const QString huge = FormatFixed2(std::numeric_limits<long double>::max());
    EXPECT_GT(huge.size(), 4900);
    EXPECT_TRUE(huge.endsWith(QStringLiteral(",00")));
}

// RoundGeneral is the general form's text read back, without the text.
TEST(UtilsNumbers, RoundGeneralIsTheGeneralFormReadBack)
{
    // Values at or beyond the number limit have a text but none that reads
    // back; every other one does.
    for (const auto &c : Formats) {
        if (std::fabs(c.value) < NumberLimit) {
            EXPECT_EQ(RoundGeneral(c.value), StrToFloat(FloatToStrGeneral(c.value))) << c.general;
        }
    }
    // A sum that is off by a rounding error of the binary form comes back as
    // the decimal it stands for, so adding its negation gives exactly 0.
    const long double sum = StrToFloat(QStringLiteral("0,01")) + StrToFloat(QStringLiteral("0,04"));
    const long double back = StrToFloat(QStringLiteral("0,05"));
    EXPECT_NE(sum - back, 0.0L);
    EXPECT_EQ(RoundGeneral(sum) - back, 0.0L);
    EXPECT_EQ(RoundGeneral(std::numeric_limits<long double>::infinity()),
              std::numeric_limits<long double>::infinity());

    // Running sums of amounts, as an item of the evaluation adds them, near
    // and far from whole cents, small and large: the quick way for sums of
    // cents gives what the text gives.
    QRandomGenerator random(7);
    // The largest scale keeps the sums below the number limit.
    const long double scales[] = {1.0L, 0.001L, 1e-7L, 1e7L, 1e8L};
    for (const long double scale : scales) {
        long double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const long double amount = (qint64(random.bounded(2000001)) - 1000000) / 100.0L * scale;
            const long double next = sum + amount;
            EXPECT_EQ(RoundGeneral(next), StrToFloat(FloatToStrGeneral(next))) << FloatToStrGeneral(next).toStdString();
            sum = RoundGeneral(next);
        }
    }
    for (const long double value : {0.005L, -0.015L, 9999999999999.995L, 1e13L, 123456789012.345L,
                                    3.38813178901720e-21L, -0.0L, 0.0L})
        EXPECT_EQ(RoundGeneral(value), StrToFloat(FloatToStrGeneral(value))) << FloatToStrGeneral(value).toStdString();
}

// Amounts of up to 19 digits without exponent read as the general reader
// reads them: the nearest long double.
TEST(UtilsNumbers, AmountsReadAsTheGeneralReader)
{
    QRandomGenerator random(11);
    for (int i = 0; i < 20000; ++i) {
        const int width = 1 + int(random.bounded(20));
        std::string digits;
        for (int d = 0; d < width; ++d)
            digits.push_back(char('0' + random.bounded(10)));
        const size_t comma = size_t(random.bounded(width + 1));
        std::string text = digits.substr(0, comma) + (comma < digits.size() ? "," + digits.substr(comma) : "");
        if (text.front() == ',')
            text.insert(0, "0");
        if (random.bounded(2))
            text.insert(0, "-");
        std::string dotted = text;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        long double expected = 0;
        std::from_chars(dotted.data(), dotted.data() + dotted.size(), expected);
        if (!(std::fabs(expected) < NumberLimit)) {
            EXPECT_THROW(StrToFloat(QString::fromStdString(text)), ConvertError) << text;
            continue;
        }
        const long double read = StrToFloat(QString::fromStdString(text));
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

// Every conversion above, under the process locale and Qt's default locale
// that a German desktop would set.
void expectLocaleIndependent()
{
    for (const auto &c : AcceptedFloats)
        EXPECT_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
    for (const char *text : RefusedFloats)
        EXPECT_THROW(StrToFloat(QString::fromUtf8(text)), ConvertError) << text;
    for (const auto &c : AcceptedInts)
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
    for (const auto &c : Formats) {
        if (c.fixed2) {
            EXPECT_EQ(FormatFixed2(c.value), QString::fromLatin1(c.fixed2)) << c.general;
        }
        EXPECT_EQ(FloatToStrGeneral(c.value), QString::fromLatin1(c.general)) << c.general;
        if (c.thousands2) {
            EXPECT_EQ(FormatThousands2(c.value), QString::fromLatin1(c.thousands2)) << c.general;
        }
    }
}

TEST(UtilsNumbers, ResultsDoNotDependOnTheLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt;
    // de_DE.UTF-8 has a comma decimal point and a '.' thousands separator;
    // it is tried where the machine has it. C and POSIX are always there.
    for (const char *name : {"C", "C.UTF-8", "POSIX", "", "de_DE.UTF-8", "de_DE", "en_US.UTF-8"}) {
        for (const QLocale::Language qtLanguage : {QLocale::C, QLocale::German, QLocale::English}) {
            if (!std::setlocale(LC_ALL, name))
                continue;
            if (std::string(name) == "C")
                std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma LC_NUMERIC, where there is one
            QLocale::setDefault(QLocale(qtLanguage));
            SCOPED_TRACE(std::string("locale '") + name + "', numeric '"
                         + std::setlocale(LC_NUMERIC, nullptr) + "', Qt "
                         + QLocale::languageToString(qtLanguage).toStdString());
            expectLocaleIndependent();
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(savedQt);
}

} // namespace
