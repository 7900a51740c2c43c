// The utility unit: numbers in the forced format (decimal comma, thousands
// separator '.'), independent of the process locale. std::from_chars and
// std::to_chars never look at LC_NUMERIC, unlike strtold and printf.

#include "app/Utils.h"

#include "data/Errors.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text as ASCII bytes; false when it holds any other character, which
// no number can contain.
bool toAscii(QStringView Text, std::string &Out)
{
    Out.clear();
    Out.reserve(size_t(Text.size()));
    for (const QChar ch : Text) {
        if (ch.unicode() >= 0x80)
            return false;
        Out.push_back(char(ch.unicode()));
    }
    return true;
}

// What a reader makes of a text.
enum class TRead {
    Number,   // a number below NumberLimit
    NoNumber, // a text that is no number
    TooLarge, // a number the arithmetic would not keep to the cent
};

// The usual amount, [sign] digits [',' digits] with blanks and control
// characters around it and at most 19 digits, read without the general
// reader below: the digits as one integer over a power of ten, both exact
// in long double, give in one correctly rounded division the nearest long
// double, as from_chars gives it. False for any other text, which the
// general reader then takes.
bool readAmount(QStringView Text, long double &Value)
{
    static const auto powers = [] {
        std::array<long double, 20> p{};
        p[0] = 1;
        for (size_t k = 1; k < p.size(); ++k)
            p[k] = p[k - 1] * 10;
        return p;
    }();
    const char16_t *p = Text.utf16();
    const char16_t *end = p + Text.size();
    while (p < end && *p <= u' ')
        ++p;
    while (end > p && end[-1] <= u' ')
        --end;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    quint64 digits = 0;
    int count = 0;
    int decimals = 0;
    for (; p < end && *p >= u'0' && *p <= u'9' && count < 20; ++p, ++count)
        digits = digits * 10 + quint64(*p - u'0');
    if (p < end && *p == u',') {
        for (++p; p < end && *p >= u'0' && *p <= u'9' && count < 20; ++p, ++count, ++decimals)
            digits = digits * 10 + quint64(*p - u'0');
    }
    if (count == 0 || count > 19 || p != end)
        return false;
    const long double value = static_cast<long double>(digits) / powers[size_t(decimals)];
    Value = negative ? -value : value;
    return true;
}

// The power of ten of a number's first significant digit, from the digits
// of its mantissa and its exponent; a mantissa of zeros only has none.
std::optional<long long> decimalMagnitude(std::string_view Number)
{
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    size_t i = 0;
    if (i < Number.size() && Number[i] == '-')
        ++i;
    for (; i < Number.size() && isDigit(Number[i]); ++i) {
        significant = significant || Number[i] != '0';
        if (significant)
            ++integerDigits;
    }
    if (i < Number.size() && Number[i] == '.') {
        for (++i; i < Number.size() && isDigit(Number[i]); ++i) {
            if (significant)
                continue;
            if (Number[i] != '0')
                significant = true;
            else
                ++leadingFractionZeros;
        }
    }
    if (!significant)
        return std::nullopt;
    long long exponent = 0;
    if (i < Number.size() && Number[i] == 'e') {
        ++i;
        const bool negative = i < Number.size() && Number[i] == '-';
        if (i < Number.size() && (Number[i] == '-' || Number[i] == '+'))
            ++i;
        for (; i < Number.size() && isDigit(Number[i]); ++i)
            exponent = std::min(exponent * 10 + (Number[i] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return (integerDigits > 0 ? integerDigits - 1 : -leadingFractionZeros - 1) + exponent;
}

// Reads [sign] digits [',' digits] [('E'|'e') [sign] digits] with blanks
// and control characters around it. At least one digit must stand before
// the exponent. '.' is the thousands separator and makes the text no number.
TRead parseFloat(QStringView Text, long double &Value)
{
    // The limit below holds for the quick reading too.
    if (long double quick = 0; readAmount(Text, quick)) {
        if (!(std::fabs(quick) < NumberLimit))
            return TRead::TooLarge;
        Value = quick;
        return TRead::Number;
    }
    std::string s;
    if (!toAscii(Text, s))
        return TRead::NoNumber;
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ')
        --end;

    std::string number; // the same number with a decimal point, for from_chars
    size_t i = begin;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            number.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    for (; i < end && isDigit(s[i]); ++i, ++mantissaDigits)
        number.push_back(s[i]);
    if (i < end && s[i] == ',') {
        number.push_back('.');
        for (++i; i < end && isDigit(s[i]); ++i, ++mantissaDigits)
            number.push_back(s[i]);
    }
    if (mantissaDigits == 0)
        return TRead::NoNumber;
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        number.push_back('e');
        ++i;
        if (i < end && (s[i] == '+' || s[i] == '-'))
            number.push_back(s[i++]);
        int exponentDigits = 0;
        for (; i < end && isDigit(s[i]); ++i, ++exponentDigits)
            number.push_back(s[i]);
        if (exponentDigits == 0)
            return TRead::NoNumber;
    }
    if (i != end)
        return TRead::NoNumber;

    long double value = 0;
    const char *first = number.data();
    const char *last = first + number.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // A number beyond long double, and one that the arithmetic would no
    // longer keep to the cent, is refused on entry and on load alike, so no
    // balance or sum can ever turn into inf or nan. One too small for long
    // double is no number the program can hold either.
    if (ec == std::errc::result_out_of_range) {
        const std::optional<long long> magnitude = decimalMagnitude(number);
        return magnitude && *magnitude >= 0 ? TRead::TooLarge : TRead::NoNumber;
    }
    if (ec != std::errc() || ptr != last)
        return TRead::NoNumber;
    if (!(std::fabs(value) < NumberLimit))
        return TRead::TooLarge;
    Value = value;
    return TRead::Number;
}

// The conversion error for Shown, a text that Read made no number of.
ConvertError floatError(TRead Read, const QString &Shown)
{
    if (Read == TRead::TooLarge)
        return ConvertError::tooLarge(Shown, NumberLimitText());
    return ConvertError::notAFloat(Shown);
}

// The form of a whole number: blanks, [sign] digits, nothing after them.
// First receives where from_chars starts reading.
bool isIntegerForm(const std::string &s, const char *&First)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    First = s.data() + i;
    if (i < s.size() && s[i] == '+')
        First = s.data() + ++i; // from_chars takes '-' only
    else if (i < s.size() && s[i] == '-')
        ++i;
    if (i == s.size())
        return false;
    for (size_t j = i; j < s.size(); ++j)
        if (!isDigit(s[j]))
            return false;
    return true;
}

template <typename Int>
bool parseInt(QStringView Text, Int &Value)
{
    std::string s;
    const char *first = nullptr;
    if (!toAscii(Text, s) || !isIntegerForm(s, first))
        return false;
    Int value = 0;
    const char *last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last)
        return false;
    Value = value;
    return true;
}

// to_chars output with the decimal comma. A value that is no finite number
// has no text that any reader of the program accepts, so none is made.
QString formatted(long double Value, std::chars_format Format, int Precision)
{
    if (!std::isfinite(Value))
        throw ConvertError::notAFloat(std::isnan(Value) ? QStringLiteral("nan")
                                                         : QStringLiteral("inf"));
    // Large enough for "%.2f" of the largest long double (4933 integer digits).
    std::array<char, 5000> buffer;
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value,
                                         Format, Precision);
    Q_ASSERT(ec == std::errc());
    QString text = QString::fromLatin1(buffer.data(), ptr - buffer.data());
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace

long double StrToFloat(const QString &Text)
{
    long double value = 0;
    if (const TRead read = parseFloat(Text, value); read != TRead::Number)
        throw floatError(read, Text);
    return value;
}

bool TryStrToFloat(const QString &Text, long double &Value)
{
    return parseFloat(Text, Value) == TRead::Number;
}

bool TryStrToFloat(QStringView Text, long double &Value)
{
    return parseFloat(Text, Value) == TRead::Number;
}

long double StrToFloatDef(const QString &Text, long double Default)
{
    long double value = 0;
    return parseFloat(Text, value) == TRead::Number ? value : Default;
}

QString NumberLimitText()
{
    // "1.000.000.000.000.000": the limit is a whole number of euros.
    return FormatThousands2(NumberLimit).chopped(3);
}

long double TypedAmount(const QString &Typed)
{
    long double value = 0;
    if (const TRead read = parseFloat(UngroupedAmount(Typed), value); read != TRead::Number)
        throw floatError(read, Typed);
    return value;
}

bool TryTypedAmount(const QString &Typed, long double &Value)
{
    return parseFloat(UngroupedAmount(Typed), Value) == TRead::Number;
}

QString UngroupedAmount(const QString &Text)
{
    // [blanks] [sign] 1 to 3 digits, the first of them no 0, then groups of
    // '.' and exactly three digits, [',' digits] [blanks]. A text without a
    // dot is left to the readers as it is. A first group of 0 or with a
    // leading 0 groups nothing: 0.499 is a decimal point typed out of habit,
    // not 499 euros.
    if (!Text.contains(QLatin1Char('.')))
        return Text;
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    qsizetype end = Text.size();
    while (i < end && Text[i].unicode() <= ' ')
        ++i;
    while (end > i && Text[end - 1].unicode() <= ' ')
        --end;
    if (i < end && (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-')))
        ++i;
    qsizetype lead = 0;
    while (i + lead < end && digit(Text[i + lead]))
        ++lead;
    if (lead < 1 || lead > 3 || Text[i] == QLatin1Char('0'))
        return Text;
    i += lead;
    while (i < end && Text[i] == QLatin1Char('.')) {
        for (qsizetype k = 1; k <= 3; ++k)
            if (i + k >= end || !digit(Text[i + k]))
                return Text;
        i += 4;
    }
    // No more digits may follow a group: 1.2345 is no grouping.
    if (i < end && Text[i] == QLatin1Char(',')) {
        for (++i; i < end && digit(Text[i]);)
            ++i;
    }
    if (i != end)
        return Text;
    QString plain = Text;
    plain.remove(QLatin1Char('.'));
    return plain;
}

int StrToInt(const QString &Text)
{
    int value = 0;
    if (!parseInt(Text, value))
        throw ConvertError::notAnInteger(Text);
    return value;
}

bool TryStrToInt(const QString &Text, int &Value)
{
    return parseInt(Text, Value);
}

bool TryStrToInt(QStringView Text, int &Value)
{
    return parseInt(Text, Value);
}

int StrToIntDef(const QString &Text, int Default)
{
    int value = 0;
    return parseInt(Text, value) ? value : Default;
}

int StrToIntDef(QStringView Text, int Default)
{
    int value = 0;
    return parseInt(Text, value) ? value : Default;
}

qint64 StrToInt64Def(const QString &Text, qint64 Default)
{
    qint64 value = 0;
    return parseInt(Text, value) ? value : Default;
}

bool IsIntegerOutOfRange(const QString &Text)
{
    std::string s;
    const char *first = nullptr;
    int value = 0;
    return toAscii(Text, s) && isIntegerForm(s, first) && !parseInt(Text, value);
}

long double RoundCents(long double Value)
{
    // nearbyintl rounds by the current mode, which the program never moves
    // from FE_TONEAREST: ties go to the even cent.
    return std::nearbyintl(Value / 0.01L) * 0.01L;
}

QString FormatFixed2(long double Value)
{
    // Correctly rounded from the exact binary value, as printf does; a small
    // negative value keeps its sign ("-0,00").
    return formatted(Value, std::chars_format::fixed, 2);
}

QString FloatToStrGeneral(long double Value)
{
    // "%.15g": trailing zeros dropped; an exponent below -4 or from 15 on is
    // written E-5 or E15 (no '+', no leading zeros).
    QString text = formatted(Value, std::chars_format::general, 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    const QStringView exponent = QStringView(text).mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    QStringView digits = exponent.mid(1); // to_chars always writes the sign
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    return text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString())
           + digits.toString();
}

long double RoundGeneral(long double Value)
{
    // A sum of amounts in cents lies within a few units of the last binary
    // place of a number of cents k / 100. When it is that close and k has
    // at most 15 digits, its 15 significant digits are k / 100's, which
    // reads back as k / 100 divided in long double, exactly rounded.
    if (Value == 0)
        return Value; // "0" or "-0"
    if (std::fabs(Value) < 1e13L) {
        // Any whole number of cents near it will do (rint is one
        // instruction): the test below keeps only the one the sum is that
        // close to.
        const long double near = std::rint(Value * 100) / 100;
        if (std::fabs(Value - near) <= std::fabs(Value) * 1e-17L)
            return near;
    }
    // Otherwise the digits FloatToStrGeneral writes, read as StrToFloat
    // reads them; the decimal comma and the exponent's form change no value.
    std::array<char, 64> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value,
                                         std::chars_format::general, 15);
    if (ec != std::errc())
        return Value;
    long double value = 0;
    const auto [ptr, readEc] = std::from_chars(buffer.data(), end, value);
    return readEc == std::errc() && ptr == end ? value : Value;
}

QString FormatThousands2(long double Value)
{
    const QString fixed = FormatFixed2(Value);
    const qsizetype digitsBegin = fixed.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digitsEnd = fixed.indexOf(QLatin1Char(','));
    QString result = fixed;
    for (qsizetype i = digitsEnd - 3; i > digitsBegin; i -= 3)
        result.insert(i, QLatin1Char('.'));
    return result;
}
