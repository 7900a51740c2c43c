#include "bookings/SortIndex.h"

#include "data/Errors.h"

#include <QHash>

#include <algorithm>
#include <numeric>

TSortIndex::TSortIndex() = default;

int TSortIndex::Count() const
{
    return int(m_entries.size());
}

const QString &TSortIndex::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    return m_entries[size_t(Index)].Key;
}

int TSortIndex::Objects(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    return m_entries[size_t(Index)].Row;
}

int TSortIndex::Add(const QString &Key, int Row)
{
    Entry entry{Key, m_collation.SortKey(Key), Row};
    // Lower bound: the first entry whose key is not less than the new one.
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry,
                                     [](const Entry &a, const Entry &b) {
                                         return a.Collation.compare(b.Collation) < 0;
                                     });
    const auto inserted = m_entries.insert(at, std::move(entry));
    return int(inserted - m_entries.begin());
}

void TSortIndex::Assign(const QStringList &KeysByRow)
{
    // Many columns repeat their values (a category, a rate), so each
    // distinct text gets its collation key once and a rank among the others;
    // the rows then sort by plain integers. Columns of mostly distinct values
    // (date and voucher number) stop looking for repeats after a sample, as
    // the lookups would cost more than they save.
    constexpr int Sample = 1024;
    QHash<QString, int> distinct;
    bool lookForRepeats = true;
    std::vector<QCollatorSortKey> collations;
    std::vector<int> keyOfRow(size_t(KeysByRow.size()));
    for (int row = 0; row < KeysByRow.size(); ++row) {
        if (lookForRepeats && row == Sample && 2 * collations.size() > size_t(Sample)) {
            lookForRepeats = false;
            distinct.clear();
        }
        const QString &text = KeysByRow[row];
        if (lookForRepeats) {
            const auto found = distinct.constFind(text);
            if (found != distinct.constEnd()) {
                keyOfRow[size_t(row)] = found.value();
                continue;
            }
            distinct.insert(text, int(collations.size()));
        }
        keyOfRow[size_t(row)] = int(collations.size());
        collations.push_back(m_collation.SortKey(text));
    }

    std::vector<int> byCollation(collations.size());
    std::iota(byCollation.begin(), byCollation.end(), 0);
    std::sort(byCollation.begin(), byCollation.end(), [&](int a, int b) {
        return collations[size_t(a)].compare(collations[size_t(b)]) < 0;
    });
    // Texts that collate equal (case variants) share a rank.
    std::vector<int> rank(collations.size());
    for (size_t i = 0; i < byCollation.size(); ++i) {
        const bool sameAsBefore =
            i > 0
            && collations[size_t(byCollation[i])].compare(collations[size_t(byCollation[i - 1])]) == 0;
        rank[size_t(byCollation[i])] = sameAsBefore ? rank[size_t(byCollation[i - 1])] : int(i);
    }

    // Adding row by row puts every row before the equal keys already present,
    // so equal keys end up in descending row order.
    std::vector<int> rows(keyOfRow.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int rankA = rank[size_t(keyOfRow[size_t(a)])];
        const int rankB = rank[size_t(keyOfRow[size_t(b)])];
        return rankA != rankB ? rankA < rankB : a > b;
    });

    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const int row : rows)
        entries.push_back(Entry{KeysByRow[row], collations[size_t(keyOfRow[size_t(row)])], row});
    m_entries = std::move(entries);
}

void TSortIndex::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    m_entries.erase(m_entries.begin() + Index);
}

void TSortIndex::Clear()
{
    m_entries.clear();
}

int TSortIndex::IndexOfObject(int Row) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Row == Row)
            return int(i);
    }
    return -1;
}
