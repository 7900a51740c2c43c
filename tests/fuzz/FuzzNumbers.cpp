// The number and date converters from text. What reads as a number is a
// finite one below the limit, and every text made of it reads back; what
// reads as a whole number or a date reads back from its own text; the
// readers agree with each other on every text.
#include "tests/fuzz/FuzzSupport.h"

#include "app/Utils.h"
#include "bookings/BelegCalc.h"
#include "data/Errors.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

void CheckFloat(const QString &Text)
{
    long double value = 0;
    const bool ok = TryStrToFloat(Text, value);
    bool raised = false;
    try {
        FUZZ_CHECK(StrToFloat(Text) == value, Text);
    } catch (const ConvertError &) {
        raised = true;
    }
    FUZZ_CHECK(raised == !ok, Text);
    if (!ok) {
        FUZZ_CHECK(StrToFloatDef(Text, 7) == 7, Text);
        return;
    }
    FUZZ_CHECK(std::isfinite(value) && std::fabs(value) < NumberLimit, Text);
    FUZZ_CHECK(StrToFloatDef(Text, 7) == value, Text);
    const long double cents = RoundCents(value);
    FUZZ_CHECK(std::isfinite(cents), Text);
    for (const QString &written : {FormatFixed2(value), FloatToStrGeneral(value), FormatFixed2(cents)}) {
        long double back = 0;
        // A value that rounds up to the limit itself has no text below it.
        if (std::fabs(value) < NumberLimit - 1)
            FUZZ_CHECK(TryStrToFloat(written, back), Text + QStringLiteral(" -> ") + written);
    }
    FormatThousands2(value);
}

// A typed amount: what changes loses its dots and nothing else, and reads
// as a number unless it is beyond the limit; a text that reads already has
// no dot to lose.
void CheckGrouping(const QString &Text)
{
    const QString plain = UngroupedAmount(Text);
    if (plain == Text)
        return;
    FUZZ_CHECK(plain == QString(Text).remove(QLatin1Char('.')), Text);
    long double value = 0;
    FUZZ_CHECK(!TryStrToFloat(Text, value), Text);
    if (!TryStrToFloat(plain, value)) {
        // Only too many digits keep it from reading.
        std::string digits;
        for (const QChar c : plain)
            if (c.isDigit())
                digits += char(c.unicode());
        FUZZ_CHECK(digits.size() >= 16, Text + QStringLiteral(" -> ") + plain);
    }
}

void CheckInt(const QString &Text)
{
    int value = 0;
    const bool ok = TryStrToInt(Text, value);
    FUZZ_CHECK(StrToIntDef(Text, -7) == (ok ? value : -7), Text);
    if (ok) {
        FUZZ_CHECK(StrToInt(Text) == value, Text);
        FUZZ_CHECK(StrToInt(QString::number(value)) == value, Text);
        FUZZ_CHECK(!IsIntegerOutOfRange(Text), Text);
    } else {
        bool raised = false;
        try {
            StrToInt(Text);
        } catch (const ConvertError &) {
            raised = true;
        }
        FUZZ_CHECK(raised, Text);
    }
}

void CheckDate(const QString &Text)
{
    QDate date;
    const bool ok = TryStrToDate(Text, date);
    FUZZ_CHECK(IsValidDate(Text) == ok, Text);
    if (!ok)
        return;
    FUZZ_CHECK(date.isValid(), Text);
    FUZZ_CHECK(StrToDate(Text) == date, Text);
    FUZZ_CHECK(StrToDate(DateToStr(date)) == date, Text + QStringLiteral(" -> ") + DateToStr(date));
}

// The booking dialog's arithmetic on an amount and a rate as they are
// typed: no error at all, and labels that are amounts in the fixed form
// (never inf or nan), or both NotComputable; OK refuses a filled amount
// exactly when either handler's labels are.
void CheckVat(const QString &Betrag, const QString &Rate)
{
    static const QRegularExpression fixed(QStringLiteral("^-?[0-9]+,[0-9][0-9]$"));
    const QString both = Betrag + QStringLiteral(" @ ") + Rate;
    TVatLabels labels;
    TVatLabels afterRate;
    try {
        labels = VatAfterAmountChange(Betrag, Rate);
        afterRate = VatAfterRateChange(Betrag, Rate, QString());
    } catch (const AppError &error) {
        FUZZ_CHECK(false, both + QStringLiteral(": ") + error.message());
    }
    bool refused = false;
    try {
        CheckVatInput(Betrag, Rate);
    } catch (const ConvertError &) {
        refused = true;
    }
    if (!Betrag.isEmpty())
        FUZZ_CHECK(refused == (labels.USt == NotComputable || afterRate.USt == NotComputable), both);
    FUZZ_CHECK((labels.USt == NotComputable) == (labels.Netto == NotComputable), both);
    if (labels.USt == NotComputable)
        return;
    FUZZ_CHECK(fixed.match(labels.USt).hasMatch(), labels.USt);
    FUZZ_CHECK(fixed.match(labels.Netto).hasMatch() || labels.Netto == Betrag, labels.Netto);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        CheckFloat(text);
        CheckGrouping(text);
        CheckInt(text);
        CheckDate(text);
    }
    const qsizetype half = bytes.indexOf('|');
    if (half >= 0)
        CheckVat(QString::fromLatin1(bytes.left(half)), QString::fromLatin1(bytes.mid(half + 1)));
    return 0;
}
