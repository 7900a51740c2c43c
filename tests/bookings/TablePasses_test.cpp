// The passes over a whole table (the field reader, the sort keys of every
// row, the index built from them, the balance pass) against the
// straightforward forms they replace, row by row through GetValue,
// RowSortKey, Add and SetValue, on generated tables: split bookings, gaps,
// bad values, non-ASCII texts, odd field definitions.

#include "tests/bookings/BookingTable.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/BelegCalc.h"
#include "bookings/BelegLists.h"
#include "bookings/KatList.h"
#include "bookings/SortIndex.h"
#include "bookings/TextCollation.h"
#include "data/Errors.h"
#include "data/Globals.h"

#include <QDateTime>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>

namespace {

const QStringList FieldNames = {"Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto",
                                "MWSt", "MWStProz", "Bestand", "ID", "EUER", "AfA",
                                "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"};

class Generator
{
public:
    explicit Generator(unsigned Seed) : m_random(Seed) {}

    int below(int N) { return int(m_random() % unsigned(N)); }
    bool chance(int Percent) { return below(100) < Percent; }
    template <typename T>
    const T &pick(const QList<T> &Items) { return Items.at(below(int(Items.size()))); }

    QString digits(int Count)
    {
        QString text;
        for (int i = 0; i < Count; ++i)
            text += QChar(u'0' + below(10));
        return text;
    }

    QString date()
    {
        static const QStringList odd = {"", "1.2.2011", "31.02.2011", "abc", "2011-03-01",
                                        "ä1.01.2011", " 01.03.2011", "01.03.2011 ", "00.00.0000",
                                        "01.13.2011", "1.1.11", "01.03.20111", "١٢.٠٣.٢٠١١"};
        if (chance(12))
            return pick(odd);
        return QStringLiteral("%1.%2.%3")
            .arg(1 + below(28), 2, 10, QLatin1Char('0'))
            .arg(1 + below(12), 2, 10, QLatin1Char('0'))
            .arg(2009 + below(4));
    }

    QString beleg()
    {
        static const QStringList odd = {"", "A12", "ß7", "-5", "1 2", "0", "00000000", "123456789012"};
        return chance(15) ? pick(odd) : digits(1 + below(6));
    }

    QString amount()
    {
        static const QStringList odd = {"", "abc", "0", "0,00", "-0,001", "1.000,00", "1e3",
                                        "99999999999999,99", "0,005", "-3,5", "12,345", "€5",
                                        "1,2,3", " 5"};
        if (chance(15))
            return pick(odd);
        const QString cents = digits(2);
        return (chance(10) ? QStringLiteral("-") : QString()) + QString::number(below(5000)) + ','
               + cents;
    }

    QString text()
    {
        static const QStringList words = {"Büro", "büro", "BÜRO", "Reise", "reise", "Straße",
                                          "Æble", "Øl", "Ζήτα", "日本", "😀", "a", "", "Z",
                                          "10", "9", "Café", "cafe", "Ärger", "Zebra"};
        QString text = pick(words);
        if (chance(30))
            text += ' ' + pick(words);
        return text;
    }

    // A row of the table, the fields in any order, some missing; now and
    // then a field twice, a field without its ValueSep, an empty field, or
    // a value that holds the ValueSep.
    QString row(const TcsvList &Table)
    {
        QStringList fields;
        for (const QString &name : FieldNames) {
            if (chance(15))
                continue;
            QString value;
            if (name == "Datum")
                value = date();
            else if (name == "Beleg")
                value = beleg();
            else if (name == "Aus" || name == "Netto" || name == "MWSt" || name == "Bestand")
                value = name == "MWSt" && chance(20) ? QStringLiteral("0") : amount();
            else if (name == "Splittbuchung")
                value = chance(70) ? QString() : QStringLiteral("J");
            else
                value = text();
            if (chance(3))
                value += Table.ValueSep + text();
            fields.append(Table.GetFieldNr(name) + Table.ValueSep + value);
            if (chance(3))
                fields.append(Table.GetFieldNr(name) + Table.ValueSep + amount());
        }
        if (chance(4))
            fields.append(Table.GetFieldNr(pick(FieldNames)));
        if (chance(4))
            fields.append(QString());
        std::shuffle(fields.begin(), fields.end(), m_random);
        return fields.join(Table.FieldSep);
    }

    std::mt19937 &engine() { return m_random; }

private:
    std::mt19937 m_random;
};

// The definitions a table may come with: those of a new file; tags longer
// than four characters; a name defined twice (the first counts); a tag
// that is the front of another; a name without a tag; a tag that holds a
// separator (no file of the program's has one, the reader must still agree).
enum class Definitions { NewFile, LongTags, Twice, Prefixes, Missing, SeparatorInTag };

std::unique_ptr<TcsvList> makeTable(Definitions Kind, Generator &Gen, int Rows)
{
    auto table = std::make_unique<TcsvList>(QChar(1), QChar(8));
    table->NewFile(FieldNames.join(QChar(1)));
    QList<TCSVFieldDef> &defs = table->FieldDefs;
    switch (Kind) {
    case Definitions::NewFile:
        break;
    case Definitions::LongTags:
        for (qsizetype i = 0; i < defs.size(); ++i)
            defs[i].Nr = QString::number(100000 + i * 7);
        break;
    case Definitions::Twice:
        defs.prepend(TCSVFieldDef{"aus", "77"}); // names compare without regard to case
        defs.append(TCSVFieldDef{"Datum", "78"});
        break;
    case Definitions::Prefixes:
        for (qsizetype i = 0; i < defs.size(); ++i)
            defs[i].Nr = QString(int(i) + 1, QLatin1Char('1'));
        break;
    case Definitions::Missing:
        defs.removeIf([](const TCSVFieldDef &d) { return d.Name == "Bestand" || d.Name == "MWSt"; });
        defs.append(TCSVFieldDef{"Netto", ""});
        break;
    case Definitions::SeparatorInTag:
        defs[4].Nr = QStringLiteral("5") + QChar(8) + QStringLiteral("5");
        break;
    }
    for (int i = 0; i < Rows; ++i)
        table->Data.append(Gen.row(*table));
    return table;
}

const Definitions AllDefinitions[] = {Definitions::NewFile, Definitions::LongTags, Definitions::Twice,
                                      Definitions::Prefixes, Definitions::Missing,
                                      Definitions::SeparatorInTag};

// What adding the rows one by one gives: sorted by collation keys, equal
// keys in descending row order.
std::vector<int> referenceOrder(const QStringList &Keys)
{
    TextCollation collation;
    std::vector<QCollatorSortKey> sortKeys;
    for (const QString &key : Keys)
        sortKeys.push_back(collation.SortKey(key));
    std::vector<int> rows(size_t(Keys.size()));
    std::iota(rows.begin(), rows.end(), 0);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int order = sortKeys[size_t(a)].compare(sortKeys[size_t(b)]);
        return order != 0 ? order < 0 : a > b;
    });
    return rows;
}

std::vector<int> rowsOf(const TSortIndex &Index)
{
    std::vector<int> rows;
    for (int i = 0; i < Index.Count(); ++i)
        rows.push_back(Index.Objects(i));
    return rows;
}

// The balance pass row by row, as it reads in the plainest form.
TBalanceResult referenceBalance(TcsvList &List, const TSortIndex &Index, const QString &SelectedYear,
                                int PeriodIndex, const QDateTime &Now)
{
    TBalanceResult result;
    result.YearText = PeriodYearText(SelectedYear, Now.date());
    result.PeriodIndex = PeriodIndex;
    const TPeriod period = PeriodOf(StrToInt(result.YearText), result.PeriodIndex);
    long double balance = 0;
    long double shown = 0;
    const QDateTime start = Now;
    QDateTime earliest = start;
    QDateTime latest(QDate(1900, 1, 1), QTime(0, 0));
    for (int i = 0; i < Index.Count(); ++i) {
        const int row = Index.Objects(i);
        const QDate date = StrToDate(List.GetValue("Datum", row));
        const QDateTime at(date, QTime(0, 0));
        if (at < earliest)
            earliest = at;
        if (at > latest)
            latest = at;
        const QString aus = List.GetValue("Aus", row);
        if (!aus.isEmpty()) {
            balance -= StrToFloat(aus);
            if (date >= period.From && date <= period.To) {
                const QString mwst = List.GetValue("MWSt", row);
                const long double netto = StrToFloatDef(List.GetValue("Netto", row), 0);
                result.Vat += StrToFloatDef(mwst, 0);
                result.Net += netto;
                if (mwst == "0")
                    result.NoVat += netto;
            }
        }
        List.SetValue("Bestand", FormatFixed2(balance), row);
        if (date <= Now.date())
            shown = balance;
    }
    result.Earliest = earliest;
    result.Latest = std::max(latest, earliest);
    result.HasRows = !List.Data.isEmpty();
    result.Shown = shown;
    return result;
}

// A pass's outcome: its result, or the exception it raised.
struct Outcome
{
    TBalanceResult Result;
    QString Failure;
};

void expectSameResult(const TBalanceResult &Got, const TBalanceResult &Want)
{
    EXPECT_EQ(Got.YearText, Want.YearText);
    EXPECT_EQ(Got.HasRows, Want.HasRows);
    EXPECT_EQ(Got.Shown, Want.Shown);
    EXPECT_EQ(Got.Net, Want.Net);
    EXPECT_EQ(Got.Vat, Want.Vat);
    EXPECT_EQ(Got.NoVat, Want.NoVat);
    EXPECT_EQ(Got.Earliest, Want.Earliest);
    EXPECT_EQ(Got.Latest, Want.Latest);
}

template <typename Pass>
Outcome run(Pass &&P)
{
    Outcome outcome;
    try {
        outcome.Result = P();
    } catch (const ConvertError &e) {
        outcome.Failure = "ConvertError: " + e.message();
    } catch (const AppError &e) {
        outcome.Failure = "AppError: " + e.message();
    }
    return outcome;
}

} // namespace

TEST(TablePasses, FieldReaderFindsWhatGetValueFinds)
{
    Generator gen(18);
    for (const Definitions kind : AllDefinitions) {
        const auto table = makeTable(kind, gen, 400);
        const QStringList names = {"Datum", "Aus", "MWSt", "Netto", "Bestand", "Beleg", "Kategorie", "Fehlt"};
        TFieldReader reader(*table, {names[0], names[1], names[2], names[3], names[4], names[5],
                                     names[6], names[7]});
        // Rows of the table and a few written by hand around the tags.
        QStringList rows = table->Data;
        const QString t = table->GetFieldNr("Aus");
        const QChar f = table->FieldSep;
        const QChar v = table->ValueSep;
        rows << QString() << t << t + v << v + t << f + t + v + "1" << t + t + v + "2" + f + t + v + "3"
             << QString(f) + f + t + v + f << "0" + t + v + "4" + f + t + "0" + v + "5";
        for (int r = 0; r < rows.size(); ++r) {
            reader.Read(rows.at(r));
            for (int k = 0; k < names.size(); ++k) {
                const QString expected = table->GetLineValue(rows.at(r), names[k]);
                ASSERT_EQ(reader.Value(k).toString(), expected)
                    << int(kind) << " row " << r << " field " << names[k].toStdString();
            }
        }
    }
}

TEST(TablePasses, SortKeysOfEveryRowAreThoseOfEachRow)
{
    Generator gen(1802);
    const QStringList fields = {"Datum", "Beleg", "Aus", "Netto", "Bestand", "Kategorie",
                                "Buchungstext", "Fehlt", "datum"};
    for (const Definitions kind : AllDefinitions) {
        const auto table = makeTable(kind, gen, 300);
        for (const QString &field : fields) {
            const TRowKeys keys = RowSortKeys(*table, field);
            ASSERT_EQ(keys.Count(), table->Data.size());
            for (int row = 0; row < table->Data.size(); ++row)
                ASSERT_EQ(keys.Key(row).toString(), RowSortKey(*table, field, row))
                    << int(kind) << " " << field.toStdString() << " row " << row;
        }
    }
}

TEST(TablePasses, IndexHoldsTheRowsInTheOrderOfAddingThemOneByOne)
{
    Generator gen(180);
    const QStringList fields = {"Datum", "Beleg", "Aus", "Kategorie", "Buchungstext", "Fehlt"};
    for (const Definitions kind : {Definitions::NewFile, Definitions::Twice, Definitions::Missing}) {
        const auto table = makeTable(kind, gen, 500);
        // Many equal keys: rows copied.
        for (int i = 0; i < 60; ++i)
            table->Data.append(table->Data.at(gen.below(int(table->Data.size()))));
        for (const QString &field : fields) {
            QStringList keys;
            for (int row = 0; row < table->Data.size(); ++row)
                keys.append(RowSortKey(*table, field, row));
            const std::vector<int> expected = referenceOrder(keys);

            TSortIndex filled;
            FillSortIndex(filled, *table, field);
            EXPECT_EQ(rowsOf(filled), expected) << int(kind) << " " << field.toStdString();
            for (int i = 0; i < filled.Count(); ++i)
                ASSERT_EQ(filled.Strings(i), keys.at(filled.Objects(i)));
            EXPECT_TRUE(IsCurrentSortIndex(filled, *table, field));

            TSortIndex added;
            for (int row = 0; row < keys.size(); ++row)
                added.Add(keys.at(row), row);
            EXPECT_EQ(rowsOf(added), expected) << int(kind) << " " << field.toStdString();

            // Rebuilding an index that is current keeps it; one that is out
            // of date (a key changed, a row appended) is rebuilt.
            FillSortIndex(added, *table, field);
            EXPECT_EQ(rowsOf(added), expected);
            TSortIndex stale;
            FillSortIndex(stale, *table, field);
            table->Data.append(gen.row(*table));
            const int appended = int(table->Data.size()) - 1;
            AddRowSortKey(filled, *table, field, appended);
            FillSortIndex(stale, *table, field);
            keys.append(RowSortKey(*table, field, appended));
            EXPECT_EQ(rowsOf(stale), referenceOrder(keys)) << field.toStdString();
            EXPECT_EQ(rowsOf(filled), referenceOrder(keys)) << field.toStdString();
            const QString changed = table->Data.at(7);
            table->Data.replace(7, gen.row(*table));
            keys[7] = RowSortKey(*table, field, 7);
            FillSortIndex(filled, *table, field);
            EXPECT_EQ(rowsOf(filled), referenceOrder(keys)) << field.toStdString();
            table->Data.replace(7, changed);
            table->Data.removeLast();
        }
    }
}

TEST(TablePasses, BalancePassWritesWhatTheRowByRowPassWrites)
{
    struct Case
    {
        QString year;
        int period;
        QDateTime now;
    };
    const Case cases[] = {
        {"", 0, QDateTime(QDate(2011, 3, 25), QTime(10, 30))},
        {"2010", 2, QDateTime(QDate(2010, 6, 30), QTime(0, 0))},
        {"2012", 7, QDateTime(QDate(2009, 1, 1), QTime(0, 0, 1))},
    };
    Generator gen(1803);
    for (const Definitions kind : AllDefinitions) {
        for (const Case &c : cases) {
            for (int round = 0; round < 5; ++round) {
                const auto table = makeTable(kind, gen, 150 + gen.below(150));
                // Mostly clean tables, which run to the end; now and then
                // one that stops at a bad date or amount.
                if (round < 3) {
                    for (int row = 0; row < table->Data.size(); ++row) {
                        QDate date;
                        if (!TryStrToDate(table->GetValue("Datum", row), date))
                            table->SetValue("Datum", "15.06.2010", row);
                        long double amount = 0;
                        const QString aus = table->GetValue("Aus", row);
                        if (!aus.isEmpty() && !TryStrToFloat(aus, amount))
                            table->SetValue("Aus", QString::number(gen.below(100000)) + ",5", row);
                    }
                }
                TSortIndex index;
                FillSortIndex(index, *table, "Datum");
                TcsvList expected = *table;
                const Outcome want = run([&] { return referenceBalance(expected, index, c.year, c.period, c.now); });
                const Outcome got = run([&] { return CalcBalance(*table, index, c.year, c.period, c.now); });
                ASSERT_EQ(got.Failure, want.Failure) << int(kind);
                ASSERT_EQ(table->Data, expected.Data) << int(kind);
                if (!want.Failure.isEmpty())
                    continue;
                expectSameResult(got.Result, want.Result);
            }
        }
    }
}

TEST(TablePasses, BalancesNearHalfACentAreRoundedAsPrintfRoundsThem)
{
    // Sums that land on or next to half a cent, and large ones.
    const QStringList amounts = {"0,005", "0,015", "0,025", "1,005", "2,675", "0,125", "-0,005",
                                 "99999999999,995", "0,004999", "0,0050001", "123456789012,345",
                                 "0,1", "0,2", "0,3", "-0,3", "0,0000000001", "-0,0000000001",
                                 "99999999999999,99", "-9999999999999,995"};
    for (const QString &first : amounts) {
        for (const QString &second : amounts) {
            const auto table = MakeTable({{{"Datum", "01.01.2011"}, {"Beleg", "1"}, {"Aus", first}},
                                          {{"Datum", "02.01.2011"}, {"Beleg", "2"}, {"Aus", second}}});
            TSortIndex index;
            FillSortIndex(index, *table, "Datum");
            CalcBalance(*table, index, "2011", 0, QDateTime(QDate(2011, 3, 1), QTime(0, 0)));
            const long double one = -StrToFloat(first);
            EXPECT_EQ(table->GetValue("Bestand", 0), FormatFixed2(one)) << first.toStdString();
            EXPECT_EQ(table->GetValue("Bestand", 1), FormatFixed2(one - StrToFloat(second)))
                << first.toStdString() << " " << second.toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// What is kept current from the table's changes, against what is built anew

namespace {

// A row of the table as a booking the dialog stores: a date that is one, an
// amount that is one, the other fields as generated.
void cleanRow(TcsvList &Table, Generator &Gen, int Row)
{
    QDate date;
    if (!TryStrToDate(Table.GetValue("Datum", Row), date))
        Table.SetValue("Datum", QStringLiteral("%1.06.2010").arg(1 + Gen.below(28), 2, 10, QLatin1Char('0')), Row);
    long double amount = 0;
    const QString aus = Table.GetValue("Aus", Row);
    if (!aus.isEmpty() && !TryStrToFloat(aus, amount))
        Table.SetValue("Aus", QString::number(Gen.below(100000)) + ",5", Row);
}

// A clean table: every pass over it runs to the end.
std::unique_ptr<TcsvList> cleanTable(Definitions Kind, Generator &Gen, int Rows)
{
    auto table = makeTable(Kind, Gen, Rows);
    for (int row = 0; row < table->Data.size(); ++row)
        cleanRow(*table, Gen, row);
    return table;
}

// The rows in the order of an index, and as a grid shows them from the top
// in either direction.
std::vector<int> displayed(const TSortIndex &Index, bool Down)
{
    std::vector<int> rows;
    for (int r = 0; r < Index.Count(); ++r)
        rows.push_back(Index.Objects(GetListPos(r, Index.Count(), Down)));
    return rows;
}

QByteArray savedBytes(const TcsvList &Table, const QString &Name)
{
    Table.SaveToFile(Name);
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An index known to be current (from the table's changes alone) is exactly
// what a rebuild gives, and FillSortIndex makes any index that: after rows
// added as the dialog adds them, fields written in the sort field or in
// another, the balance written, rows replaced, removed and inserted, and a
// definition that changes what a key reads.
TEST(TablePasses, AnIndexKnownCurrentIsWhatARebuildGives)
{
    Generator gen(2501);
    const QStringList fields = {"Datum", "Beleg", "Aus", "Bestand", "Kategorie", "Buchungstext", "Fehlt"};
    for (const Definitions kind : {Definitions::NewFile, Definitions::Twice, Definitions::Prefixes,
                                   Definitions::SeparatorInTag}) {
        for (const QString &field : fields) {
            SCOPED_TRACE(std::to_string(int(kind)) + " " + field.toStdString());
            const auto table = makeTable(kind, gen, 200);
            TSortIndex kept;
            FillSortIndex(kept, *table, field);
            int keptCurrent = 0;
            for (int step = 0; step < 40; ++step) {
                const int rows = int(table->Data.size());
                const int row = gen.below(rows);
                const int op = gen.below(9);
                switch (op) {
                case 0: // the dialog's new booking
                case 1:
                    table->Data.append(gen.row(*table));
                    AddRowSortKey(kept, *table, field, rows);
                    break;
                case 2: // a row appended the index does not hear of
                    table->Data.append(gen.row(*table));
                    break;
                case 3:
                    table->SetValue(field, gen.text(), row);
                    break;
                case 4:
                    table->SetValue(gen.pick(FieldNames), gen.amount(), row);
                    break;
                case 5: { // the balance pass
                    TFieldWriter bestand(*table, table->GetFieldNr("Bestand"));
                    bestand.Append(row, u"-1,00");
                    break;
                }
                case 6:
                    table->Data.replace(row, gen.row(*table));
                    break;
                case 7: // the delete command
                    table->Data.removeAt(row);
                    if (kept.IndexOfObject(row) >= 0)
                        kept.Delete(kept.IndexOfObject(row));
                    break;
                case 8:
                    if (gen.chance(50))
                        table->Data.insert(row, gen.row(*table));
                    else
                        table->FieldDefs.append(TCSVFieldDef{"Fehlt", QString::number(1 + gen.below(16))});
                    break;
                }
                TSortIndex rebuilt;
                TRowKeys keys = RowSortKeys(*table, field);
                rebuilt.Assign(std::move(keys));
                if (IsKnownCurrent(kept, *table, field)) {
                    ++keptCurrent;
                    ASSERT_EQ(rowsOf(kept), rowsOf(rebuilt)) << "step " << step << " op " << op;
                }
                FillSortIndex(kept, *table, field);
                ASSERT_EQ(rowsOf(kept), rowsOf(rebuilt)) << "step " << step << " op " << op;
                for (int i = 0; i < kept.Count(); ++i)
                    ASSERT_EQ(kept.Strings(i), rebuilt.Strings(i));
                ASSERT_TRUE(IsKnownCurrent(kept, *table, field));
            }
            EXPECT_GT(keptCurrent, 5) << "the index is seen to be current without a rebuild";
        }
    }
}

// Storing bookings as OK in the booking dialog stores them, with the list
// sorted by each field, gives every row's Bestand, the result of the pass,
// the list's order in both directions and the saved file that the full
// pass and a rebuilt index give: for bookings dated first, in between and
// last, for edits and deletes, across a change of the period, and when a
// stored booking's date or amount does not convert.
TEST(TablePasses, StoringGivesWhatTheFullPassGives)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDateTime now(QDate(2011, 3, 25), QTime(10, 30));
    // Every column of the list.
    const QStringList sortFields = {"Beleg", "Datum", "EUER", "Buchungstext", "Kategorie", "Empfaenger",
                                    "Aus", "Netto", "MWSt", "MWStProz", "Bestand"};
    Generator gen(2502);
    TSortIndex index;
    // Put back also when a failed assertion ends the test early.
    const QScopedValueRollback<TcsvList *> dataList(DataList);
    const QScopedValueRollback<TSortIndex *> sortIndex(SortIndex);
    const QScopedValueRollback<QString> sortField(SortField);
    const QScopedValueRollback<long double> balanceToday(BalanceToday);
    for (const QString &field : sortFields) {
        {
            SCOPED_TRACE(field.toStdString());
            // Every other field more rows than two of the pass's kept states
            // span, so that a booking dated last or in between takes up a
            // kept state past the first row.
            const int rows = sortFields.indexOf(field) % 2 ? 2100 + gen.below(600) : 200 + gen.below(800);
            const auto table = cleanTable(Definitions::NewFile, gen, rows);
            TcsvList reference = *table;
            DataList = table.get();
            SortIndex = &index;
            // Start-up: by date, the balances; then the title clicked.
            SortField = "Datum";
            FillSortIndex(index, *table, SortField);
            CalcMoney(QString(), 0, now);
            SortField = field;
            FillSortIndex(index, *table, SortField);
            {
                TSortIndex byDate;
                FillSortIndex(byDate, reference, "Datum");
                referenceBalance(reference, byDate, QString(), 0, now);
            }

            QString year;
            int period = 0;
            QDateTime at = now;
            for (int store = 0; store < 12; ++store) {
                // New bookings, one of them that does not convert, then
                // edits and deletes among them.
                const int op = store < 8 || store == 9 ? 0 : gen.below(5);
                QString row = gen.row(*table);
                const QString mode = QStringList{"first", "between", "last"}.at(store % 3);
                const QString date = mode == "first"   ? "01.01.2008"
                                     : mode == "last" ? "31.12.2012"
                                                      : QStringLiteral("%1.0%2.2010").arg(10 + gen.below(18)).arg(1 + gen.below(9));
                table->SetLineValue(row, "Datum", date);
                table->SetLineValue(row, "Aus", QString::number(gen.below(100000)) + "," + gen.digits(2));
                // Now and then one that does not convert.
                if (store == 9)
                    table->SetLineValue(row, gen.chance(50) ? "Datum" : "Aus", "abc");
                // The period chosen anew, and a day later.
                if (store == 10) {
                    year = "2010";
                    period = 2 + gen.below(12);
                    at = at.addDays(1);
                }
                const int target = gen.below(int(table->Data.size()));
                const auto storeIn = [&](TcsvList &T, TSortIndex *List) {
                    switch (op) {
                    case 0: // a new booking
                        T.Data.append(row);
                        if (List)
                            AddRowSortKey(*List, T, SortField, int(T.Data.size()) - 1);
                        break;
                    case 1:
                    case 2: // an edited one
                        T.Data.replace(target, row);
                        break;
                    default: // a deleted one
                        T.Data.removeAt(target);
                        if (List && List->IndexOfObject(target) >= 0)
                            List->Delete(List->IndexOfObject(target));
                        break;
                    }
                };
                storeIn(*table, &index);
                storeIn(reference, nullptr);
                const Outcome got = run([&] { return CalcMoney(year, period, at); });
                FillSortIndex(index, *table, SortField);

                TSortIndex byDate;
                FillSortIndex(byDate, reference, "Datum");
                const Outcome want = run([&] { return referenceBalance(reference, byDate, year, period, at); });
                TSortIndex byField;
                FillSortIndex(byField, reference, SortField);

                ASSERT_EQ(got.Failure, want.Failure) << "store " << store;
                ASSERT_EQ(table->Data, reference.Data) << "store " << store;
                for (const bool down : {true, false})
                    ASSERT_EQ(displayed(index, down), displayed(byField, down)) << "store " << store;
                if (!want.Failure.isEmpty()) {
                    // The bad booking goes again, as after a delete.
                    table->Data.removeLast();
                    reference.Data.removeLast();
                    continue;
                }
                expectSameResult(got.Result, want.Result);
                EXPECT_EQ(BalanceToday, want.Result.Shown);
            }
            EXPECT_EQ(savedBytes(*table, folder.filePath("kept.qto")), savedBytes(reference, folder.filePath("full.qto")));
            DataList = nullptr;
        }
    }
}

// The booking dialog's lists kept current with the table (the categories
// for both lists, the completion, the highest ID, the next voucher number)
// give what the walks over every row give, after every kind of change:
// rows added, written in the fields the lists read and in others, replaced,
// removed (the first of a value among them), inserted, a field rewritten
// in many rows, a definition changed, the rows replaced whole. A walk over
// every row hands on each row's ID, which the check after an open reads.
TEST(TablePasses, BookingDialogListsGiveWhatTheWalksGive)
{
    Generator gen(2503);
    // Few values, so that they repeat and their first rows come and go.
    const QStringList kats = {"Büro", "büro:Porto", "Büro:Papier", "Reise:Bahn", "Reise", ":x",
                              "Kfz:Benzin:Super", "Splittbuchung", ""};
    const QStringList texts = {"Porto", "porto Paket", "PORTO", "Straße", "STRASSE", "Übernachtung",
                               "über", "Zebra", "Ærø", ""};
    const QStringList numbers = {"1", "7", "12", "-5", "A-3", "", "99999999999", "0"};
    TKatList katList;
    katList.SetStrings({"Büro", "Kfz:Benzin", "Reise:Zug", "Neu"});
    for (const Definitions kind : {Definitions::NewFile, Definitions::Twice, Definitions::Prefixes,
                                   Definitions::SeparatorInTag}) {
        SCOPED_TRACE(int(kind));
        auto table = makeTable(kind, gen, 60);
        // IDs and voucher numbers mostly of their own, as in a file, so
        // that the highest comes and goes.
        const auto number = [&] { return gen.chance(30) ? gen.pick(numbers) : QString::number(gen.below(100000)); };
        const auto booking = [&] {
            QString row = gen.row(*table);
            table->SetLineValue(row, "Kategorie", gen.pick(kats));
            table->SetLineValue(row, "Buchungstext", gen.pick(texts));
            table->SetLineValue(row, "ID", number());
            table->SetLineValue(row, "Beleg", number());
            return row;
        };
        for (int row = 0; row < table->Data.size(); ++row)
            table->Data.replace(row, booking());
        TBelegLists lists;
        int idWalks = 0;
        for (int step = 0; step < 150; ++step) {
            const int rows = int(table->Data.size());
            const int row = rows > 0 ? gen.below(rows) : 0;
            const int op = gen.below(12);
            switch (op) {
            case 0:
            case 1:
                table->Data.append(booking());
                break;
            case 2:
                if (rows > 0)
                    table->Data.replace(row, booking());
                break;
            case 3:
            case 4:
                if (rows > 0)
                    table->Data.removeAt(row);
                break;
            case 5:
                table->Data.insert(row, booking());
                break;
            case 6:
                if (rows > 0)
                    table->SetValue(gen.pick(QStringList{"Kategorie", "Buchungstext", "ID", "Beleg"}),
                                    gen.chance(50) ? gen.pick(kats) : number(), row);
                break;
            case 7:
                if (rows > 0)
                    table->SetValue(gen.pick(FieldNames), gen.text(), row);
                break;
            case 8: { // the field in many rows, as the balance pass writes
                TFieldWriter writer(*table, table->GetFieldNr(gen.pick(QStringList{"Bestand", "Kategorie"})));
                for (int r = 0; r < rows; r += 5)
                    writer.Append(r, u"1");
                break;
            }
            case 9:
                if (gen.chance(20))
                    table->FieldDefs.prepend(TCSVFieldDef{gen.pick(QStringList{"ID", "Kategorie"}), "17"});
                break;
            case 10:
                if (gen.chance(10)) {
                    // Another file opened.
                    auto other = makeTable(kind, gen, 20);
                    other->Data = QStringList(table->Data).mid(0, qMin(rows, 30));
                    table = std::move(other);
                }
                break;
            default:
                break; // nothing changed
            }
            QList<int> idRows;
            QStringList ids;
            const bool readIDs = lists.Update(*table, [&](int Row, QStringView ID) {
                idRows << Row;
                ids << ID.toString();
            });
            if (readIDs) {
                // What opening a file checks: every row's ID in row order,
                // as field access reads it.
                ++idWalks;
                ASSERT_EQ(idRows.size(), table->Data.size()) << "step " << step << " op " << op;
                for (int r = 0; r < int(idRows.size()); ++r) {
                    ASSERT_EQ(idRows.at(r), r);
                    ASSERT_EQ(ids.at(r), table->GetValue("ID", r)) << "step " << step << " op " << op;
                }
            } else {
                ASSERT_TRUE(idRows.isEmpty()) << "step " << step << " op " << op;
            }

            QStringList firsts;
            for (const QString &value : Column(*table, "Kategorie"))
                if (!value.isEmpty() && !firsts.contains(value))
                    firsts << value;
            ASSERT_EQ(lists.Kategorien().join('|').toStdString(), firsts.join('|').toStdString())
                << "step " << step << " op " << op;
            ASSERT_EQ(MainKategorien(katList, lists.Kategorien()), MainKategorien(katList, *table));
            for (const QString main : {"Büro", "büro", "Reise", "Kfz", "", "Fehlt"})
                ASSERT_EQ(SubKategorien(lists.Kategorien(), katList, main), SubKategorien(*table, katList, main));
            for (const qint32 start : {qint32(INT_MIN + 1), qint32(1), qint32(INT_MAX)}) {
                qint32 kept = start;
                qint32 walked = start;
                RaiseMaxBookingID(lists, kept);
                RaiseMaxBookingID(*table, walked);
                ASSERT_EQ(kept, walked) << "step " << step << " op " << op;
            }
            ASSERT_EQ(lists.NextBelegNr(), NextBelegNr(*table)) << "step " << step << " op " << op;
            for (const QString &text : texts) {
                for (const QString &typed : {text.left(3), text.left(4).toUpper(), text.left(5).toLower(), text}) {
                    ASSERT_EQ(lists.Completion().Complete(typed), CompleteBuchungstext(*table, typed))
                        << "step " << step << " op " << op << " typed " << typed.toStdString();
                }
            }
        }
        EXPECT_GT(idWalks, 1) << "the IDs were read in a walk over every row";
    }
}
