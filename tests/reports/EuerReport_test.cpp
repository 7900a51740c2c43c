#include "reports/EuerReport.h"

#include "app/Utils.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/reports/GeneratedBookings.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Tags: 2 Datum, 5 Aus, 6 Netto, 7 MWSt, 11 EUER, 12 AfA.
QString Row(const QString &Notation)
{
    QString row = Notation;
    row.replace(QLatin1Char('|'), QChar(1));
    row.replace(QLatin1Char('~'), QChar(8));
    return row;
}

class EuerReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitUtils();
        InitGlobals();
    }

    TcsvList LoadFixture()
    {
        TcsvList table(QChar(1), QChar(8));
        EXPECT_TRUE(table.LoadFromFile(FixturePath(QStringLiteral("report_2010.qto")),
                                       DefaultFields()));
        return table;
    }

    // The hand-worked grid: one row per line, cells separated by TAB.
    static QList<QStringList> Expected(const QString &Name)
    {
        QFile file(FixturePath(Name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QStringList> rows;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.isEmpty())
                rows.append(line.split(QLatin1Char('\t')));
        }
        return rows;
    }

    static void ExpectGrid(const TEuerReport &Report, const QList<QStringList> &Rows)
    {
        ASSERT_EQ(Report.RowCount(), Rows.size());
        for (int r = 0; r < Rows.size(); ++r) {
            ASSERT_EQ(Rows[r].size(), TEuerReport::ColCount) << "expected row " << r;
            for (int c = 0; c < TEuerReport::ColCount; ++c)
                EXPECT_EQ(Report.Cell(c, r).toStdString(), Rows[r][c].toStdString())
                    << "row " << r << ", column " << c;
        }
    }

    TestEnvironment env;
};

} // namespace

TEST_F(EuerReportTest, Golden2010)
{
    const TcsvList table = LoadFixture();
    TEuerReport report;
    ComputeEuerReport(report, table, QStringLiteral("2010"));
    EXPECT_EQ(report.Caption, QStringLiteral("Report EÜR-Betriebsausgaben ( 2010 )"));
    ExpectGrid(report, Expected(QStringLiteral("report_2010.expected")));
}

// The grid is kept between computations, like the report page's grid. A
// depreciation figure of one year must not stay in the other year's report.
TEST_F(EuerReportTest, OtherYearFirstLeavesNoDepreciationBehind)
{
    const TcsvList table = LoadFixture();
    TEuerReport report;
    ComputeEuerReport(report, table, QStringLiteral("2011"));
    EXPECT_EQ(report.Caption, QStringLiteral("Report EÜR-Betriebsausgaben ( 2011 )"));
    struct Cell {
        int row, col;
        const char *text;
    };
    const Cell cells2011[] = {
        {6, 3, ""},        {7, 2, "900,00"}, {7, 3, "300,00"}, {7, 4, "1071,00"},
        {8, 2, "0,00"},    {8, 3, ""},       {12, 3, "0,00"},  {26, 2, "100,00"},
        {26, 4, "119,00"}, {36, 2, "1000,00"}, {36, 3, ""},    {36, 4, "1190,00"},
    };
    for (const Cell &c : cells2011)
        EXPECT_EQ(report.Cell(c.col, c.row), QString::fromUtf8(c.text))
            << "2011: row " << c.row << ", column " << c.col;

    ComputeEuerReport(report, table, QStringLiteral("2010"));
    ExpectGrid(report, Expected(QStringLiteral("report_2010.expected")));

    ComputeEuerReport(report, table, QStringLiteral("2011"));
    for (const Cell &c : cells2011)
        EXPECT_EQ(report.Cell(c.col, c.row), QString::fromUtf8(c.text))
            << "2011 again: row " << c.row << ", column " << c.col;
}

// An empty year text means the current year; a two-digit year lies in the
// hundred years that begin 50 years back.
TEST_F(EuerReportTest, YearText)
{
    const int year = QDate::currentDate().year();
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields());
    table.Data = {Row(QStringLiteral("2~01.01.%1|5~10,00|6~10,00|11~Gewerbesteuer").arg(year)),
                  Row(QStringLiteral("2~31.12.%1|5~20,00|6~20,00|11~Gewerbesteuer").arg(year - 1))};
    TEuerReport report;
    ComputeEuerReport(report, table, QString());
    EXPECT_EQ(report.Caption,
              QStringLiteral("Report EÜR-Betriebsausgaben ( %1 )").arg(year));
    EXPECT_EQ(report.Cell(2, 31), QStringLiteral("10,00"));

    ComputeEuerReport(report, table, QString::number(year - 1).right(2));
    EXPECT_EQ(report.Caption,
              QStringLiteral("Report EÜR-Betriebsausgaben ( %1 )").arg(year - 1));
    EXPECT_EQ(report.Cell(2, 31), QStringLiteral("20,00"));

    EXPECT_THROW(ComputeEuerReport(report, table, QStringLiteral("zwanzig")), ConvertError);
}

// A booking date that does not convert ends the computation with the
// error: what was written stays, the rest keeps the earlier report's text.
TEST_F(EuerReportTest, DateThatIsNoDateEndsTheComputation)
{
    TEuerReport report;
    ComputeEuerReport(report, LoadFixture(), QStringLiteral("2010"));
    ASSERT_EQ(report.Cell(2, 4), QStringLiteral("150,00"));

    TcsvList broken(QChar(1), QChar(8));
    broken.NewFile(DefaultFields());
    broken.Data = {Row(QStringLiteral("2~01.03.2011|5~10,00|6~10,00|11~Bezogene Fremdleistungen")),
                   Row(QStringLiteral("5~10,00|6~10,00|11~Bezogene Fremdleistungen"))};
    EXPECT_THROW(ComputeEuerReport(report, broken, QStringLiteral("2011")), ConvertError);
    EXPECT_EQ(report.Caption, QStringLiteral("Report EÜR-Betriebsausgaben ( 2011 )"));
    EXPECT_EQ(report.RowCount(), 37);
    EXPECT_EQ(report.Cell(1, 1), QStringLiteral("BAG-P Berufsgruppen § 3 Nr. 26/a ESTG"));
    EXPECT_EQ(report.Cell(2, 4), QStringLiteral("150,00"));
    EXPECT_EQ(report.Cell(3, 8), QStringLiteral("991,67"));
    EXPECT_EQ(report.Cell(2, 36), QStringLiteral("35337,52"));
}

namespace {

// The report as its rules read: the expanded table built, then line after
// line over all of its rows, each value read by its name and converted
// where it is used. The measure for the computation, which reads the rows
// in place and each of them once.
void LiteralEuerReport(TEuerReport &Report, const TcsvList &Source, const QString &Year)
{
    const QChar sep(u'#');
    const QDate start = StrToDate("01.01." + Year);
    const QDate end = StrToDate("31.12." + Year);
    Report.Caption = "Report EÜR-Betriebsausgaben ( " + FormatYear(start) + " )";
    const int n = CountTokens(sep, EuerCategories);
    Report.Cells.resize(n + 3);
    Report.Cells[0] = {"Zeile", "EÜR-Bezugsfeld", "Summe Netto", "AfA", "Summe Brutto"};
    for (int i = 1; i <= n; ++i)
        Report.Cells[i][0] = GetToken(sep, EuerLines, i);
    Report.Cells[n + 2][0] = GetToken(sep, EuerLines, CountTokens(sep, EuerLines));

    const std::unique_ptr<TcsvList> table = ExpandSplittbuchungen(Source);
    const std::pair<QString, QString> older[] = {
        {"GWG-Sammelposten (150-1000)", "Auflösung Sammelposten § 6 A 2a EStG"},
        {"Übrige Betriebsausgaben", "Übrige unbeschränkt abziehbare Betriebsausgaben"},
        {"Porto, Telefon, Büromaterial", "Aufwendungen für Telekommunikation"},
    };
    for (int k = 1; k <= n; ++k) {
        auto &row = Report.Cells[k];
        const QString name = GetToken(sep, EuerCategories, k).mid(3, 1000);
        row[1] = name;
        row[3].clear();
        long double net = 0, gross = 0, afa = 0;
        for (int r = 0; r < table->Data.size(); ++r) {
            const QDate date = StrToDate(table->GetValue("Datum", r));
            if (date < start || date > end)
                continue;
            QString text = table->GetValue("EUER", r);
            for (const auto &[from, to] : older)
                if (text.contains(from))
                    text = to;
            if (!text.contains(name) || table->GetValue("Aus", r).isEmpty())
                continue;
            try {
                const QString netto = table->GetValue("Netto", r);
                const QString mwst = table->GetValue("MWSt", r);
                net += StrToFloat(netto);
                gross = mwst.isEmpty() ? gross + StrToFloat(netto) : gross + StrToFloat(netto) + StrToFloat(mwst);
                if (name.contains("AfA")) {
                    const int years = StrToIntDef(table->GetValue("AfA", r), 3);
                    if (years == 0)
                        throw ConvertError::divisionByZero();
                    long double share = StrToFloat(netto) / years;
                    if (date >= StrToDate("01.07." + QString::number(date.year())))
                        share /= 2.0L;
                    afa += share;
                    row[3] = FormatFixed2(afa);
                }
            } catch (const ConvertError &) {
            }
        }
        if (name.contains("Sammelposten"))
            row[3] = FormatFixed2(net / 5.0L);
        row[2] = FormatFixed2(net);
        row[4] = FormatFixed2(gross);
    }
    long double netTotal = 0, grossTotal = 0;
    for (int k = 1; k <= n; ++k) {
        netTotal += StrToFloat(Report.Cells[k][2]);
        grossTotal += StrToFloat(Report.Cells[k][4]);
    }
    Report.Cells[n + 2][1] = "Summe über alles:";
    Report.Cells[n + 2][2] = FormatFixed2(netTotal);
    Report.Cells[n + 2][4] = FormatFixed2(grossTotal);
}

// The computation's grid and its failure: the message of the error that
// ended it, if one did.
std::string Computed(void (*Compute)(TEuerReport &, const TcsvList &, const QString &), TEuerReport &Report,
                     const TcsvList &Source, const QString &Year)
{
    try {
        Compute(Report, Source, Year);
    } catch (const ConvertError &error) {
        return "ConvertError: " + error.message().toStdString();
    }
    return std::string();
}

} // namespace

// Generated tables with split bookings, missing fields, values that are no
// number or no date, old EÜR texts: every cell as the literal reading has
// it, and a date that is no date ends both at the same row with the same
// message, the cells written so far and the earlier text in the rest.
TEST_F(EuerReportTest, SameGridAsTheExpandedTableReadLineByLine)
{
    TGeneratedBookingsOptions options;
    options.Kategorien = {"Büro", "Büro:Porto", "Auto:Benzin", "Splittbuchung", "", "Reise:Bahn"};
    for (int k = 1; k <= CountTokens(u'#', EuerCategories); ++k)
        options.EuerTexts.append(GetToken(u'#', EuerCategories, k).mid(3, 1000));
    options.EuerTexts << "" << "" << "GWG-Sammelposten (150-1000)" << "Porto, Telefon, Büromaterial"
                      << "Übrige Betriebsausgaben" << "Äußerst Unbekanntes";
    int failures = 0;
    int counted = 0; // lines with a sum
    for (quint32 seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        options.Rows = 20 + int(seed % 7) * 15;
        options.BadDateEvery = seed % 3 == 0 ? 40 : 0;
        const TcsvList table = GeneratedBookings(seed, options);
        for (const QString year : {"2010", "2011"}) {
            SCOPED_TRACE(year.toStdString());
            // Both start from a grid whose every cell holds a text of its
            // own, which stays where nothing writes.
            TEuerReport expected;
            expected.Cells.resize(37);
            for (int r = 0; r < 37; ++r)
                for (int c = 0; c < TEuerReport::ColCount; ++c)
                    expected.Cells[r][c] = QStringLiteral("alt %1/%2").arg(r).arg(c);
            TEuerReport report = expected;
            const std::string expectedFailure = Computed(LiteralEuerReport, expected, table, year);
            EXPECT_EQ(Computed(ComputeEuerReport, report, table, year), expectedFailure);
            failures += !expectedFailure.empty();
            for (int r = 1; r <= 34; ++r)
                counted += expected.Cell(TEuerReport::colNetto, r) != "0,00";
            EXPECT_EQ(report.Caption, expected.Caption);
            ASSERT_EQ(report.RowCount(), expected.RowCount());
            for (int r = 0; r < report.RowCount(); ++r)
                for (int c = 0; c < TEuerReport::ColCount; ++c)
                    EXPECT_EQ(report.Cell(c, r).toStdString(), expected.Cell(c, r).toStdString())
                        << "row " << r << ", column " << c;
        }
    }
    EXPECT_GT(failures, 5) << "dates that are no date in enough tables";
    EXPECT_GT(counted, 500) << "bookings that count in enough tables";
}

TEST(ReportAmountCellText, DrawnText)
{
    struct Case {
        const char *cell;
        const char *text;
        bool red;
    };
    const Case cases[] = {
        {"", "", false},
        {"   ", "", false},
        {"0,00", "-", false},
        {" 0,00 ", "-", false},
        {"12,50", "12,50 €", true},
        {"-3,00", "-3,00 €", true},
        {"0,01", "0,01 €", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        const TReportCellText drawn = ReportAmountCellText(QString::fromUtf8(c.cell));
        EXPECT_EQ(drawn.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(drawn.Red, c.red);
    }
}
