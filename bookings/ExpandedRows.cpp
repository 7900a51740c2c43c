#include "bookings/ExpandedRows.h"

#include "app/Utils.h"

namespace {

// The fields a part row takes from its single booking, with the cell each
// comes from; Splittbuchung is emptied. Every other field is the split
// booking's own.
struct PartField
{
    const char *Name;
    int Cell;
};
constexpr PartField PartFields[] = {
    {"Buchungstext", ebBuchungstext}, {"Kategorie", ebKategorie}, {"Aus", ebAus},
    {"EUER", ebEUER},                 {"Netto", ebNetto},         {"MWSt", ebMWSt},
    {"Splittbuchung", -2},
};

} // namespace

TExpandedRows::TExpandedRows(const TcsvList &Source)
    : m_source(Source)
{
    const QString kategorie = m_source.GetFieldNr(QStringLiteral("Kategorie"));
    const QString splittbuchung = m_source.GetFieldNr(QStringLiteral("Splittbuchung"));
    m_rows.reserve(size_t(m_source.Data.size()));
    for (int r = 0; r < m_source.Data.size(); ++r) {
        const QString &row = m_source.Data.at(r);
        if (m_source.GetTagValue(row, kategorie) != SplittbuchungKategorie) {
            m_rows.push_back({r, 0, -1});
            continue;
        }
        // A split booking without parts gives no row.
        const QString parts = m_source.GetTagValue(row, splittbuchung).toString();
        const int count = CountTokens(SplitPartSep, parts);
        for (int p = 1; p <= count; ++p) {
            m_rows.push_back({r, p, int(m_parts.size())});
            m_parts.push_back(EinzelbuchungFromString(GetToken(SplitPartSep, parts, p)));
        }
    }
}

TExpandedRows::TField TExpandedRows::Field(const QString &Name) const
{
    TField field;
    field.m_tag = m_source.GetFieldNr(Name);
    if (field.m_tag.isEmpty()) {
        if (Name.compare(QLatin1String("SplittID"), Qt::CaseInsensitive) == 0)
            field.m_kind = TField::SplitNumber;
        return field;
    }
    // Names are compared as the table compares them: by their tags.
    if (field.m_tag == m_source.GetFieldNr(QStringLiteral("Datalink")))
        field.m_kind = TField::Link;
    else if (field.m_tag == m_source.GetFieldNr(QStringLiteral("SplittID")))
        field.m_kind = TField::SplitNumber;
    for (const PartField &part : PartFields)
        if (field.m_tag == m_source.GetFieldNr(QLatin1String(part.Name)))
            field.m_cell = part.Cell;
    return field;
}

QStringView TExpandedRows::View(const TField &Field, int E) const
{
    const Row &row = m_rows[size_t(E)];
    if (Field.m_kind != TField::Stored || Field.m_tag.isEmpty())
        return {};
    if (row.Part > 0 && Field.m_cell != -1)
        return Field.m_cell < 0 ? QStringView() : QStringView(m_parts[size_t(row.Cells)][size_t(Field.m_cell)]);
    return m_source.GetTagValue(m_source.Data.at(row.Source), Field.m_tag);
}

QString TExpandedRows::Value(const TField &Field, int E) const
{
    const Row &row = m_rows[size_t(E)];
    switch (Field.m_kind) {
    case TField::Link:
        return QString::number(row.Source);
    case TField::SplitNumber:
        // A normal booking's row is copied as it is: a SplittID of its own
        // would be read, as unlikely as it is.
        if (row.Part > 0)
            return QString::number(row.Part);
        return m_source.GetTagValue(m_source.Data.at(row.Source), Field.m_tag).toString();
    case TField::Stored:
        break;
    }
    return View(Field, E).toString();
}
