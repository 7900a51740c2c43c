#pragma once

// The search of the search window: the bookings whose stored row contains a
// text, and the sum of their amounts. Works on the bookings table alone.

#include <QList>
#include <QString>

class TcsvList;

// The hits of one search: DataList rows in row order, and the sum of their
// amounts, unrounded.
struct TSearchHits
{
    QList<int> Rows;
    long double Sum = 0;
};

// The amount field a search type reads: "Ein" for "Einnahmen", "Aus" for
// anything else.
QString SearchAmountField(const QString &SearchType);

// Appends to Hits every row of Data whose whole stored text (tags and
// separators included) contains Text, both lower-cased by the locale's
// rules, and whose amount field (SearchAmountField) is not empty; the amount
// is added to Hits.Sum. An empty Text finds nothing.
//
// An amount that is no number raises ConvertError; Hits then holds the rows
// before the failing one, and their sum.
void FindBookings(const TcsvList &Data, const QString &Text, const QString &SearchType,
                  TSearchHits &Hits);

// "Gefunden: 3"
QString SearchCountText(int Count);
// "Summe: 10,5": the general form, up to 15 significant digits, decimal
// comma, no thousands separator, no trailing zeros.
QString SearchSumText(long double Sum);
