#pragma once

// The EÜR report: per expense line of the EÜR form the sums of the net
// amounts, the depreciation (AfA) and the gross amounts of one calendar
// year, and a totals row. The report page's grid shows these cells and the
// report printout reads them.

#include <QList>
#include <QString>

#include <array>

class TcsvList;

// The report as a plain table: Cells[row][column], five columns, row 0 the
// titles. With the 34 lines of the form it has 37 rows: rows 1 to 34 the
// lines, row 35 an empty spacer, row 36 the totals.
struct TEuerReport
{
    static constexpr int ColCount = 5;
    enum Column : int { colZeile = 0, colName, colNetto, colAfA, colBrutto };

    QString Caption; // lbReport
    QList<std::array<QString, ColCount>> Cells;

    int RowCount() const { return int(Cells.size()); }
    const QString &Cell(int Col, int Row) const { return Cells.at(Row).at(Col); }
};

// Recomputes Report for the year SelectedYear (the empty text meaning the
// current year) from the bookings of Source, each part of a split booking
// counting on its own EÜR line. The EÜR tables are EuerCategories and
// EuerLines.
//
// The table is updated in place, like the grid it stands for: columns 0, 1,
// 2 and 4 are rewritten, and column 3 of each line row is emptied before
// the line is computed, so a depreciation figure of another year never
// stays. A booking date that is no date raises ConvertError and ends the
// computation: the caption and the rows written so far are new, the rest
// keeps its earlier text. Amounts that do not convert skip the booking's
// rest without a message.
void ComputeEuerReport(TEuerReport &Report, const TcsvList &Source,
                       const QString &SelectedYear);

// How an amount cell (columns 2 to 4 below the titles) is drawn: nothing for
// an empty text, "-" in the normal colour for zero, otherwise the amount and
// " €" in red, right-aligned.
struct TReportCellText
{
    QString Text; // empty: draw nothing
    bool Red = false;
};
TReportCellText ReportAmountCellText(const QString &Cell);
