// The split cell (the field Splittbuchung) from bytes, read as the data
// file reads them. Its parts and cells are the tokens the token rules give;
// stored again they read the same; and the expanded table holds one row per
// part with that part's cells.
#include "tests/fuzz/FuzzSupport.h"

#include "app/Utils.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "bookings/Splittbuchung.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // A stored value holds no field separator and no line break: the file's
    // rows and fields end there.
    QString stored = Win1252ToUtf8(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    for (QChar &c : stored)
        if (c == QChar(1) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');

    const TEinzelbuchungen parts = SplitEinzelbuchungen(stored);
    FUZZ_CHECK(parts.size() == CountTokens(SplitPartSep, stored), stored);
    // The same as token by token, for inputs small enough to ask that way.
    if (stored.size() <= 512) {
        for (int p = 1; p <= parts.size(); ++p) {
            const QString part = GetToken(SplitPartSep, stored, p);
            for (int c = 0; c < ebCellCount; ++c)
                FUZZ_CHECK(parts[p - 1][c] == GetToken(SplitCellSep, part, c + 1), part);
        }
    }
    FUZZ_CHECK(SplitEinzelbuchungen(JoinEinzelbuchungen(parts)) == parts, stored);

    TcsvList source(QChar(1), QChar(8));
    source.NewFile(QStringList{"Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt",
                               "MWStProz", "Bestand", "ID", "EUER", "AfA", "Splittbuchung",
                               "Datalink", "Bildliste", "Empfaenger"}
                       .join(QChar(1)));
    source.Data << QString();
    source.SetValue(QStringLiteral("Kategorie"), SplittbuchungKategorie, 0);
    source.SetValue(QStringLiteral("Datum"), QStringLiteral("01.02.2010"), 0);
    source.SetValue(QStringLiteral("Splittbuchung"), stored, 0);
    const auto expanded = ExpandSplittbuchungen(source);
    FUZZ_CHECK(expanded->Data.size() == parts.size(), stored);
    for (int p = 0; p < parts.size(); ++p) {
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("SplittID"), p) == QString::number(p + 1), stored);
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("Datalink"), p) == QStringLiteral("0"), stored);
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("Buchungstext"), p) == parts[p][ebBuchungstext], stored);
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("Kategorie"), p) == parts[p][ebKategorie], stored);
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("Aus"), p) == parts[p][ebAus], stored);
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("EUER"), p) == parts[p][ebEUER], stored);
        FUZZ_CHECK(expanded->GetValue(QStringLiteral("Splittbuchung"), p).isEmpty(), stored);
    }
    return 0;
}
