#include "bookings/ExpandSplittbuchungen.h"

#include "app/Utils.h"
#include "bookings/Splittbuchung.h"
#include "data/qv_csv.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

namespace {

// Source tag → the expanded table's tags of the same definition.
using TagMap = QHash<QString, QStringList>;

// Field names compare as the tables compare them: A-Z as a-z.
QString NameKey(const QString &Name)
{
    QString key = Name;
    for (QChar &c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

// The tag map, or an empty map when every source field keeps its number
// (a file numbered 1 to N, as the program numbers its files): then the rows
// are copied as they are.
//
// A file may define a name twice (hand-edited files do), and every table
// reads a name through its first definition. The k-th definition of a name
// in the source, in the order of its definitions, goes to the k-th
// definition of that name in the expanded table, so the first goes to the
// first: a value is read under the same name from both tables, and a
// second definition's value never takes the first one's place. A tag that
// two names share is filed under both.
TagMap SourceToExpandedTags(const TcsvList &Source, const TcsvList &Expanded)
{
    QHash<QString, QStringList> expandedTags;
    for (const TCSVFieldDef &def : Expanded.FieldDefs)
        expandedTags[NameKey(def.Name)].append(def.Nr);

    TagMap map;
    QHash<QString, int> seen;
    for (const TCSVFieldDef &def : Source.FieldDefs) {
        const QString name = NameKey(def.Name);
        const int k = seen[name]++;
        const QStringList tags = expandedTags.value(name);
        // An empty tag is no field; a definition repeated with its number
        // has no definition of its own in the expanded table.
        if (def.Nr.isEmpty() || k >= tags.size())
            continue;
        QStringList &mapped = map[def.Nr];
        if (!mapped.contains(tags.at(k)))
            mapped.append(tags.at(k));
    }
    bool identity = true;
    for (auto it = map.cbegin(); it != map.cend() && identity; ++it)
        identity = it->size() == 1 && it->first() == it.key();
    if (identity)
        map.clear();
    return map;
}

// The row with every field filed under its new tags. A field whose tag the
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
        const auto tags = Map.constFind(field.left(sep).toString());
        if (tags == Map.cend())
            continue;
        for (const QString &tag : *tags) {
            if (!out.isEmpty())
                out += FieldSep;
            out += tag;
            out += field.mid(sep);
        }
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

        const QString parts = Source.GetLineValue(row, splittbuchung);
        const int count = CountTokens(SplitPartSep, parts);
        if (count == 0)
            continue;
        const QString empfaenger = Source.GetLineValue(row, QStringLiteral("Empfaenger"));
        const QString datum = Source.GetLineValue(row, QStringLiteral("Datum"));
        QString head = row;
        Source.SetLineValue(head, splittbuchung, QString());
        head = copyRow(head);

        for (int p = 1; p <= count; ++p) {
            const TEinzelbuchung cells = EinzelbuchungFromString(GetToken(SplitPartSep, parts, p));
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
