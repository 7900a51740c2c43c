#include "bookings/ExpandedRows.h"

#include <QtGlobal>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The first position from Pos on whose character is at most Highest (the
// separators are control characters, below every character of a value),
// or Size.
qsizetype NextSeparator(const char16_t *Text, qsizetype Pos, qsizetype Size, char16_t Highest)
{
#ifdef __SSE2__
    const __m128i limit = _mm_set1_epi16(short(Highest));
    for (; Pos + 8 <= Size; Pos += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Text + Pos));
        // 0 exactly where a character is at most Highest.
        const __m128i above = _mm_subs_epu16(chars, limit);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128()));
        if (mask != 0)
            return Pos + qCountTrailingZeroBits(quint32(mask)) / 2;
    }
#endif
    for (; Pos < Size; ++Pos)
        if (Text[Pos] <= Highest)
            return Pos;
    return Size;
}

constexpr int KategorieIndex = 0;
constexpr int SplittbuchungIndex = 1;

// The pieces of Text between the separators, as GetToken numbers its
// tokens: a separator at the end opens no piece, the empty text has none.
template <typename Visit>
void ForEachToken(QStringView Text, QChar Sep, Visit &&visit)
{
    qsizetype from = 0;
    while (from < Text.size()) {
        qsizetype sep = Text.indexOf(Sep, from);
        if (sep < 0)
            sep = Text.size();
        visit(from, sep - from);
        from = sep + 1;
    }
}

} // namespace

TExpandedRows::TExpandedRows(const TcsvList &Source, const QStringList &Indexed)
    : m_source(Source)
{
    m_indexedTags = {m_source.GetFieldNr(QStringLiteral("Kategorie")),
                     m_source.GetFieldNr(QStringLiteral("Splittbuchung"))};
    for (const QString &name : Indexed)
        m_indexedTags.append(m_source.GetFieldNr(name));
    const size_t width = size_t(m_indexedTags.size());
    const char16_t fieldSep = m_source.FieldSep.unicode();
    const char16_t valueSep = m_source.ValueSep.unicode();
    const char16_t highestSep = std::max(fieldSep, valueSep);
    // Tags of up to three characters, as the program's tags are, compare
    // as one number: their characters and, in the top bits, their length.
    // 0 for a longer or empty tag, which is compared as text.
    const auto packTag = [](const char16_t *Text, qsizetype Length) -> quint64 {
        if (Length == 0 || Length > 3)
            return 0;
        quint64 packed = 0;
        for (qsizetype i = 0; i < Length; ++i)
            packed = packed << 16 | Text[i];
        return packed | quint64(Length) << 62;
    };
    std::vector<quint64> packedTags;
    for (const QString &tag : std::as_const(m_indexedTags))
        packedTags.push_back(packTag(reinterpret_cast<const char16_t *>(tag.utf16()), tag.size()));

    m_spans.resize(size_t(m_source.Data.size()) * width);
    m_rows.reserve(size_t(m_source.Data.size()));
    for (int r = 0; r < m_source.Data.size(); ++r) {
        // One pass over the row: each field's tag is the text before its
        // first value separator, and the first field of a tag is the one
        // the table reads, as GetLineValue finds it.
        const QString &row = m_source.Data.at(r);
        const auto *text = reinterpret_cast<const char16_t *>(row.utf16());
        const qsizetype size = row.size();
        Span *spans = m_spans.data() + size_t(r) * width;
        qsizetype fieldBegin = 0;
        qsizetype valueBegin = -1;
        size_t found = 0;
        // The end of the row ends its last field.
        for (qsizetype j = NextSeparator(text, 0, size, highestSep);;
             j = NextSeparator(text, j + 1, size, highestSep)) {
            const char16_t c = j < size ? text[j] : fieldSep;
            if (c == valueSep) {
                if (valueBegin < 0)
                    valueBegin = j + 1;
                continue;
            }
            if (c != fieldSep)
                continue;
            // A field without a value separator has no tag.
            if (valueBegin >= 0) {
                const char16_t *tag = text + fieldBegin;
                const qsizetype tagLength = valueBegin - 1 - fieldBegin;
                const quint64 packed = packTag(tag, tagLength);
                for (size_t k = 0; k < width; ++k) {
                    if (spans[k].Begin >= 0 || m_indexedTags.at(k).isEmpty())
                        continue;
                    const bool same = packed != 0 || packedTags[k] != 0
                                          ? packed == packedTags[k]
                                          : QStringView(tag, tagLength) == m_indexedTags.at(k);
                    if (same) {
                        spans[k] = {qint32(valueBegin), qint32(j - valueBegin)};
                        ++found;
                    }
                }
            }
            if (j == size)
                break;
            fieldBegin = j + 1;
            valueBegin = -1;
            // Every field found; Splittbuchung only matters in a split
            // booking, which says so in its Kategorie.
            if (found == width
                || (found == width - 1 && spans[SplittbuchungIndex].Begin < 0
                    && spans[KategorieIndex].Begin >= 0
                    && SpanView(r, spans[KategorieIndex]) != SplittbuchungKategorie))
                break;
        }

        if (SpanView(r, spans[KategorieIndex]) != SplittbuchungKategorie) {
            m_rows.push_back({r, 0, -1});
            continue;
        }
        // One row per single booking; a split booking without any gives
        // none.
        const Span parts = spans[SplittbuchungIndex];
        if (parts.Begin < 0)
            continue;
        int p = 0;
        ForEachToken(SpanView(r, parts), SplitPartSep, [&](qsizetype PartBegin, qsizetype PartLength) {
            std::array<Span, ebCellCount> cells;
            for (Span &cell : cells)
                cell = {parts.Begin + qint32(PartBegin), 0};
            int c = 0;
            ForEachToken(QStringView(text + parts.Begin + PartBegin, PartLength), SplitCellSep,
                         [&](qsizetype CellBegin, qsizetype CellLength) {
                             if (c < ebCellCount)
                                 cells[size_t(c)] = {qint32(parts.Begin + PartBegin + CellBegin),
                                                     qint32(CellLength)};
                             ++c;
                         });
            m_rows.push_back({r, ++p, int(m_cells.size())});
            m_cells.push_back(cells);
        });
    }
}

QStringView TExpandedRows::SpanView(int SourceRow, Span Value) const
{
    if (Value.Begin < 0)
        return {};
    return QStringView(m_source.Data.at(SourceRow)).mid(Value.Begin, Value.Length);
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
    field.m_index = int(m_indexedTags.indexOf(field.m_tag));
    return field;
}

QStringView TExpandedRows::View(const TField &Field, int E) const
{
    const Row &row = m_rows[size_t(E)];
    if (Field.m_kind != TField::Stored || Field.m_tag.isEmpty())
        return {};
    if (row.Part > 0 && Field.m_cell != -1)
        return Field.m_cell < 0 ? QStringView()
                                : SpanView(row.Source, m_cells[size_t(row.Cells)][size_t(Field.m_cell)]);
    if (Field.m_index >= 0) {
        const size_t width = size_t(m_indexedTags.size());
        return SpanView(row.Source, m_spans[size_t(row.Source) * width + size_t(Field.m_index)]);
    }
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
