/*
 * Builds template lines from stored bookings. Each row whose text matches the search yields one
 * line, or, for a split booking, one line per single booking. Every line joins its fields with the
 * separator in the fixed six-field order. Normal bookings need an amount of the chosen type, while
 * split bookings are taken only from Aus.
 */
#include "bookings/Vorlagen.h"

#include "app/Utils.h"
#include "bookings/Splittbuchung.h"
#include "bookings/TextSearch.h"
#include "data/qv_csv.h"

namespace {

QString TemplateLine(const QString &Text, const QString &Kategorie, const QString &Empfaenger,
                     const QString &Betrag, const QString &MWStProz, const QString &Euer)
{
    return Text + TemplateSep + Kategorie + TemplateSep + Empfaenger + TemplateSep + Betrag
           + TemplateSep + MWStProz + TemplateSep + Euer;
}

} // namespace

QStringList FindTemplates(const TcsvList &Data, const QString &SearchText,
                          const QString &BookingType)
{
    QStringList lines;
    const TextSearch search(SearchText);
    // TextSearch decides what counts as empty; a search that ends up empty returns no lines
    // instead of matching every row.
    if (search.Text().isEmpty())
        return lines;

    const bool einnahmen = BookingType == QStringLiteral("Einnahmen");
    const bool ausgaben = BookingType == QStringLiteral("Ausgaben");
    // Any type other than "Einnahmen", including "Ausgaben" or an unknown value, reads Aus for
    // normal bookings.
    const QString amountField = einnahmen ? QStringLiteral("Ein") : QStringLiteral("Aus");

    for (const QString &row : Data.Data) {
        if (!search.Matches(row))
            continue;

        const QString empfaenger = Data.GetLineValue(row, QStringLiteral("Empfaenger"));
        // A normal booking gives one line with its own values; it is skipped when the chosen
        // amount is empty, e.g. an expense while Einnahmen is asked for.
        if (Data.GetLineValue(row, QStringLiteral("Kategorie")) != SplittbuchungKategorie) {
            const QString amount = Data.GetLineValue(row, amountField);
            if (!amount.isEmpty())
                lines.append(TemplateLine(Data.GetLineValue(row, QStringLiteral("Buchungstext")),
                                          Data.GetLineValue(row, QStringLiteral("Kategorie")),
                                          empfaenger, amount,
                                          Data.GetLineValue(row, QStringLiteral("MWStProz")),
                                          Data.GetLineValue(row, QStringLiteral("EUER"))));
            continue;
        }

        // Split bookings count only under Ausgaben. Each part keeps its own text, category and
        // amount but takes the head's payee, read once above.
        if (!ausgaben || Data.GetLineValue(row, QStringLiteral("Aus")).isEmpty())
            continue;
        const TEinzelbuchungen parts
            = SplitEinzelbuchungen(Data.GetLineValue(row, QStringLiteral("Splittbuchung")));
        for (const TEinzelbuchung &part : parts)
            lines.append(TemplateLine(part[ebBuchungstext], part[ebKategorie], empfaenger,
                                      part[ebAus], part[ebMWStProz], part[ebEUER]));
    }
    return lines;
}
