#include "bookings/BelegLists.h"

#include "app/Utils.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <climits>

namespace {

int readID(QStringView Text)
{
    return StrToIntDef(Text, 0);
}

int readBeleg(QStringView Text)
{
    int nr = 0;
    return TryStrToInt(Text, nr) && nr > 0 ? nr : 0;
}

} // namespace

TBelegLists::TBelegLists()
    : m_kategorien(QStringLiteral("Kategorie"))
    , m_id(QStringLiteral("ID"), readID, INT_MIN)
    , m_beleg(QStringLiteral("Beleg"), readBeleg, 0)
{
}

void TBelegLists::Update(const TcsvList &Table)
{
    m_kategorien.Update(Table);
    m_completion.Update(Table);
    m_id.Update(Table);
    m_beleg.Update(Table);
}

std::optional<qint32> TBelegLists::MaxID() const
{
    if (m_id.Row() < 0)
        return std::nullopt;
    return m_id.Max();
}

const TBelegLists &BelegLists()
{
    static TBelegLists lists;
    if (DataList)
        lists.Update(*DataList);
    return lists;
}
