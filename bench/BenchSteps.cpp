/*
 * Sets up the program-wide table and builds lists of named steps for the benchmarks to time. Each
 * step is a closure over the globals DataList, SortIndex, SortField and CurrentFileName.
 * InitBenchProgram has to run first, and the opening steps load a file and build what the later
 * steps read. The storing steps depend on running in their listed order, since the later ones look
 * up the row that the first one appended.
 */
#include "bench/BenchSteps.h"

#include "bench/BenchData.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BelegCalc.h"
#include "bookings/BelegLists.h"
#include "bookings/BookingList.h"
#include "bookings/Categories.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDate>

#include <memory>

void InitBenchProgram()
{
    InitUtils();
    InitGlobals();
    // Replaces the DataList that InitGlobals left with a table that uses the program's separators.
    delete DataList;
    DataList = new TcsvList(QChar(1), QChar(8));
}

QList<TBenchStep> OpeningSteps(const QString &FileName)
{
    return {
        {"open: load", [FileName] {
             CurrentFileName = FileName;
             DataList->LoadFromFile(FileName, DefaultFieldList);
         }},
        {"open: ID scan, the booking dialog's lists", [] { CheckOpenedBookingIDs(MaxBookingID, [](int) {}); }},
        {"open: index by date", [] {
             SortField = QStringLiteral("Datum");
             FillSortIndex(*SortIndex, *DataList, SortField);
         }},
        {"open: balance pass", [] { CalcMoney(QString(), 0); }},
        {"open: categories used (\"&Öffnen\")", [] { AddUsedKats(); }},
    };
}

QDate MiddleDate()
{
    // Uses a local index, so the shared SortIndex and SortField are left as they are; with 10000
    // rows, for example, it takes the row at position 5000.
    TSortIndex index;
    FillSortIndex(index, *DataList, QStringLiteral("Datum"));
    if (index.IsEmpty())
        return QDate::currentDate();
    return StrToDate(DataList->GetValue(QStringLiteral("Datum"), index.Objects(index.Count() / 2)));
}

QList<TBenchStep> StoringSteps(const QString &SortBy, const QDate &Date, int FirstBeleg, const QByteArray &Prefix)
{
    // What the dialog holds for a typical expense: 11,90 with 19 % VAT.
    auto row = std::make_shared<int>(-1);
    // Held in shared pointers, so that each run of the list, and every copy of its steps, counts
    // on from the same voucher number and row.
    auto beleg = std::make_shared<int>(FirstBeleg);
    const auto select = [row] { SortIndex->IndexOfObject(*row); };
    // The sort field and the index are set when the list is built, not when a step runs.
    SortField = SortBy;
    FillSortIndex(*SortIndex, *DataList, SortField);
    return {
        {Prefix + "row appended, key added", [row, beleg, select, Date] {
             TBillValues values;
             values.Beleg = QString::number((*beleg)++);
             values.Datum = DateToStr(Date);
             values.Buchungstext = QStringLiteral("Briefmarken");
             values.Empfaenger = QStringLiteral("Deutsche Post");
             values.EUER = QStringLiteral("Übrige unbeschränkt abziehbare Betriebsausgaben");
             values.Betrag = QStringLiteral("11,90");
             values.MWStProz = QStringLiteral("19");
             values.MWSt = QStringLiteral("1,90");
             values.Netto = NettoFromUSt(values.Betrag, values.MWSt);
             values.Kat = QStringLiteral("Büro");
             values.UKat = QStringLiteral("Porto");
             DataList->Data.append(BuildBillRow(*DataList, values, BalanceToday, true, MaxBookingID));
             *row = int(DataList->Data.size()) - 1;
             AddRowSortKey(*SortIndex, *DataList, SortField, *row);
             select();
         }},
        // A new booking is saved once, as the dialog does it.
        {Prefix + "save", [] { SaveDataFile(CurrentFileName); }},
        {Prefix + "balance pass", [] { CalcMoney(QString(), 0); }},
        {Prefix + "index by the sort field", [select] {
             FillSortIndex(*SortIndex, *DataList, SortField);
             select();
         }},
    };
}

QList<TBenchStep> StoringSteps(const QString &SortBy, int FirstBeleg, const QByteArray &Prefix)
{
    // Today's date is taken once, when the list is built.
    return StoringSteps(SortBy, QDate::currentDate(), FirstBeleg, Prefix);
}
