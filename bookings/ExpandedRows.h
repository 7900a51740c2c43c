#pragma once

#include "bookings/Splittbuchung.h"
#include "data/qv_csv.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

// The rows of the expanded booking table (ExpandSplittbuchungen) read
// straight from the bookings table, without building it: row E is a normal
// booking or one single booking of a split booking, in the expanded table's
// order, and every field reads as the expanded table holds it. Building the
// table copies and extends every row; a computation that reads a few fields
// of every row reads them here at the cost of the reading alone.
//
// Fields are found by their names in the bookings table (GetFieldNr): a
// field the bookings table does not define reads empty, SplittID aside,
// which the expanded table always has. The fields named when the reader is
// made are found in every row at once, in the one pass over the row that
// the reader makes anyway; any other field is searched for when it is read.
//
// The reader keeps a shallow copy of the bookings table, so it shows the
// bookings as they were when it was made.
class TExpandedRows
{
public:
    // Visit(Rows, E), when given, is called for each row E as soon as the
    // reader's pass has made it, with the row's text still in the cache: a
    // computation that reads every row once does so in the same pass
    // instead of reading the rows a second time, which for a table far
    // larger than the cache costs as much as the pass. During the call the
    // rows after E are not made yet.
    using TVisit = std::function<void(const TExpandedRows &Rows, int E)>;
    explicit TExpandedRows(const TcsvList &Source, const QStringList &Indexed = {}, const TVisit &Visit = {});

    int Count() const { return int(m_rows.size()); }
    // The row of the bookings table that row E comes from (Datalink).
    int SourceRow(int E) const { return m_rows[size_t(E)].Source; }
    // The number of row E's single booking within its split booking, from
    // 1 (SplittID); 0 for a normal booking.
    int Part(int E) const { return m_rows[size_t(E)].Part; }

    // A field looked up once, for reading it from many rows.
    class TField
    {
        friend class TExpandedRows;
        enum Kind { Stored, Link, SplitNumber };
        Kind m_kind = Stored;
        QString m_tag;    // in the bookings table; empty for a field it lacks
        int m_cell = -1;  // a part row's cell for the field; -2: emptied
        int m_index = -1; // among the fields found at once
    };
    TField Field(const QString &Name) const;

    // Row E's value of the field, a view valid while this reader lives.
    // Datalink and SplittID are numbers made on reading: for them the view
    // is empty, read them with Value, SourceRow or Part.
    QStringView View(const TField &Field, int E) const
    {
        const Row &row = m_rows[size_t(E)];
        if (Field.m_kind != TField::Stored || Field.m_tag.isEmpty())
            return {};
        if (row.Part > 0 && Field.m_cell != -1)
            return Field.m_cell < 0 ? QStringView()
                                    : SpanView(row.Source, m_cells[size_t(row.Cells)][size_t(Field.m_cell)]);
        if (Field.m_index >= 0)
            return SpanView(row.Source, m_spans[size_t(row.Source) * m_width + size_t(Field.m_index)]);
        return m_source.GetTagValue(m_source.Data.at(row.Source), Field.m_tag);
    }
    QString Value(const TField &Field, int E) const;
    QString Value(const QString &Name, int E) const { return Value(Field(Name), E); }

private:
    // A value within its source row: [Begin, Begin + Length); Begin -1 for
    // a field the row lacks.
    struct Span
    {
        qint32 Begin = -1;
        qint32 Length = 0;
    };
    struct Row
    {
        int Source;
        int Part;  // 0: a normal booking
        int Cells; // a part row's index in m_cells
    };

    QStringView SpanView(int SourceRow, Span Value) const
    {
        return Value.Begin < 0 ? QStringView()
                               : QStringView(m_source.Data.at(SourceRow)).sliced(Value.Begin, Value.Length);
    }

    TcsvList m_source;
    QStringList m_indexedTags; // Kategorie, Splittbuchung, then the fields named
    size_t m_width = 0;        // the number of indexed tags
    std::vector<Span> m_spans; // per source row, one per indexed tag
    std::vector<Row> m_rows;
    std::vector<std::array<Span, ebCellCount>> m_cells;
};
