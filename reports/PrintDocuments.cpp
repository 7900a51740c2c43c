/*
 * Provides the booking list and the EÜR report as documents for the page layout. Each document
 * gives its column titles and widths as '@'-joined strings, which the layout splits. The booking
 * list reads the CSV list through the sort index and prints only rows dated within its range. The
 * report copies the report's cells and prints every row after row 0.
 */
#include "reports/PrintDocuments.h"

#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/qv_csv.h"

namespace {

// These titles also name the CSV fields that the cells read (m_fields). The nine titles pair with
// the nine widths below, which add up to 257 mm.
const QString BookingColumnTitles =
    QStringLiteral("Beleg@Datum@Buchungstext@Kategorie@Empfaenger@Aus@Netto@MWSt@Bestand");
const QString BookingColumnWidths = QStringLiteral("10@20@60@50@50@16@16@16@19");
const QString ReportColumnTitles = QStringLiteral("Zeile@EUR-Feld@Betrag@Betrag-AFA@Summe");
const QString ReportColumnWidths = QStringLiteral("20@90@20@20@20");

} // namespace

TPrintDocument::~TPrintDocument() = default;

TBookingListDocument::TBookingListDocument(const TcsvList &List, const TSortIndex &Index,
                                           bool DownSort, const QDate &From, const QDate &To)
    : m_list(List)
    , m_index(Index)
    , m_downSort(DownSort)
    , m_from(From)
    , m_to(To)
    , m_fields(BookingColumnTitles.split(QLatin1Char('@')))
{
}

QString TBookingListDocument::TitlePrefix() const
{
    return QStringLiteral("Buchungsliste, ");
}

QString TBookingListDocument::ColumnTitles() const
{
    return BookingColumnTitles;
}

QString TBookingListDocument::ColumnWidths() const
{
    return BookingColumnWidths;
}

int TBookingListDocument::PositionCount() const
{
    return m_index.Count();
}

int TBookingListDocument::DataRow(int Position) const
{
    // The 1-based position becomes a 0-based list position, taken in either sort direction; that
    // index entry's object is the data row.
    return m_index.Objects(GetListPos(Position - 1, m_index.Count(), m_downSort));
}

bool TBookingListDocument::IsPrinted(int Position) const
{
    // Both bounds are inclusive. A Datum that does not parse is not caught here.
    const QDate date = StrToDate(m_list.GetValue(QStringLiteral("Datum"), DataRow(Position)));
    return date >= m_from && date <= m_to;
}

QString TBookingListDocument::CellText(int Position, int Column) const
{
    // A column outside 1 to the field count gives the empty text.
    if (Column < 1 || Column > m_fields.size())
        return QString();
    return m_list.GetValue(m_fields.at(Column - 1), DataRow(Position));
}

TEuerReportDocument::TEuerReportDocument(const TEuerReport &Report, const QString &SelectedYear)
    : m_cells(Report.Cells)
    , m_year(FormatYear(StrToDate(QStringLiteral("01.01.") + SelectedYear)))
{
}

QString TEuerReportDocument::TitlePrefix() const
{
    return QStringLiteral("Report EÜR-Betriebsausgaben für ") + m_year + QStringLiteral(", ");
}

QString TEuerReportDocument::ColumnTitles() const
{
    return ReportColumnTitles;
}

QString TEuerReportDocument::ColumnWidths() const
{
    return ReportColumnWidths;
}

int TEuerReportDocument::PositionCount() const
{
    // Row 0 of the cells is skipped, so positions 1 to size − 1 index m_cells directly. With 5
    // cells there are 4 positions; with no cells there are 0.
    return qMax(0, int(m_cells.size()) - 1);
}

QString TEuerReportDocument::CellText(int Position, int Column) const
{
    if (Position < 0 || Position >= m_cells.size() || Column < 1 || Column > TEuerReport::ColCount)
        return QString();
    const QString &text = m_cells.at(Position).at(Column - 1);
    // Only the exact text "0,00" is replaced; any other zero form prints unchanged.
    return text == QLatin1String("0,00") ? QStringLiteral("-") : text;
}
