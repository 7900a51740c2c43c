/*
 * Reads one booking row into editor lines and writes edited lines back; StoreBookingFields checks
 * nothing, so UnstorableField must run first to keep separators and line breaks out of the row.
 */
#include "bookings/FieldEditor.h"

#include "data/qv_csv.h"

QList<TFieldLine> BookingFields(const TcsvList &List, int Row)
{
    QList<TFieldLine> lines;
    lines.reserve(List.FieldDefs.size());
    for (const TCSVFieldDef &def : List.FieldDefs)
        lines.append({def.Nr, def.Name, List.GetValue(def.Name, Row)});
    return lines;
}

int UnstorableField(const TcsvList &List, const QList<TFieldLine> &Lines)
{
    // Answers the first offending index, so the editor can point at that line.
    for (int i = 0; i < Lines.size(); ++i) {
        const QString &value = Lines.at(i).Value;
        if (value.contains(List.FieldSep) || value.contains(List.ValueSep)
            || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            return i;
    }
    return -1;
}

void StoreBookingFields(TcsvList &List, int Row, const QList<TFieldLine> &Lines)
{
    for (const TFieldLine &line : Lines)
        List.SetValue(line.Name, line.Value, Row);
}
