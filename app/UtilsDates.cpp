// The utility unit: dates in the forced format dd.mm.yyyy.

#include "app/Utils.h"

#include "data/Errors.h"

#include <array>

namespace {

QString zeroPadded(int Value, int Width)
{
    return QString::number(Value).rightJustified(Width, QLatin1Char('0'));
}

// Moves a year written with at most two digits into the hundred years that
// begin 50 years before the current year.
int placeTwoDigitYear(int Year, int CurrentYear)
{
    const int pivot = CurrentYear - 50;
    Year += pivot / 100 * 100;
    if (Year < pivot)
        Year += 100;
    return Year;
}

} // namespace

// The one date conversion of the program. The text is read character by
// character: a digit adds to the current number (only its first four digits
// count), a blank is skipped, '.' ends the number, the end of the text ends
// a number that is still open, and anything else makes the text no date.
// An ended number without digits ('.' at the start, "12..2010") and a
// fourth number fail. One number is the day of the current month, two are
// day and month of the current year, three are day, month and year.
//
// The end of the text ends an open number even when blanks follow it.
// Dropping digits that only blanks follow would make "5.3 " the 5th of the
// current month, "31.12.2010 " the 31 December of the current year and
// "1.2.3.4 " a valid date: a trailing blank would change the date without a
// word. So they read as "5.3", "31.12.2010" and "1.2.3.4" (no date).
bool TryStrToDate(const QString &Text, QDate &Value)
{
    return TryStrToDate(QStringView(Text), Value);
}

bool TryStrToDate(QStringView Text, QDate &Value)
{
    std::array<int, 3> numbers{};
    std::array<int, 3> written{}; // digits as typed, leading zeros included
    int count = 0;
    int current = 0;
    int digits = 0;

    const auto endNumber = [&] {
        if (digits == 0 || count == 3)
            return false;
        numbers[count] = current;
        written[count] = digits;
        ++count;
        current = 0;
        digits = 0;
        return true;
    };

    for (const QChar ch : Text) {
        const char16_t c = ch.unicode();
        if (c >= '0' && c <= '9') {
            if (digits < 4)
                current = current * 10 + (c - '0');
            ++digits;
        } else if (c == ' ') {
            continue;
        } else if (c == '.') {
            if (!endNumber())
                return false;
        } else {
            return false;
        }
    }
    if (digits > 0 && !endNumber())
        return false;
    if (count == 0) // the empty text, or blanks only
        return false;

    // Today is asked for only when the text needs it: the clock costs more
    // than the whole conversion, and the balance reads every booking date.
    const bool needsToday = count < 3 || written[2] <= 2;
    const QDate today = needsToday ? QDate::currentDate() : QDate();
    const int day = numbers[0];
    const int month = count >= 2 ? numbers[1] : today.month();
    int year = count == 3 ? numbers[2] : today.year();
    // "0099" is the year 99 as written; "99" and "9" are placed.
    if (count == 3 && written[2] <= 2)
        year = placeTwoDigitYear(year, today.year());
    // QDate knows no year 0, so "1.1.0000" fails like any day that does
    // not exist.
    if (!QDate::isValid(year, month, day))
        return false;
    Value = QDate(year, month, day);
    return true;
}

QDate StrToDate(const QString &Text)
{
    QDate date;
    if (!TryStrToDate(Text, date))
        throw ConvertError::notADate(Text);
    return date;
}

QString DateToStr(const QDate &Date)
{
    if (!Date.isValid())
        return QString();
    return zeroPadded(Date.day(), 2) + QLatin1Char('.') + zeroPadded(Date.month(), 2)
           + QLatin1Char('.') + zeroPadded(Date.year(), 4);
}

QString FormatMonthYear(const QDate &Date)
{
    // English month names whatever the locale.
    static const std::array<const char *, 12> names = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!Date.isValid())
        return QString();
    return QLatin1String(names[Date.month() - 1]) + QLatin1Char(' ') + FormatYear(Date);
}

QString FormatYear(const QDate &Date)
{
    if (!Date.isValid())
        return QString();
    return zeroPadded(Date.year(), 4);
}
