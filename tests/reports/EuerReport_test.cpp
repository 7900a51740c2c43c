#include "reports/EuerReport.h"

#include "app/Utils.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString DefaultFields()
{
    return QStringList{"Beleg",   "Datum",    "Kategorie", "Buchungstext", "Aus", "Netto",
                       "MWSt",    "MWStProz", "Bestand",   "ID",           "EUER", "AfA",
                       "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"}
        .join(QChar(1));
}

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
