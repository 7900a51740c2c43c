#include "bookings/BuchungstextCompletion.h"

#include "data/qv_csv.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// Texts compare by their UTF-16 code units, as QString::startsWith does.
std::u16string_view Units(QStringView Text)
{
    return {Text.utf16(), size_t(Text.size())};
}

} // namespace

TBuchungstextCompletion::TBuchungstextCompletion()
    : m_texts(QStringLiteral("Buchungstext"))
{
}

TBuchungstextCompletion::TBuchungstextCompletion(const TcsvList &Table)
    : TBuchungstextCompletion()
{
    Update(Table);
}

void TBuchungstextCompletion::insert(int Text)
{
    Entry entry{QLocale().toUpper(m_texts.Values()[size_t(Text)].Text), Text};
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry, [](const Entry &A, const Entry &B) {
        return Units(A.Upper) < Units(B.Upper);
    });
    m_entries.insert(at, std::move(entry));
}

void TBuchungstextCompletion::Update(const TcsvList &Table)
{
    Refresh(m_texts.Update(Table));
}

void TBuchungstextCompletion::Refresh(const TFirstRows::TUpdate &update)
{
    const QString locale = QLocale().name();
    if (!update.Changed && locale == m_locale)
        return;
    const std::vector<TFirstRows::TValue> &texts = m_texts.Values();
    if (update.Rebuilt || locale != m_locale) {
        m_locale = locale;
        m_entries.clear();
        m_entries.reserve(texts.size());
        const QLocale upper;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].FirstRow >= 0)
                m_entries.push_back({upper.toUpper(texts[i].Text), int(i)});
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry &A, const Entry &B) { return Units(A.Upper) < Units(B.Upper); });
    } else {
        if (!update.Removed.empty())
            std::erase_if(m_entries, [&texts](const Entry &E) { return texts[size_t(E.Text)].FirstRow < 0; });
        for (const int text : update.Added)
            insert(text);
    }

    // Leaves at n + k, each inner node the smaller of its two children.
    // First rows move whenever rows before them come or go, so the tree is
    // made again: a pass over the distinct texts, not over the rows.
    // A leaf holds its entry's first row and, below it, the entry.
    const size_t n = m_entries.size();
    m_minimum.assign(2 * n, UINT64_MAX);
    for (size_t k = 0; k < n; ++k)
        m_minimum[n + k] = quint64(texts[size_t(m_entries[k].Text)].FirstRow) << 32 | k;
    for (size_t k = n; k-- > 1;)
        m_minimum[k] = std::min(m_minimum[2 * k], m_minimum[2 * k + 1]);
}

std::optional<QString> TBuchungstextCompletion::Complete(const QString &Typed) const
{
    if (Typed.size() <= 2 || m_entries.empty())
        return std::nullopt;
    const QString typed = QLocale().toUpper(Typed);
    const std::u16string_view key = Units(typed);
    const auto form = [](const Entry &E) { return Units(E.Upper); };

    // Every form that begins with key is at least key, and the forms from
    // key on that begin with it come first.
    const auto begin = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                        [&](const Entry &E, std::u16string_view Key) { return form(E) < Key; });
    const auto end = std::partition_point(begin, m_entries.end(),
                                          [&](const Entry &E) { return form(E).starts_with(key); });
    if (begin == end)
        return std::nullopt;

    // The smallest first row in [begin, end): the text met first.
    const size_t n = m_entries.size();
    size_t l = size_t(begin - m_entries.begin()) + n;
    size_t r = size_t(end - m_entries.begin()) + n;
    quint64 best = UINT64_MAX;
    for (; l < r; l /= 2, r /= 2) {
        if (l & 1)
            best = std::min(best, m_minimum[l++]);
        if (r & 1)
            best = std::min(best, m_minimum[--r]);
    }
    return m_texts.Values()[size_t(m_entries[size_t(best & 0xffffffffu)].Text)].Text;
}
