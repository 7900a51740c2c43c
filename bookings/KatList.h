#pragma once

#include "bookings/TextCollation.h"

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <vector>

// The category list: category references (Büro, Büro:Porto), sorted at all
// times, compared without regard to letter case in the user's locale
// (TextCollation). An entry equal to one present apart from case is not
// added, and a lookup finds an entry whatever its case.
class TKatList
{
public:
    TKatList();

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    const QString &Strings(int Index) const;

    // The entry's position, or -1 when an equal entry was present.
    int Add(const QString &Entry);
    // The position of the entry equal to Text apart from case; -1 when none.
    int IndexOf(const QString &Text) const;
    bool Contains(const QString &Text) const { return IndexOf(Text) >= 0; }
    void Delete(int Index);
    void Clear();
    // Replaces the content by Entries, sorted, later duplicates dropped.
    void SetStrings(const QStringList &Entries);
    QStringList ToStringList() const;

private:
    struct Item
    {
        QString Text;
        QCollatorSortKey Collation;
    };
    TextCollation m_collation;
    std::vector<Item> m_items;
};
