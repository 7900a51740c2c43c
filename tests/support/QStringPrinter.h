#pragma once

// How the tests print texts. A failed comparison of two QStrings shows both
// as the program reads them: in double quotes, umlauts and all, with the
// control characters that rows are made of (#1, #8, the line ends) written
// as \xNN. Left to itself gtest prints a QString as a list of characters
// of two raw bytes each; a printer of its own would be an overload of
// PrintTo in the global namespace, where the program has a variable of that
// name (the print period's end). So gtest's printer of the type itself is
// specialised. Every test source reads this header first (compiler option
// -include, tests/CMakeLists.txt): gtest must see the specialisation before
// anything prints a QString, a QStringList or a pair holding one.

#include <QString>
#include <QStringView>

#include <gtest/gtest-printers.h>

#include <cstdio>
#include <ostream>
#include <string>

// Text in double quotes as UTF-8: a quote and a backslash with a backslash
// before them, every control character (C0, DEL, C1) as \xNN, a surrogate
// without its partner as \uXXXX, since UTF-8 has no form for it.
inline std::string QuotedText(QStringView Text)
{
    QString shown;
    shown.reserve(Text.size() + 2);
    shown += QLatin1Char('"');
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        const bool paired = (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
                            || (QChar::isLowSurrogate(c) && i > 0 && Text[i - 1].isHighSurrogate());
        char escape[8] = {};
        if (c == u'"' || c == u'\\')
            std::snprintf(escape, sizeof escape, "\\%c", char(c));
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(c));
        else if (QChar::isSurrogate(c) && !paired)
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
        if (escape[0])
            shown += QLatin1String(escape);
        else
            shown += QChar(c);
    }
    shown += QLatin1Char('"');
    return shown.toStdString();
}

// For the texts in the tests' own messages (<< Text after an assertion).
inline std::ostream &operator<<(std::ostream &Out, const QString &Text)
{
    return Out << QuotedText(Text);
}

namespace testing::internal {

template <>
class UniversalPrinter<QString>
{
public:
    static void Print(const QString &Text, std::ostream *Out) { *Out << QuotedText(Text); }
};

// A C string compared with a QString is a text too (a case's expected
// value, a literal), not a pointer to print as an address.
template <>
class FormatForComparison<const char *, QString>
{
public:
    static std::string Format(const char *Text)
    {
        return Text ? QuotedText(QString::fromUtf8(Text)) : std::string("NULL");
    }
};

template <>
class FormatForComparison<char *, QString> : public FormatForComparison<const char *, QString>
{
};

} // namespace testing::internal
