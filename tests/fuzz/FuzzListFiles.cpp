// The category and payee files from bytes, read as the program reads them
// at start: the lists load, their commands raise only the program's own
// errors, and a list saved and read again is the same list.
#include "tests/fuzz/FuzzSupport.h"

#include "bookings/Categories.h"
#include "bookings/KatList.h"
#include "bookings/LineFile.h"
#include "bookings/Payees.h"
#include "data/Errors.h"
#include "data/qv_csv.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    const QString folder = FuzzFolder();
    WriteFuzzFile(KatFileName(folder), bytes);
    WriteFuzzFile(PayeeFileName(folder), bytes);

    TKatList kats;
    LoadKatFile(kats, folder, folder);
    try {
        const QList<TKatNode> nodes = KatTreeNodes(kats);
        KatTreePaths(nodes);
        if (!nodes.isEmpty()) {
            AddSubKat(kats, nodes.first().Main, QStringLiteral("Neu"));
            RenameMainKat(kats, nodes.first().Main, QStringLiteral("Umbenannt"));
        }
    } catch (const AppError &) {
    }
    const TcsvList noBookings(QChar(1), QChar(8));
    SaveKatFile(kats, &noBookings, folder);
    TKatList again;
    LoadKatFile(again, folder, folder);
    FUZZ_CHECK(again.ToStringList() == kats.ToStringList(),
               Shown(again.ToStringList()) + QStringLiteral(" != ") + Shown(kats.ToStringList()));

    QStringList payees;
    LoadPayeeFile(payees, folder);
    AddPayee(payees, QStringLiteral("Post"));
    SortedPayees(payees);
    SavePayeeFile(payees, folder);
    QStringList payeesAgain;
    LoadPayeeFile(payeesAgain, folder);
    FUZZ_CHECK(payeesAgain == payees, Shown(payeesAgain) + QStringLiteral(" != ") + Shown(payees));

    const QStringList lines = LoadLineFile(KatFileName(folder));
    SaveLineFile(KatFileName(folder), lines);
    FUZZ_CHECK(LoadLineFile(KatFileName(folder)) == lines, Shown(lines));
    return 0;
}
