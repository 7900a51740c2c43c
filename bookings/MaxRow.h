#pragma once

#include "bookings/RowFollower.h"

#include <QString>
#include <QStringView>

class TcsvList;

// The largest of a number read from one field of every row, and a row that
// holds it: the highest booking ID and voucher number that the booking
// dialog and the new-expense command start from. Update follows the table's
// journal and reads only the rows written since; the whole table only when
// the row that held the largest number changed or went.
class TMaxRow
{
public:
    // Read turns a field's value into its number; Lowest is the largest
    // number of a table without rows.
    TMaxRow(QString FieldName, int (*Read)(QStringView), int Lowest);

    const QString &Field() const { return m_follower.Field(); }
    void Update(const TcsvList &Table);
    // Update in two steps, as TFirstRows has them: Follow, or when it
    // answers false, Restart and Read for every row in order.
    bool Follow(const TcsvList &Table);
    void Restart();
    void Read(int Row, QStringView Value) { consider(m_read(Value), Row); }

    int Max() const { return m_max; }
    // A row holding Max; -1 for a table without rows.
    int Row() const { return m_row; }

private:
    void consider(int Value, int Row);

    TRowFollower m_follower;
    int (*m_read)(QStringView);
    int m_lowest;
    int m_max;
    int m_row = -1;
};
