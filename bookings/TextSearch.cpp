#include "bookings/TextSearch.h"

namespace {

// Punctuation, symbols and blanks without a lower case of their own (€, „,
// –, ™). No casing rule of any locale looks at them: the rules that depend
// on the neighbours (the Greek final sigma, the dots of Lithuanian and
// Turkish) look at letters and combining marks, which take the locale's
// own way.
bool IsCaseless(char16_t C)
{
    if (QChar::isSurrogate(C))
        return false;
    switch (QChar::category(C)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        // Ⓐ is a symbol with a lower case.
        return QChar::toLower(char32_t(C)) == C;
    default:
        return false;
    }
}

} // namespace

TextSearch::TextSearch(const QString &Text, const QLocale &Locale)
    : m_locale(Locale)
    , m_text(Locale.toLower(Text))
{
    for (int c = 0; c < int(m_lower.size()); ++c) {
        const QString lower = m_locale.toLower(QString(QChar(c)));
        m_lower[c] = lower.size() == 1 ? lower.at(0).unicode() : NoSingleChar;
        if (m_lower[c] == NoSingleChar)
            m_latin1OneForOne = false;
    }

    // The skip of each character: how far its lower case stands from the
    // text's end (the last character left aside), the whole length where
    // it does not occur.
    const qsizetype length = m_text.size();
    m_skip.fill(length);
    for (qsizetype i = 0; i + 1 < length; ++i)
        for (int c = 0; c < int(m_lower.size()); ++c)
            if (m_lower[c] == m_text.at(i).unicode())
                m_skip[c] = length - 1 - i;
}

bool TextSearch::Matches(QStringView Row) const
{
    if (m_text.isEmpty())
        return false;
    char16_t all = 0;
    for (const QChar c : Row)
        all |= c.unicode();
    return all < m_lower.size() && m_latin1OneForOne ? MatchesLatin1(Row) : MatchesLowered(Row);
}

bool TextSearch::MatchesLatin1(QStringView Row) const
{
    const qsizetype length = m_text.size();
    const char16_t *text = QStringView(m_text).utf16();
    const char16_t *row = Row.utf16();
    const char16_t last = text[length - 1];
    const auto matchesAt = [&](qsizetype Pos) {
        if (m_lower[row[Pos + length - 1]] != last)
            return false;
        qsizetype i = length - 2;
        while (i >= 0 && m_lower[row[Pos + i]] == text[i])
            --i;
        return i < 0;
    };
    // A skip waits for the character before it is known; for a short text,
    // which skips little, looking at every position is faster.
    if (length < 3) {
        for (qsizetype pos = 0; pos + length <= Row.size(); ++pos)
            if (matchesAt(pos))
                return true;
        return false;
    }
    for (qsizetype pos = 0; pos + length <= Row.size(); pos += m_skip[row[pos + length - 1]])
        if (matchesAt(pos))
            return true;
    return false;
}

bool TextSearch::MatchesLowered(QStringView Row) const
{
    m_row.resize(Row.size());
    char16_t *out = reinterpret_cast<char16_t *>(m_row.data());
    for (qsizetype i = 0; i < Row.size(); ++i) {
        const char16_t c = Row[i].unicode();
        const char16_t lower = c < m_lower.size() ? m_lower[c] : IsCaseless(c) ? c : NoSingleChar;
        if (lower == NoSingleChar)
            return m_locale.toLower(Row.toString()).contains(m_text);
        out[i] = lower;
    }
    return QStringView(m_row).contains(m_text);
}
