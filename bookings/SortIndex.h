#pragma once

#include "bookings/TextCollation.h"

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <vector>

// The display-order index: a sorted list of (sort key, DataList row) that
// accepts equal keys. Keys compare as TextCollation does. A new entry goes
// before every entry with an equal key, so an index built row by row in
// table order holds rows of equal keys in reverse row order.
class TSortIndex
{
public:
    TSortIndex();

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    const QString &Strings(int Index) const; // the sort key at a position
    int Objects(int Index) const;            // the DataList row at a position

    // Inserts before all equal keys; returns the position.
    int Add(const QString &Key, int Row);
    // The same result as Add(KeysByRow[r], r) for r = 0, 1, ... in order.
    void Assign(const QStringList &KeysByRow);
    void Delete(int Index);
    void Clear();
    // The first position whose object is Row; -1 when none.
    int IndexOfObject(int Row) const;

private:
    struct Entry
    {
        QString Key;
        QCollatorSortKey Collation;
        int Row;
    };
    TextCollation m_collation;
    std::vector<Entry> m_entries;
};
