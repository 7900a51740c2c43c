#pragma once

// Following one field of a table's rows through the table's journal: what
// is computed from the field (the booking dialog's lists) reads only the
// rows that changed since it last looked, instead of every row again.

#include "data/qv_csv.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

// The table and the field as a follower last saw them.
class TRowFollower
{
public:
    explicit TRowFollower(QString FieldName) : m_field(std::move(FieldName)) {}

    const QString &Field() const { return m_field; }
    // The field's tag as last seen.
    const QString &Tag() const { return m_tag; }

    // Hands the changes of Table since it was last seen to the handlers, in
    // their order: Inserted(Row) and Removed(Row) renumber the rows behind
    // Row, Written(Row) is a row whose field may read differently (a row
    // appended or inserted among them). False, without a call, when they
    // are not known (TcsvList::StepsSince): another table, a changed
    // definition, the journal no longer reaching back, the field written in
    // many rows at once; then everything must be read again. Either way
    // Table counts as seen.
    template <typename Inserted, typename Removed, typename Written>
    bool Follow(const TcsvList &Table, Inserted &&OnInserted, Removed &&OnRemoved, Written &&OnWritten)
    {
        m_tag = Table.GetFieldNr(m_field);
        const QStringList tags{m_tag};
        const std::optional<std::vector<TRowStep>> steps = Table.StepsSince(m_read, tags);
        m_read = Table.RowsRead(tags);
        if (!steps)
            return false;
        for (const TRowStep &step : *steps) {
            switch (step.Kind) {
            case TRowStep::Inserted:
                OnInserted(step.Row);
                break;
            case TRowStep::Removed:
                OnRemoved(step.Row);
                break;
            case TRowStep::Written:
                OnWritten(step.Row);
                break;
            }
        }
        return true;
    }

private:
    QString m_field;
    QString m_tag;
    TRowsRead m_read;
};

// The rows written since a follower last looked, numbered as the rows are
// now: renumbered as rows come and go before them.
class TWrittenRows
{
public:
    void Inserted(int Row)
    {
        for (int &row : m_rows)
            if (row >= Row)
                ++row;
    }
    void Removed(int Row)
    {
        std::erase(m_rows, Row);
        for (int &row : m_rows)
            if (row > Row)
                --row;
    }
    void Written(int Row) { m_rows.push_back(Row); }
    // Each once, ascending.
    std::vector<int> Rows() const
    {
        std::vector<int> rows = m_rows;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }

private:
    std::vector<int> m_rows;
};
