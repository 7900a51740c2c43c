#include "bookings/Suche.h"

#include "app/Utils.h"
#include "bookings/TextSearch.h"
#include "data/qv_csv.h"

QString SearchAmountField(const QString &SearchType)
{
    return SearchType == QLatin1String("Einnahmen") ? QStringLiteral("Ein") : QStringLiteral("Aus");
}

void FindBookings(const TcsvList &Data, const QString &Text, const QString &SearchType,
                  TSearchHits &Hits)
{
    const TextSearch search(Text);
    if (search.Text().isEmpty())
        return;

    // The amount's tag, looked up by name once, not for every hit.
    const QString amountTag = Data.GetFieldNr(SearchAmountField(SearchType));
    if (amountTag.isEmpty())
        return;
    for (int row = 0; row < Data.Data.size(); ++row) {
        const QString &line = Data.Data.at(row);
        if (!search.Matches(line))
            continue;
        const QStringView amount = Data.GetTagValue(line, amountTag);
        if (amount.isEmpty())
            continue;
        // Summed before the row is listed: a failing amount lists nothing
        // of its row.
        Hits.Sum += StrToFloat(amount.toString());
        Hits.Rows.append(row);
    }
}

QString SearchCountText(int Count)
{
    return QStringLiteral("Gefunden: ") + QString::number(Count);
}

QString SearchSumText(long double Sum)
{
    return QStringLiteral("Summe: ") + FloatToStrGeneral(Sum);
}
