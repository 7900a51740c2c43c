#pragma once

// The two printouts of the program, as the page layout (reports/PageLayout.h)
// reads them: a title, a column grid, and rows numbered by position from 1.

#include "reports/EuerReport.h"

#include <QDate>
#include <QList>
#include <QString>

class TcsvList;
class TSortIndex;

class TPrintDocument
{
public:
    virtual ~TPrintDocument();

    // The title before the print stamp, "Buchungsliste, ".
    virtual QString TitlePrefix() const = 0;
    // Titles and widths in mm of the columns, each list joined by '@'.
    virtual QString ColumnTitles() const = 0;
    virtual QString ColumnWidths() const = 0;
    // Columns 1 to this are left-aligned, the others right-aligned.
    virtual int LeftAlignedColumns() const = 0;
    // How many row slots a page of RowsPerPage rows offers this document.
    virtual int RowSlots(int RowsPerPage) const = 0;

    // The row positions are 1 to PositionCount.
    virtual int PositionCount() const = 0;
    // Whether the row at Position is printed; a row that is not uses up a
    // slot of its page but no space.
    virtual bool IsPrinted(int Position) const = 0;
    // The text of column Column (from 1) of the row at Position.
    virtual QString CellText(int Position, int Column) const = 0;
};

// The booking list: every entry of the display-order index, in display
// order, printed when its date lies within From to To (both included). The
// cells are the fields named by the column titles, as stored.
//
// IsPrinted reads the booking's Datum as a date: one that is no date raises
// ConvertError.
class TBookingListDocument : public TPrintDocument
{
public:
    TBookingListDocument(const TcsvList &List, const TSortIndex &Index, bool DownSort,
                         const QDate &From, const QDate &To);

    QString TitlePrefix() const override;
    QString ColumnTitles() const override;
    QString ColumnWidths() const override;
    int LeftAlignedColumns() const override { return 5; }
    int RowSlots(int RowsPerPage) const override { return RowsPerPage; }
    int PositionCount() const override;
    bool IsPrinted(int Position) const override;
    QString CellText(int Position, int Column) const override;

private:
    int DataRow(int Position) const;

    const TcsvList &m_list;
    const TSortIndex &m_index;
    bool m_downSort;
    QDate m_from;
    QDate m_to;
    QStringList m_fields;
};

// The EÜR report: the report grid's rows below the titles, every one
// printed; column c shows the grid's column c - 1, "0,00" printed as "-".
// The year is SelectedYear's, the current one while it is empty, as the
// report itself takes it.
class TEuerReportDocument : public TPrintDocument
{
public:
    TEuerReportDocument(const TEuerReport &Report, const QString &SelectedYear);

    QString TitlePrefix() const override;
    QString ColumnTitles() const override;
    QString ColumnWidths() const override;
    int LeftAlignedColumns() const override { return 2; }
    // One slot fewer than the booking list.
    int RowSlots(int RowsPerPage) const override { return RowsPerPage - 1; }
    int PositionCount() const override;
    bool IsPrinted(int) const override { return true; }
    QString CellText(int Position, int Column) const override;

private:
    QList<std::array<QString, TEuerReport::ColCount>> m_cells;
    QString m_year;
};
