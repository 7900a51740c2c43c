/*
 * Keeps the category entries in a vector sorted by collation sort keys, each key computed once
 * when its entry is stored. Add and IndexOf binary-search by those keys, and SetStrings sorts and
 * deduplicates a whole list at once. Equality is key equality, so entries that collate equal count
 * as one.
 */
#include "bookings/KatList.h"

#include "data/Errors.h"

#include <algorithm>

TKatList::TKatList() = default;

int TKatList::Count() const
{
    return int(m_items.size());
}

const QString &TKatList::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    return m_items[size_t(Index)].Text;
}

static bool collatesBefore(const QCollatorSortKey &a, const QCollatorSortKey &b)
{
    return a.compare(b) < 0;
}

int TKatList::Add(const QString &Entry)
{
    Item item{Entry, m_collation.SortKey(Entry)};
    // lower_bound finds the first entry not collating before Entry; if that entry collates equal,
    // Entry is a duplicate. Example: with Büro and Porto present, adding büro finds Büro and
    // answers -1.
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), item,
                                     [](const Item &a, const Item &b) {
                                         return collatesBefore(a.Collation, b.Collation);
                                     });
    if (at != m_items.end() && at->Collation.compare(item.Collation) == 0)
        return -1;
    // Inserting at the found place keeps m_items sorted; the answer is the new entry's index, and
    // each later entry moves up by one.
    const auto inserted = m_items.insert(at, std::move(item));
    return int(inserted - m_items.begin());
}

int TKatList::IndexOf(const QString &Text) const
{
    const QCollatorSortKey key = m_collation.SortKey(Text);
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), key,
                                     [](const Item &a, const QCollatorSortKey &k) {
                                         return collatesBefore(a.Collation, k);
                                     });
    if (at != m_items.end() && at->Collation.compare(key) == 0)
        return int(at - m_items.begin());
    return -1;
}

void TKatList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    m_items.erase(m_items.begin() + Index);
}

void TKatList::Clear()
{
    m_items.clear();
}

void TKatList::SetStrings(const QStringList &Entries)
{
    std::vector<Item> items;
    items.reserve(size_t(Entries.size()));
    for (const QString &entry : Entries)
        items.push_back(Item{entry, m_collation.SortKey(entry)});
    // Stable, so of entries equal apart from case the first one given stays.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return collatesBefore(a.Collation, b.Collation);
    });
    // After the stable sort, equal keys stand next to each other, so unique keeps only the first
    // of each run.
    const auto end = std::unique(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.Collation.compare(b.Collation) == 0;
    });
    items.erase(end, items.end());
    m_items = std::move(items);
}

QStringList TKatList::ToStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (const Item &item : m_items)
        result.append(item.Text);
    return result;
}
