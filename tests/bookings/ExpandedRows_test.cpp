#include "bookings/ExpandedRows.h"

#include "bookings/ExpandSplittbuchungen.h"
#include "data/qv_csv.h"
#include "tests/bookings/SplitNotation.h"
#include "tests/reports/GeneratedBookings.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TcsvList Table(const QString &Fields, const QStringList &Rows)
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(Fields);
    table.Data = Rows;
    return table;
}

// Every field of every row reads as in the expanded table that
// ExpandSplittbuchungen builds, and the rows come in its order.
void ExpectSameAsExpandedTable(const TcsvList &Source, const QStringList &Indexed = {})
{
    const auto expanded = ExpandSplittbuchungen(Source);
    const TExpandedRows rows(Source, Indexed);
    ASSERT_EQ(rows.Count(), expanded->Data.size());
    QStringList names;
    for (const TCSVFieldDef &def : expanded->FieldDefs)
        names.append(def.Name);
    for (int e = 0; e < rows.Count(); ++e) {
        SCOPED_TRACE(e);
        for (const QString &name : std::as_const(names))
            EXPECT_EQ(rows.Value(name, e), expanded->GetValue(name, e)) << name;
        if (!Source.GetFieldNr(QStringLiteral("Datalink")).isEmpty()) {
            EXPECT_EQ(QString::number(rows.SourceRow(e)), expanded->GetValue(QStringLiteral("Datalink"), e));
        }
        const QString splittID = expanded->GetValue(QStringLiteral("SplittID"), e);
        EXPECT_EQ(rows.Part(e), splittID.isEmpty() ? 0 : splittID.toInt());
    }
}

} // namespace

// Normal bookings, split bookings with three parts, with none (empty or
// missing Splittbuchung), with a part short of cells and with an empty
// part, a line-break mark, fields the source row lacks.
TEST(ExpandedRows, ReadAsTheExpandedTable)
{
    const QStringList rows{
        N("1~1|2~01.01.2010|3~Büro|4~Normal|5~1,00|6~1,00|16~Laden|14~99"),
        N("1~2|2~02.01.2010|3~Splittbuchung|4~Sammel|5~9,00|6~8,00|11~Splitt|8~Splitt|16~Markt|15~/b/2.jpg|12~4"
          "|13~Toner%schwarz^Büro:Papier^5,95^5,00^0,95^19^Übrige^3$Kabel^Büro:^1,19^1,00$^^^^^^^"),
        N("1~3|2~03.01.2010|3~Splittbuchung|5~1,00|13~"),
        N("1~4|2~04.01.2010|3~Splittbuchung|5~1,00"),
        QString(),
        N("2~05.01.2010|3~Auto:Benzin|6~50,00"),
        N("1~6|2~06.01.2010|3~Splittbuchung|4~Eins|13~Nur^Auto:^2,00^^^^^$"),
    };
    ExpectSameAsExpandedTable(Table(DefaultFields(), rows));

    // Without the fields Netto and Datalink: both read empty.
    QStringList names = DefaultFields().split(QChar(1));
    names.removeAll(QStringLiteral("Netto"));
    names.removeAll(QStringLiteral("Datalink"));
    TcsvList lacking = Table(names.join(QChar(1)), {});
    for (const QString &row : rows) {
        // The same rows, each field under the tag its name has here.
        const TcsvList full = Table(DefaultFields(), {row});
        lacking.Data.append(QString());
        for (const QString &name : std::as_const(names))
            lacking.SetValue(name, full.GetValue(name, 0), int(lacking.Data.size()) - 1);
    }
    ExpectSameAsExpandedTable(lacking);
}

TEST(ExpandedRows, FilesReadAsTheExpandedTable)
{
    TestEnvironment env;
    for (const char *name : {"expand_gaps.qto", "auswertung_2012.qto", "report_2010.qto"}) {
        SCOPED_TRACE(name);
        TcsvList source(QChar(1), QChar(8));
        ASSERT_TRUE(source.LoadFromFile(FixturePath(QString::fromLatin1(name)), DefaultFields()));
        ExpectSameAsExpandedTable(source);
    }
}

// Generated tables with split bookings, fields missing or given twice,
// fields without a tag and bad values: every field reads as in the
// expanded table, whether found in the reader's pass over the row (the
// fields named when it is made, in any order and more than 32 of them) or
// looked up on reading.
TEST(ExpandedRows, GeneratedTablesReadAsTheExpandedTable)
{
    TGeneratedBookingsOptions options;
    options.Kategorien = {"Büro", "Büro:Porto", "Splittbuchung", "", "Reise:Bahn", "Splittbuchung:x"};
    options.EuerTexts = {"", "Gewerbesteuer", "Übrige"};
    options.BadDateEvery = 10;
    const QStringList names = DefaultFields().split(QChar(1));
    QStringList reversed(names.rbegin(), names.rend());
    QStringList many;
    for (int k = 0; k < 3; ++k)
        many += names;
    for (quint32 seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const TcsvList table = GeneratedBookings(seed, options);
        for (const QStringList &indexed : {QStringList(), names, reversed, many,
                                           QStringList{"Datum", "Aus", "Unbekannt"}}) {
            SCOPED_TRACE(indexed.join(QLatin1Char(' ')).toStdString());
            ExpectSameAsExpandedTable(table, indexed);
        }

        // A row handed to the visitor as the pass makes it reads as it
        // does once the pass is done.
        QList<QStringList> visited;
        const TExpandedRows rows(table, names, [&](const TExpandedRows &Rows, int E) {
            EXPECT_EQ(E, visited.size());
            EXPECT_EQ(Rows.Count(), E + 1);
            QStringList values{QString::number(Rows.SourceRow(E)), QString::number(Rows.Part(E))};
            for (const QString &name : names)
                values.append(Rows.Value(name, E));
            visited.append(values);
        });
        ASSERT_EQ(visited.size(), rows.Count());
        for (int e = 0; e < rows.Count(); ++e) {
            QStringList values{QString::number(rows.SourceRow(e)), QString::number(rows.Part(e))};
            for (const QString &name : names)
                values.append(rows.Value(name, e));
            EXPECT_EQ(values, visited[e]) << "row " << e;
        }
    }
}

// The reader shows the bookings as they were when it was made.
TEST(ExpandedRows, KeepsTheBookingsItWasMadeFrom)
{
    TcsvList source = Table(DefaultFields(), {N("2~01.01.2010|3~Büro|6~1,00")});
    const TExpandedRows rows(source);
    source.SetValue(QStringLiteral("Netto"), QStringLiteral("2,00"), 0);
    source.Data.append(N("3~Auto"));
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Value(QStringLiteral("Netto"), 0), QStringLiteral("1,00"));
}
