#pragma once

#include "bookings/RowFollower.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <string_view>
#include <unordered_map>
#include <vector>

class TcsvList;

// The distinct non-empty values of one field over a table's rows, each
// with the first row that holds it: what the booking dialog's category
// lists and completion read instead of every row. Update brings them up to
// date after rows were added, changed or removed, from the table's
// journal: it reads the rows written since, and when a value's first row
// changed or went, the rows from there on until the value is met again.
// Without a journal to follow (another table, a new file) it reads every
// row once.
class TFirstRows
{
public:
    struct TValue
    {
        QString Text;
        int FirstRow = -1; // -1: the value is gone
    };
    // What an Update did to the values, by their number in Values().
    struct TUpdate
    {
        bool Changed = false; // a first row may have moved
        bool Rebuilt = false; // every value read anew and numbered anew
        std::vector<int> Added;
        std::vector<int> Removed;
    };

    explicit TFirstRows(QString FieldName);

    const QString &Field() const { return m_follower.Field(); }
    TUpdate Update(const TcsvList &Table);
    // Update in two steps, for an owner that reads several fields of every
    // row in one walk: Follow brings the values up to date from the
    // journal, or answers false; then Restart, Read for every row in order
    // with the field's value, and Finish read them anew.
    bool Follow(const TcsvList &Table, TUpdate &Update);
    void Restart();
    void Read(int Row, QStringView Value);
    void Finish(TUpdate &Update);

    // By number; the numbers stay until a rebuild. Gone values keep their
    // place with FirstRow -1.
    const std::vector<TValue> &Values() const { return m_values; }
    // The values there are, in the order of their first rows.
    QStringList InRowOrder() const;

private:
    TRowFollower m_follower;
    std::vector<TValue> m_values;
    QHash<QString, int> m_numbers; // of the values there are
    // While reading every row: the values met, keyed by views into the rows.
    std::unordered_map<std::u16string_view, int> m_seen;
};
