#include "bookings/ExpandSplittbuchungen.h"

#include "app/Utils.h"
#include "bookings/Splittbuchung.h"
#include "data/qv_csv.h"

#include <QHash>
#include <QStringView>

namespace {

// Source tag → the expanded table's tag of the same field name.
using TagMap = QHash<QString, QString>;

// The tag map, or an empty map when every source field keeps its number
// (a file numbered 1 to N, as the program numbers its files): then the rows
// are copied as they are.
TagMap SourceToExpandedTags(const TcsvList &Source, const TcsvList &Expanded)
{
    TagMap map;
    bool identity = true;
    for (const TCSVFieldDef &def : Source.FieldDefs) {
        if (def.Nr.isEmpty() || map.contains(def.Nr))
            continue; // an empty tag is no field; for a tag defined twice the first wins
        const QString tag = Expanded.GetFieldNr(def.Name);
        map.insert(def.Nr, tag);
        identity = identity && tag == def.Nr;
    }
    if (identity)
        map.clear();
    return map;
}

// The row with every field filed under its new tag. A field whose tag the
// source does not define cannot be read by name in either table and is
// left out, so it can never pose as another field.
QString Retag(const QString &Row, const TagMap &Map, QChar FieldSep, QChar ValueSep)
{
    QString out;
    out.reserve(Row.size() + 8);
    for (QStringView field : QStringView(Row).tokenize(FieldSep)) {
        const qsizetype sep = field.indexOf(ValueSep);
        if (sep < 0)
            continue;
        const auto tag = Map.constFind(field.left(sep).toString());
        if (tag == Map.cend() || tag->isEmpty())
            continue;
        if (!out.isEmpty())
            out += FieldSep;
        out += *tag;
        out += field.mid(sep);
    }
    return out;
}

} // namespace

std::unique_ptr<TcsvList> ExpandSplittbuchungen(const TcsvList &Source)
{
    auto result = std::make_unique<TcsvList>(QChar(1), QChar(8));
    result->NewFile(Source.GetFieldNames() + QChar(1) + QStringLiteral("SplittID"));
    result->Data.reserve(Source.Data.size());

    const TagMap tags = SourceToExpandedTags(Source, *result);
    const auto copyRow = [&](const QString &Row) {
        return tags.isEmpty() ? Row : Retag(Row, tags, Source.FieldSep, Source.ValueSep);
    };

    const QString kategorie = QStringLiteral("Kategorie");
    const QString datalink = QStringLiteral("Datalink");
    const QString splittbuchung = QStringLiteral("Splittbuchung");

    for (int r = 0; r < Source.Data.size(); ++r) {
        const QString &row = Source.Data.at(r);
        const QString rowNr = QString::number(r);

        if (Source.GetLineValue(row, kategorie) != SplittbuchungKategorie) {
            result->Data.append(copyRow(row));
            // Kategorie, Aus, Netto and Datum would be set to the source
            // row's own values here; the copy holds them already under the
            // same names, so only the link is added.
            result->SetValue(datalink, rowNr, int(result->Data.size() - 1));
            continue;
        }

        // The parts in one walk over the field, however many it holds.
        const QString stored = Source.GetLineValue(row, splittbuchung);
        const QList<QStringView> parts = TokenViews(SplitPartSep, stored);
        if (parts.isEmpty())
            continue;
        const QString empfaenger = Source.GetLineValue(row, QStringLiteral("Empfaenger"));
        const QString datum = Source.GetLineValue(row, QStringLiteral("Datum"));
        QString head = row;
        Source.SetLineValue(head, splittbuchung, QString());
        head = copyRow(head);

        for (int p = 1; p <= int(parts.size()); ++p) {
            const TEinzelbuchung cells = EinzelbuchungFromString(parts.at(p - 1));
            result->Data.append(head);
            const int e = int(result->Data.size() - 1);
            result->SetValue(datalink, rowNr, e);
            result->SetValue(QStringLiteral("SplittID"), QString::number(p), e);
            result->SetValue(QStringLiteral("Buchungstext"), cells[ebBuchungstext], e);
            result->SetValue(kategorie, cells[ebKategorie], e);
            result->SetValue(QStringLiteral("Aus"), cells[ebAus], e);
            result->SetValue(QStringLiteral("Empfaenger"), empfaenger, e);
            result->SetValue(QStringLiteral("EUER"), cells[ebEUER], e);
            result->SetValue(QStringLiteral("Netto"), cells[ebNetto], e);
            result->SetValue(QStringLiteral("MWSt"), cells[ebMWSt], e);
            result->SetValue(QStringLiteral("Datum"), datum, e);
        }
    }
    return result;
}
