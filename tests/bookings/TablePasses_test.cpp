// The passes over a whole table (the field reader, the sort keys of every
// row, the index built from them, the balance pass) against the
// straightforward forms they replace, row by row through GetValue,
// RowSortKey, Add and SetValue, on generated tables: split bookings, gaps,
// bad values, non-ASCII texts, odd field definitions.

#include "tests/bookings/BookingTable.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/TextCollation.h"
#include "data/Errors.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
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
            table->Data[7] = gen.row(*table);
            keys[7] = RowSortKey(*table, field, 7);
            FillSortIndex(filled, *table, field);
            EXPECT_EQ(rowsOf(filled), referenceOrder(keys)) << field.toStdString();
            table->Data[7] = changed;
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
                EXPECT_EQ(got.Result.YearText, want.Result.YearText);
                EXPECT_EQ(got.Result.HasRows, want.Result.HasRows);
                EXPECT_EQ(got.Result.Shown, want.Result.Shown);
                EXPECT_EQ(got.Result.Net, want.Result.Net);
                EXPECT_EQ(got.Result.Vat, want.Result.Vat);
                EXPECT_EQ(got.Result.NoVat, want.Result.NoVat);
                EXPECT_EQ(got.Result.Earliest, want.Result.Earliest);
                EXPECT_EQ(got.Result.Latest, want.Result.Latest);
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
