/*
 * Tracks the largest number in one field and a row that holds it. The follower's inserts and
 * removals shift that row, and only written rows are read. When the holding row itself was written
 * or removed, Follow answers false and Update rereads every row.
 */
#include "bookings/MaxRow.h"

#include "data/qv_csv.h"

TMaxRow::TMaxRow(QString FieldName, int (*Read)(QStringView), int Lowest)
    : m_follower(std::move(FieldName)), m_read(Read), m_lowest(Lowest), m_max(Lowest)
{
}

void TMaxRow::consider(int Value, int Row)
{
    // m_row < 0 lets the first value replace Lowest even when it is smaller; on a tie the row
    // found first stays.
    if (m_row < 0 || Value > m_max) {
        m_max = Value;
        m_row = Row;
    }
}

void TMaxRow::Update(const TcsvList &Table)
{
    if (Follow(Table))
        return;
    Restart();
    TFieldReader reader(Table, {Field()});
    for (qsizetype row = 0; row < Table.Data.size(); ++row) {
        reader.Read(Table.Data.at(row));
        Read(int(row), reader.Value(0));
    }
}

void TMaxRow::Restart()
{
    m_max = m_lowest;
    m_row = -1;
}

bool TMaxRow::Follow(const TcsvList &Table)
{
    // The row holding the largest number written or removed: every row
    // must be read again.
    bool lost = false;
    TWrittenRows written;
    const bool known = m_follower.Follow(
        Table,
        [&](int Row) {
            // An insert at or before the holding row moves it down one: with m_row 5, inserting at
            // 3 makes it 6.
            if (m_row >= Row)
                ++m_row;
            written.Inserted(Row);
        },
        [&](int Row) {
            lost = lost || m_row == Row;
            if (m_row > Row)
                --m_row;
            written.Removed(Row);
        },
        [&](int Row) {
            lost = lost || m_row == Row;
            written.Written(Row);
        });
    if (!known || lost)
        return false;
    const QString &tag = m_follower.Tag();
    for (const int row : written.Rows())
        consider(m_read(Table.GetTagValue(Table.Data.at(row), tag)), row);
    return true;
}
