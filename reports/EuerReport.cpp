#include "reports/EuerReport.h"

#include "app/Utils.h"
#include "bookings/ExpandedRows.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <exception>
#include <string_view>
#include <unordered_map>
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
    QStringView AfA;             // into the bookings table; read only on a depreciation line
    bool SecondHalf = false;     // dated on or after 1 July of its year

    // Whether the block of the sums is entered at all.
    bool Counts() const { return InPeriod && !AusEmpty && NettoOk; }
    // The period of depreciation; 0 makes the depreciation fail.
    int Years() const { return StrToIntDef(AfA.toString(), DefaultAfAYears); }
};

std::u16string_view Units(QStringView Text)
{
    return {Text.utf16(), size_t(Text.size())};
}

// The distinct EUER texts and, for each, the lines whose name it contains:
// a file uses a handful of texts, so each is replaced and tested against
// the names once.
class EuerTexts
{
public:
    explicit EuerTexts(const QStringList &Names) : m_names(Names) {}

    // The id of a stored EUER text; Stored must stay valid while this
    // object is used.
    int Id(QStringView Stored)
    {
        const auto known = m_stored.find(Units(Stored));
        if (known != m_stored.end())
            return known->second;
        QString text = Stored.toString();
        for (const auto &[older, newer] : OldEuerTexts) {
            if (text.contains(older))
                text = newer;
        }
        const int id = TextId(text);
        m_stored.emplace(Units(Stored), id);
        return id;
    }
    // Line is 0-based.
    bool Matches(int Id, int Line) const { return m_matches[Id][Line]; }

private:
    int TextId(const QString &Text)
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

    QStringList m_names;
    std::unordered_map<std::u16string_view, int> m_stored;
    QHash<QString, int> m_ids; // after the replacements
    std::vector<std::vector<char>> m_matches;
};

// The bookings of the expanded table that enter the sums, each read in
// table order as the reader's pass makes its row, up to a date that is no
// date. The others count on no line.
class Bookings
{
public:
    Bookings(const TcsvList &Source, const QDate &Start, const QDate &End, EuerTexts &Texts)
        : m_start(Start)
        , m_end(End)
        , m_texts(Texts)
    {
        const TExpandedRows rows(Source,
                                 {QStringLiteral("Datum"), QStringLiteral("EUER"), QStringLiteral("Aus"),
                                  QStringLiteral("Netto"), QStringLiteral("MWSt"), QStringLiteral("AfA")},
                                 [this](const TExpandedRows &Rows, int E) {
                                     if (m_failure)
                                         return;
                                     if (E == 0)
                                         FindFields(Rows);
                                     try {
                                         if (const Booking b = Read(Rows, E); b.Counts())
                                             m_counting.push_back(b);
                                     } catch (...) {
                                         m_failure = std::current_exception();
                                     }
                                 });
    }

    // The bookings that count, in table order: of all bookings, or of
    // those before the one whose date is no date.
    const std::vector<Booking> &Counting() const { return m_counting; }
    // Whether a date that is no date ended the reading; its error, raised.
    bool Failed() const { return bool(m_failure); }
    [[noreturn]] void RaiseFailure() const { std::rethrow_exception(m_failure); }

private:
    void FindFields(const TExpandedRows &Rows)
    {
        m_datum = Rows.Field(QStringLiteral("Datum"));
        m_euer = Rows.Field(QStringLiteral("EUER"));
        m_aus = Rows.Field(QStringLiteral("Aus"));
        m_netto = Rows.Field(QStringLiteral("Netto"));
        m_mwst = Rows.Field(QStringLiteral("MWSt"));
        m_afa = Rows.Field(QStringLiteral("AfA"));
    }

    // A date that is no date raises ConvertError.
    Booking Read(const TExpandedRows &Rows, int E)
    {
        Booking b;
        // Bookings come mostly in date order: the same text is the same date.
        const QStringView datumText = Rows.View(m_datum, E);
        if (!m_haveDate || datumText != m_lastDatum) {
            if (!TryStrToDate(datumText, m_lastDate))
                StrToDate(datumText.toString()); // raises the error of that text
            m_lastDatum = datumText;
            m_haveDate = true;
            m_lastInPeriod = m_start <= m_lastDate && m_lastDate <= m_end;
        }
        b.InPeriod = m_lastInPeriod;
        if (!b.InPeriod)
            return b;

        b.Text = m_texts.Id(Rows.View(m_euer, E));
        b.AusEmpty = Rows.View(m_aus, E).isEmpty();
        b.NettoOk = TryStrToFloat(Rows.View(m_netto, E), b.Netto);
        const QStringView mwst = Rows.View(m_mwst, E);
        b.MWStEmpty = mwst.isEmpty();
        b.MWStOk = !b.MWStEmpty && TryStrToFloat(mwst, b.MWSt);
        b.AfA = Rows.View(m_afa, E);
        b.SecondHalf = m_lastDate >= QDate(m_lastDate.year(), 7, 1);
        return b;
    }

    TExpandedRows::TField m_datum;
    TExpandedRows::TField m_euer;
    TExpandedRows::TField m_aus;
    TExpandedRows::TField m_netto;
    TExpandedRows::TField m_mwst;
    TExpandedRows::TField m_afa;
    const QDate m_start;
    const QDate m_end;
    EuerTexts &m_texts;
    bool m_haveDate = false;
    QStringView m_lastDatum; // into the bookings table, valid through the pass
    QDate m_lastDate;
    bool m_lastInPeriod = false;
    std::vector<Booking> m_counting;
    std::exception_ptr m_failure;
};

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
        if (!AfALine)
            return;
        const int years = B.Years();
        if (years == 0)
            return;
        long double share = B.Netto / years;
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

    EuerTexts texts(names);
    const Bookings table(Source, start, end, texts);
    const std::vector<Booking> &bookings = table.Counting();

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

        for (const Booking &b : bookings)
            if (texts.Matches(b.Text, k - 1))
                sums.Add(b, afaLine);
        // A date that is no date ends the first line's pass at its booking:
        // the line has the bookings before it, and no later line is
        // computed.
        if (k == 1 && table.Failed()) {
            writeAfa();
            table.RaiseFailure();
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
