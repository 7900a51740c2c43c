#pragma once

// Following one field of a table's rows through the table's journal: what
// is computed from the field (the booking dialog's lists) reads only the
// rows that changed since it last looked, instead of every row again.

#include "data/qv_csv.h"

#include <QString>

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
    // are not known: another table, a changed definition, the journal no
    // longer reaching back, the field written in many rows at once; then
    // everything must be read again. Either way Table counts as seen.
    template <typename Inserted, typename Removed, typename Written>
    bool Follow(const TcsvList &Table, Inserted &&OnInserted, Removed &&OnRemoved, Written &&OnWritten)
    {
        const QString tag = Table.GetFieldNr(m_field);
        std::optional<std::vector<TRowChange>> changes;
        if (m_table == Table.Data.Identity() && tag == m_tag && Table.FieldSep == m_fieldSep
            && Table.ValueSep == m_valueSep)
            changes = Table.Data.ChangesSince(m_revision);
        const qsizetype rowsThen = m_rows;
        m_table = Table.Data.Identity();
        m_revision = Table.Data.Revision();
        m_rows = Table.Data.size();
        m_tag = tag;
        m_fieldSep = Table.FieldSep;
        m_valueSep = Table.ValueSep;
        if (!changes)
            return false;
        // A tag holding a separator may be found in a field written under
        // another tag: every write counts then.
        const bool plain = !tag.contains(Table.FieldSep) && !tag.contains(Table.ValueSep);
        const auto touches = [&](const TRowChange &Change) {
            return !plain || Change.Tag.isEmpty() || Change.Tag == tag;
        };
        qsizetype rows = rowsThen;
        for (const TRowChange &change : *changes) {
            switch (change.Kind) {
            case TRowChange::Appended:
                ++rows;
                OnWritten(change.Row);
                break;
            case TRowChange::Inserted:
                ++rows;
                OnInserted(change.Row);
                OnWritten(change.Row);
                break;
            case TRowChange::Replaced:
                OnWritten(change.Row);
                break;
            case TRowChange::Removed:
                --rows;
                OnRemoved(change.Row);
                break;
            case TRowChange::FieldSet:
                if (touches(change))
                    OnWritten(change.Row);
                break;
            case TRowChange::FieldRewritten:
                if (touches(change))
                    return false;
                break;
            case TRowChange::Reset:
                return false;
            }
        }
        return rows == Table.Data.size();
    }

private:
    QString m_field;
    quint64 m_table = 0;
    quint64 m_revision = 0;
    qsizetype m_rows = 0;
    QString m_tag;
    QChar m_fieldSep;
    QChar m_valueSep;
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
