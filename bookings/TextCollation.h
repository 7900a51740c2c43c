#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// The comparison of the sorted lists (display-order index, categories,
// payees): both texts upper-cased, then compared in the collation of the
// user's locale as taken at start (QLocale()). Sort keys let a list compare
// precomputed keys instead of going through the locale at every step.
class TextCollation
{
public:
    TextCollation();

    QCollatorSortKey SortKey(const QString &Text) const;
    int Compare(const QString &A, const QString &B) const;
    // Texts in this order; texts that compare equal keep their order.
    QStringList Sorted(const QStringList &Texts) const;

private:
    QCollator m_collator;
};
