#pragma once

#include "bookings/TextCollation.h"
#include "data/qv_csv.h"

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The sort keys of the rows 0, 1, ... of a table, held in one text: what
// the display-order index is built from, made without a string per row.
class TRowKeys
{
public:
    void Reserve(qsizetype Rows, qsizetype Characters);
    // Room for the next row's key of at most Size characters; the caller
    // writes it and passes its end to Close.
    char16_t *Open(qsizetype Size);
    void Close(const char16_t *End);
    void Append(QStringView Key);

    qsizetype Count() const { return qsizetype(m_ends.size()); }
    QStringView Key(qsizetype Row) const;

private:
    friend class TSortIndex;
    std::vector<char16_t> m_text; // the keys one after another; m_used of it hold keys
    qsizetype m_used = 0;
    std::vector<qsizetype> m_ends; // where each row's key ends
};

// Two sort keys as the index orders them: keys of digits only digit by
// digit (a key before every longer one it begins), any other pair in the
// collation.
int CompareSortKeys(QStringView A, QStringView B, const TextCollation &Collation);

// What an index was built from, when it holds exactly what FillSortIndex
// builds from a table's rows for a field: the field, and what its keys
// read of the rows (the tags of the fields among it, so that a changed
// definition makes the index stale as a changed row does).
struct TIndexSource
{
    QString Field;
    TRowsRead Read;
};

// The display-order index: a sorted list of (sort key, DataList row) that
// accepts equal keys. Keys compare as TextCollation does. A new entry goes
// before every entry with an equal key, so an index built row by row in
// table order holds rows of equal keys in reverse row order.
//
// Keys made of digits only (dates and voucher numbers) compare as their
// characters do, which is how the collation orders digits; only other keys
// need collation keys, made once for each distinct text.
class TSortIndex
{
public:
    TSortIndex();

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    QString Strings(int Index) const; // the sort key at a position
    int Objects(int Index) const;     // the DataList row at a position

    // Inserts before all equal keys; returns the position.
    int Add(const QString &Key, int Row);
    // The same result as Add(Keys.Key(r), r) for r = 0, 1, ... in order.
    void Assign(TRowKeys &&Keys);
    void Assign(const QStringList &KeysByRow);
    // Whether the index holds every row once, each under its key in Keys,
    // in whatever order.
    bool HoldsRows(const TRowKeys &Keys) const;
    // Whether the index is what Assign(Keys) would make of it: HoldsRows,
    // and in that order.
    bool Holds(const TRowKeys &Keys) const;
    void Delete(int Index);
    void Clear();
    // The first position whose object is Row; -1 when none.
    int IndexOfObject(int Row) const;

    // What the index holds, when it is known (FillSortIndex and
    // AddRowSortKey set it); every other change of the index forgets it.
    const std::optional<TIndexSource> &Source() const { return m_source; }
    void SetSource(TIndexSource Source) { m_source = std::move(Source); }

private:
    struct Entry
    {
        qsizetype Begin; // of the key in m_text
        int Length;
        int Row;
        mutable int Collation; // in m_collations; -1 until one is needed
        bool Digits;           // the key holds digits only
    };
    QStringView key(const Entry &E) const { return QStringView(m_text.data() + E.Begin, E.Length); }
    // The entry's collation key in m_collations, made when it has none.
    int collation(const Entry &E) const;
    int compare(const Entry &A, const Entry &B) const;
    void sortByCollation();

    TextCollation m_collation;
    std::vector<Entry> m_entries;
    std::vector<char16_t> m_text; // the keys
    mutable std::vector<QCollatorSortKey> m_collations;
    std::optional<TIndexSource> m_source;
};
