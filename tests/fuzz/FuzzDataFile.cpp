// The data file from bytes. A refused load leaves the table as it was; an
// accepted one saves, loads again to the same table, and saves again to the
// same bytes. Then sorting, the balance, the expansion of split bookings and
// the EÜR report run over it and raise only the program's own errors; the
// balance writes only amounts in the fixed form, never inf or nan.
#include "tests/fuzz/FuzzSupport.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/EuerReport.h"

#include <QRegularExpression>

#include <cstdint>

namespace {

// Header, rows and definitions. The definitions a load adds stand in the
// header in reverse order, so a second load reads them in another order:
// they are compared as the tag each name finds, and as a set.
struct Content
{
    QStringList Header;
    QStringList Data;
    QStringList Defs;
    bool operator==(const Content &) const = default;
};

Content ContentOf(const TcsvList &Table, bool InOrder = true)
{
    Content content{Table.Header, Table.Data, {}};
    for (const TCSVFieldDef &def : Table.FieldDefs)
        content.Defs << def.Name + QLatin1Char(':') + def.Nr + QLatin1Char('>')
                            + Table.GetFieldNr(def.Name);
    if (!InOrder)
        content.Defs.sort();
    return content;
}

QString Shown(const Content &C)
{
    return ::Shown(C.Header) + QLatin1Char(' ') + ::Shown(C.Data) + QLatin1Char(' ') + ::Shown(C.Defs);
}

TcsvList FilledTable()
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFieldList);
    table.Data << QStringLiteral("1\x08" "1\x01" "2\x08" "01.02.2010\x01" "5\x08" "5,50");
    return table;
}

// The program's own errors end an action with a message; anything else
// would end the program.
template <typename Step>
void OwnErrorsOnly(Step step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // DefaultFieldList and the EÜR tables; the program's folders go into
    // the fuzz folder.
    qputenv("HOME", QFile::encodeName(FuzzFolder()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FuzzFile(QStringLiteral("config"))));
    InitUtils();
    InitGlobals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (DefaultFieldList.isEmpty())
        LLVMFuzzerInitialize(nullptr, nullptr);
    const QString input = FuzzFile(QStringLiteral("input.qto"));
    WriteFuzzFile(input, QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));

    TcsvList table = FilledTable();
    const Content before = ContentOf(table);
    bool loaded = false;
    try {
        loaded = table.LoadFromFile(input, DefaultFieldList);
    } catch (const AppError &) {
    }
    if (!loaded) {
        FUZZ_CHECK(ContentOf(table) == before, QStringLiteral("a refused load changed the table"));
        return 0;
    }
    for (const TCSVFieldDef &def : table.FieldDefs)
        FUZZ_CHECK(!IsIntegerOutOfRange(def.Nr), def.Nr);

    const QString saved = FuzzFile(QStringLiteral("saved.qto"));
    table.SaveToFile(saved);
    const QByteArray bytes = ReadFuzzFile(saved);
    TcsvList again(QChar(1), QChar(8));
    FUZZ_CHECK(again.LoadFromFile(saved, DefaultFieldList), QStringLiteral("a saved file is refused"));
    FUZZ_CHECK(ContentOf(again, false) == ContentOf(table, false),
               Shown(ContentOf(again)) + QStringLiteral(" != ") + Shown(ContentOf(table)));
    again.SaveToFile(saved);
    FUZZ_CHECK(ReadFuzzFile(saved) == bytes, QStringLiteral("the second save differs"));

    TSortIndex index;
    for (const char *field : {"Aus", "Beleg", "Datum"})
        OwnErrorsOnly([&] { FillSortIndex(index, table, QString::fromLatin1(field)); });
    OwnErrorsOnly([&] {
        CalcBalance(table, index, QString(), 0, QDateTime(QDate(2011, 3, 25), QTime(10, 30)));
        // Every balance it wrote is an amount in the fixed form (a file
        // whose Bestand has no number keeps none).
        static const QRegularExpression fixed(QStringLiteral("^-?[0-9]+,[0-9][0-9]$"));
        for (int i = 0; !table.GetFieldNr(QStringLiteral("Bestand")).isEmpty() && i < index.Count(); ++i) {
            const QString bestand = table.GetValue(QStringLiteral("Bestand"), index.Objects(i));
            FUZZ_CHECK(fixed.match(bestand).hasMatch(), bestand);
        }
    });
    OwnErrorsOnly([&] { ExpandSplittbuchungen(table); });
    OwnErrorsOnly([&] {
        TEuerReport report;
        ComputeEuerReport(report, table, QStringLiteral("2010"));
    });
    return 0;
}
