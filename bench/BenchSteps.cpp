#include "bench/BenchSteps.h"

#include "bench/BenchData.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BelegCalc.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDate>

#include <memory>

void InitBenchProgram()
{
    InitUtils();
    InitGlobals();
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
        {"open: index by date", [] {
             SortField = QStringLiteral("Datum");
             FillSortIndex(*SortIndex, *DataList, SortField);
         }},
        {"open: balance pass", [] { CalcMoney(QString(), 0); }},
    };
}

QList<TBenchStep> StoringSteps(int FirstBeleg)
{
    // What the dialog holds for a typical expense: 11,90 with 19 % VAT.
    auto row = std::make_shared<int>(-1);
    auto beleg = std::make_shared<int>(FirstBeleg);
    auto saved = std::make_shared<bool>(false);
    const auto select = [row] { SortIndex->IndexOfObject(*row); };
    return {
        {"store: row built, appended, key added", [row, beleg, select] {
             TBillValues values;
             values.Beleg = QString::number((*beleg)++);
             values.Datum = DateToStr(QDate::currentDate());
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
        // The second save only when the first did not write the file, as
        // the dialog does it.
        {"store: first save", [saved] { *saved = SaveDataFile(CurrentFileName); }},
        {"store: second save", [saved] {
             if (!*saved)
                 SaveDataFile(CurrentFileName);
         }},
        {"store: balance pass", [] { CalcMoney(QString(), 0); }},
        {"store: index by the sort field", [select] {
             FillSortIndex(*SortIndex, *DataList, SortField);
             select();
         }},
    };
}
