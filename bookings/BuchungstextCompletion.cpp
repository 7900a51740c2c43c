#include "bookings/BuchungstextCompletion.h"

#include "data/qv_csv.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

// Texts compare by their UTF-16 code units, as QString::startsWith does.
std::u16string_view Units(QStringView Text)
{
    return {Text.utf16(), size_t(Text.size())};
}

} // namespace

TBuchungstextCompletion::TBuchungstextCompletion(const TcsvList &Table)
{
    // A table without the field reads every text empty: nothing completes.
    const QString tag = Table.GetFieldNr(QStringLiteral("Buchungstext"));
    if (tag.isEmpty())
        return;

    // Each text once, numbered in the order of its first row; the empty
    // text begins with no typed text. The keys point into the table.
    std::unordered_map<std::u16string_view, int> seen;
    for (const QString &row : Table.Data) {
        const QStringView text = Table.GetTagValue(row, tag);
        if (text.isEmpty() || !seen.try_emplace(Units(text), int(m_text.size())).second)
            continue;
        m_text.push_back({m_texts.size(), text.size()});
        m_texts.append(text);
    }

    const QLocale locale;
    std::vector<Span> upper;
    upper.reserve(m_text.size());
    for (const Span &text : m_text) {
        const QString form = locale.toUpper(View(m_texts, text).toString());
        upper.push_back({m_upperTexts.size(), form.size()});
        m_upperTexts.append(form);
    }

    m_first.resize(upper.size());
    std::iota(m_first.begin(), m_first.end(), 0);
    std::sort(m_first.begin(), m_first.end(), [&](int A, int B) {
        return Units(View(m_upperTexts, upper[size_t(A)])) < Units(View(m_upperTexts, upper[size_t(B)]));
    });
    m_upper.reserve(m_first.size());
    for (const int i : m_first)
        m_upper.push_back(upper[size_t(i)]);

    // Leaves at n + k, each inner node the smaller of its two children.
    const size_t n = m_first.size();
    m_minimum.resize(2 * n);
    std::copy(m_first.begin(), m_first.end(), m_minimum.begin() + qsizetype(n));
    for (size_t k = n; k-- > 1;)
        m_minimum[k] = std::min(m_minimum[2 * k], m_minimum[2 * k + 1]);
}

std::optional<QString> TBuchungstextCompletion::Complete(const QString &Typed) const
{
    if (Typed.size() <= 2 || m_upper.empty())
        return std::nullopt;
    const QString typed = QLocale().toUpper(Typed);
    const std::u16string_view key = Units(typed);
    const auto form = [this](const Span &Upper) { return Units(View(m_upperTexts, Upper)); };

    // Every form that begins with key is at least key, and the forms from
    // key on that begin with it come first.
    const auto begin = std::lower_bound(m_upper.begin(), m_upper.end(), key,
                                        [&](const Span &Upper, std::u16string_view Key) { return form(Upper) < Key; });
    const auto end = std::partition_point(begin, m_upper.end(),
                                          [&](const Span &Upper) { return form(Upper).starts_with(key); });
    if (begin == end)
        return std::nullopt;

    // The smallest text number in [begin, end): the text met first.
    const size_t n = m_first.size();
    size_t l = size_t(begin - m_upper.begin()) + n;
    size_t r = size_t(end - m_upper.begin()) + n;
    int best = int(n);
    for (; l < r; l /= 2, r /= 2) {
        if (l & 1)
            best = std::min(best, m_minimum[l++]);
        if (r & 1)
            best = std::min(best, m_minimum[--r]);
    }
    return View(m_texts, m_text[size_t(best)]).toString();
}
