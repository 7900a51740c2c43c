#include "bookings/ExpandSplittbuchungen.h"

#include "app/Utils.h"
#include "bookings/Splittbuchung.h"
#include "data/qv_csv.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>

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

// The fields of a part row, in the order they are set.
enum PartField { pfDatalink, pfSplittID, pfBuchungstext, pfKategorie, pfAus, pfEmpfaenger,
                 pfEUER, pfNetto, pfMWSt, pfDatum, pfCount };

// The rows of one split booking's parts: the split booking's row, its
// Splittbuchung emptied, with the part's fields set as SetValue sets them,
// one after the other: the first field of that tag gets the value, and one
// the row lacks is appended when the value is not empty. The row is split
// once per split booking, and every part row is then written in one pass
// instead of searching the row again for each of its fields.
class PartRows
{
public:
    // Keys: tag and value separator of each field, empty for a field the
    // table does not define (it is never set).
    PartRows(const QString &Head, const std::array<QString, pfCount> &Keys, QChar FieldSep)
        : m_head(Head), m_keys(Keys), m_sep(FieldSep)
    {
        if (!m_head.isEmpty())
            m_fields = QStringView(m_head).split(m_sep);
        for (int k = 0; k < pfCount; ++k) {
            m_at[k] = -1;
            for (qsizetype f = 0; !m_keys[k].isEmpty() && f < m_fields.size(); ++f) {
                if (m_fields[f].startsWith(m_keys[k])) {
                    m_at[k] = f;
                    break;
                }
            }
        }
    }

    QString Row(const std::array<QStringView, pfCount> &Values) const
    {
        QString row;
        row.reserve(m_head.size() + 64);
        for (qsizetype f = 0; f < m_fields.size(); ++f) {
            if (f > 0)
                row += m_sep;
            const auto set = std::find(m_at.begin(), m_at.end(), f);
            if (set == m_at.end()) {
                row += m_fields[f];
            } else {
                row += m_keys[set - m_at.begin()];
                row += Values[set - m_at.begin()];
            }
        }
        for (int k = 0; k < pfCount; ++k) {
            if (m_at[k] >= 0 || m_keys[k].isEmpty() || Values[k].isEmpty())
                continue;
            if (!row.isEmpty())
                row += m_sep;
            row += m_keys[k];
            row += Values[k];
        }
        return row;
    }

private:
    QString m_head;
    QList<QStringView> m_fields; // into m_head
    std::array<QString, pfCount> m_keys;
    std::array<qsizetype, pfCount> m_at; // the field each key replaces, -1: appended
    QChar m_sep;
};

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
    std::array<QString, pfCount> partKeys;
    const char *const partFieldNames[pfCount] = {"Datalink", "SplittID", "Buchungstext", "Kategorie",
                                                 "Aus", "Empfaenger", "EUER", "Netto", "MWSt", "Datum"};
    for (int k = 0; k < pfCount; ++k) {
        const QString tag = result->GetFieldNr(QString::fromLatin1(partFieldNames[k]));
        if (!tag.isEmpty())
            partKeys[k] = tag + result->ValueSep;
    }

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
        QString head = row;
        Source.SetLineValue(head, splittbuchung, QString());
        const PartRows partRows(copyRow(head), partKeys, result->FieldSep);

        const QString empfaenger = Source.GetLineValue(row, QStringLiteral("Empfaenger"));
        const QString datum = Source.GetLineValue(row, QStringLiteral("Datum"));
        std::array<QStringView, pfCount> values;
        values[pfDatalink] = rowNr;
        values[pfEmpfaenger] = empfaenger;
        values[pfDatum] = datum;
        for (int p = 1; p <= int(parts.size()); ++p) {
            const auto cells = EinzelbuchungCells(parts.at(p - 1));
            const QString splittID = QString::number(p);
            values[pfSplittID] = splittID;
            values[pfBuchungstext] = cells[ebBuchungstext];
            values[pfKategorie] = cells[ebKategorie];
            values[pfAus] = cells[ebAus];
            values[pfEUER] = cells[ebEUER];
            values[pfNetto] = cells[ebNetto];
            values[pfMWSt] = cells[ebMWSt];
            result->Data.append(partRows.Row(values));
        }
    }
    return result;
}
