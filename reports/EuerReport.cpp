#include "reports/EuerReport.h"

#include "app/Utils.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Older EÜR texts that bookings may still carry, tried in this order; each
// replaces the whole text when it occurs in it.
const std::array<std::pair<QString, QString>, 3> OldEuerTexts = {{
    {QStringLiteral("GWG-Sammelposten (150-1000)"),
     QStringLiteral("Auflösung Sammelposten § 6 A 2a EStG")},
    {QStringLiteral("Übrige Betriebsausgaben"),
     QStringLiteral("Übrige unbeschränkt abziehbare Betriebsausgaben")},
    {QStringLiteral("Porto, Telefon, Büromaterial"),
     QStringLiteral("Aufwendungen für Telekommunikation")},
}};

constexpr int DefaultAfAYears = 3;
constexpr long double SammelpostenDivisor = 5.0L;
constexpr long double HalfYearDivisor = 2.0L;

// What one row of the expanded table contributes, read once: every line is
// tested against every booking, and the conversions give the same answer
// each time.
struct Booking
{
    bool InPeriod = false;
    int Text = -1;               // the EUER text, after the replacements
    bool AusEmpty = true;        // counts nowhere
    bool NettoOk = false;
    long double Netto = 0;
    bool MWStEmpty = true;
    bool MWStOk = false;
    long double MWSt = 0;
    int Years = DefaultAfAYears; // 0 makes the depreciation fail
    bool SecondHalf = false;     // dated on or after 1 July of its year

    // Whether the block of the sums is entered at all.
    bool Counts() const { return InPeriod && !AusEmpty && NettoOk; }
};

// The distinct EUER texts and, for each, the lines whose name it contains:
// a file uses a handful of texts, so each is tested against the names once.
class EuerTexts
{
public:
    explicit EuerTexts(const QStringList &Names) : m_names(Names) {}

    int Id(const QString &Text)
    {
        const auto known = m_ids.constFind(Text);
        if (known != m_ids.cend())
            return *known;
        std::vector<char> matches(m_names.size());
        for (qsizetype k = 0; k < m_names.size(); ++k)
            matches[k] = Text.contains(m_names.at(k));
        m_matches.push_back(std::move(matches));
        const int id = int(m_matches.size() - 1);
        m_ids.insert(Text, id);
        return id;
    }
    // Line is 0-based.
    bool Matches(int Id, int Line) const { return m_matches[Id][Line]; }

private:
    QStringList m_names;
    QHash<QString, int> m_ids;
    std::vector<std::vector<char>> m_matches;
};

Booking ReadBooking(const TcsvList &Table, int Row, const QDate &Start, const QDate &End,
                    EuerTexts &Texts)
{
    Booking b;
    // A date that is no date raises ConvertError and ends the report.
    const QDate datum = StrToDate(Table.GetValue(QStringLiteral("Datum"), Row));
    b.InPeriod = Start <= datum && datum <= End;
    if (!b.InPeriod)
        return b;

    QString euer = Table.GetValue(QStringLiteral("EUER"), Row);
    for (const auto &[older, newer] : OldEuerTexts) {
        if (euer.contains(older))
            euer = newer;
    }
    b.Text = Texts.Id(euer);
    b.AusEmpty = Table.GetValue(QStringLiteral("Aus"), Row).isEmpty();
    b.NettoOk = TryStrToFloat(Table.GetValue(QStringLiteral("Netto"), Row), b.Netto);
    const QString mwst = Table.GetValue(QStringLiteral("MWSt"), Row);
    b.MWStEmpty = mwst.isEmpty();
    b.MWStOk = !b.MWStEmpty && TryStrToFloat(mwst, b.MWSt);
    b.Years = StrToIntDef(Table.GetValue(QStringLiteral("AfA"), Row), DefaultAfAYears);
    b.SecondHalf = datum >= QDate(datum.year(), 7, 1);
    return b;
}

// The sums of one line, added in table order.
struct LineSums
{
    long double Net = 0;
    long double Gross = 0;
    long double AfA = 0;
    bool AfACounted = false;

    // A Netto or MWSt that is no number, or a period of 0 years, ends the
    // booking's share where it fails; what it has added so far stays.
    void Add(const Booking &B, bool AfALine)
    {
        Net += B.Netto;
        if (!B.MWStEmpty && !B.MWStOk)
            return;
        // The gross sum is net plus VAT, not Aus.
        Gross = B.MWStEmpty ? Gross + B.Netto : Gross + B.Netto + B.MWSt;
        if (!AfALine || B.Years == 0)
            return;
        long double share = B.Netto / B.Years;
        if (B.SecondHalf)
            share /= HalfYearDivisor;
        AfA += share;
        AfACounted = true;
    }
};

} // namespace

void ComputeEuerReport(TEuerReport &Report, const TcsvList &Source,
                       const QString &SelectedYear)
{
    const QChar sep(u'#');

    const QDate start = StrToDate(QStringLiteral("01.01.") + SelectedYear);
    const QDate end = StrToDate(QStringLiteral("31.12.") + SelectedYear);
    Report.Caption = QStringLiteral("Report ") + QStringLiteral("EÜR-Betriebsausgaben ( ")
                     + FormatYear(start) + QStringLiteral(" )");

    const int n = CountTokens(sep, EuerCategories);
    const int rowCount = n + 3;
    const int lastRow = rowCount - 1;
    Report.Cells.resize(rowCount); // rows present keep their text
    Report.Cells[0] = {QStringLiteral("Zeile"), QStringLiteral("EÜR-Bezugsfeld"),
                       QStringLiteral("Summe Netto"), QStringLiteral("AfA"),
                       QStringLiteral("Summe Brutto")};

    // Rows 1 to n take the form lines 1 to n, the totals row the last one;
    // the spacer row before it stays as it is.
    for (int i = 1; i <= rowCount - 2; ++i) {
        if (i == rowCount - 2)
            Report.Cells[lastRow][TEuerReport::colZeile]
                = GetToken(sep, EuerLines, CountTokens(sep, EuerLines));
        else
            Report.Cells[i][TEuerReport::colZeile] = GetToken(sep, EuerLines, i);
    }

    QStringList names;
    for (int k = 1; k <= n; ++k)
        names.append(GetToken(sep, EuerCategories, k).mid(3, 1000));

    const std::unique_ptr<TcsvList> table = ExpandSplittbuchungen(Source);
    const int bookingCount = int(table->Data.size());
    std::vector<Booking> bookings;
    bookings.reserve(bookingCount);
    std::vector<int> counting; // the bookings that enter the sums, in table order
    EuerTexts texts(names);

    for (int k = 1; k <= n; ++k) {
        auto &row = Report.Cells[k];
        const QString &name = names.at(k - 1);
        row[TEuerReport::colName] = name;
        // Only lines with counted depreciation write this cell below; an
        // empty one shows nothing instead of a figure from another year.
        row[TEuerReport::colAfA].clear();

        const bool afaLine = name.contains(QStringLiteral("AfA"));
        LineSums sums;
        const auto writeAfa = [&] {
            if (sums.AfACounted)
                row[TEuerReport::colAfA] = FormatFixed2(sums.AfA);
        };

        if (k == 1) {
            // The first line reads the bookings, in table order, so a date
            // that fails does so at the same booking and the same point.
            try {
                for (int j = 0; j < bookingCount; ++j) {
                    bookings.push_back(ReadBooking(*table, j, start, end, texts));
                    const Booking &b = bookings.back();
                    if (!b.Counts())
                        continue;
                    counting.push_back(j);
                    if (texts.Matches(b.Text, k - 1))
                        sums.Add(b, afaLine);
                }
            } catch (...) {
                writeAfa();
                throw;
            }
        } else {
            for (const int j : counting) {
                const Booking &b = bookings[j];
                if (texts.Matches(b.Text, k - 1))
                    sums.Add(b, afaLine);
            }
        }
        writeAfa();

        if (name.contains(QStringLiteral("Sammelposten")))
            row[TEuerReport::colAfA] = FormatFixed2(sums.Net / SammelpostenDivisor);
        row[TEuerReport::colNetto] = FormatFixed2(sums.Net);
        row[TEuerReport::colBrutto] = FormatFixed2(sums.Gross);
    }

    // The totals add the lines as shown, with two decimals each.
    long double netTotal = 0;
    long double grossTotal = 0;
    for (int k = 1; k <= n; ++k) {
        netTotal += StrToFloat(Report.Cells[k][TEuerReport::colNetto]);
        grossTotal += StrToFloat(Report.Cells[k][TEuerReport::colBrutto]);
    }
    auto &totals = Report.Cells[lastRow];
    totals[TEuerReport::colName] = QStringLiteral("Summe über alles:");
    totals[TEuerReport::colNetto] = FormatFixed2(netTotal);
    totals[TEuerReport::colBrutto] = FormatFixed2(grossTotal);
}

TReportCellText ReportAmountCellText(const QString &Cell)
{
    const QString trimmed = Cell.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed == QStringLiteral("0,00"))
        return {QStringLiteral("-"), false};
    return {Cell + QStringLiteral(" €"), true};
}
