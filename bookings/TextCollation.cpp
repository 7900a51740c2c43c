#include "bookings/TextCollation.h"

#include <QLocale>

#include <algorithm>
#include <vector>

// Qt's collator for the C locale (also what POSIX maps to) already orders
// by code point: compare() on the UTF-16 text and sortKey() on its UTF-8
// bytes. Compare goes through the UTF-8 bytes as well in that case, so that
// keys and direct comparisons agree even for characters beyond the BMP.
static bool isPlainLocale(const QLocale &locale)
{
    return locale.language() == QLocale::C;
}

TextCollation::TextCollation()
    : m_collator(QLocale())
{
}

QCollatorSortKey TextCollation::SortKey(const QString &Text) const
{
    return m_collator.sortKey(Text.toUpper());
}

int TextCollation::Compare(const QString &A, const QString &B) const
{
    const QString upperA = A.toUpper();
    const QString upperB = B.toUpper();
    if (isPlainLocale(m_collator.locale())) {
        const QByteArray a = upperA.toUtf8();
        const QByteArray b = upperB.toUtf8();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const int result = m_collator.compare(upperA, upperB);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QStringList TextCollation::Sorted(const QStringList &Texts) const
{
    struct Item
    {
        QString Text;
        QCollatorSortKey Key;
    };
    std::vector<Item> items;
    items.reserve(size_t(Texts.size()));
    for (const QString &text : Texts)
        items.push_back(Item{text, SortKey(text)});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.Key.compare(b.Key) < 0; });
    QStringList sorted;
    sorted.reserve(Texts.size());
    for (const Item &item : items)
        sorted.append(item.Text);
    return sorted;
}
