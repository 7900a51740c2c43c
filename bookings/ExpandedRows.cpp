#include "bookings/ExpandedRows.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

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

// Calls Visit(Position) for every position of Sep in Text, in order, and
// then for Size, the end; stops where Visit returns false.
template <typename Visit>
void ForEachSeparator(const char16_t *Text, qsizetype Size, char16_t Sep, Visit &&visit)
{
    qsizetype base = 0;
#ifdef __SSE2__
    const __m128i sep = _mm_set1_epi16(short(Sep));
    for (; base + 16 <= Size; base += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Text + base));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Text + base + 8));
        // One bit per character, set where it is Sep.
        auto mask = quint32(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_cmpeq_epi16(low, sep), _mm_cmpeq_epi16(high, sep))));
        for (; mask != 0; mask &= mask - 1)
            if (!visit(base + qCountTrailingZeroBits(mask)))
                return;
    }
#endif
    for (; base < Size; ++base)
        if (Text[base] == Sep && !visit(base))
            return;
    visit(Size);
}

// The number a tag of one or two digits without a leading zero stands for,
// as most tags are; -1 for any other tag.
int SmallTagNumber(const char16_t *Tag, qsizetype Length)
{
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (Length == 1 && Tag[0] >= u'1' && Tag[0] <= u'9')
        return Tag[0] - u'0';
    if (Length == 2 && Tag[0] >= u'1' && Tag[0] <= u'9' && digit(Tag[1]))
        return (Tag[0] - u'0') * 10 + (Tag[1] - u'0');
    return -1;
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

TExpandedRows::TExpandedRows(const TcsvList &Source, const QStringList &Indexed, const TVisit &Visit)
    : m_source(Source)
{
    m_indexedTags = {m_source.GetFieldNr(QStringLiteral("Kategorie")),
                     m_source.GetFieldNr(QStringLiteral("Splittbuchung"))};
    for (const QString &name : Indexed)
        m_indexedTags.append(m_source.GetFieldNr(name));
    m_width = size_t(m_indexedTags.size());
    const size_t width = m_width;
    const char16_t fieldSep = m_source.FieldSep.unicode();
    const char16_t valueSep = m_source.ValueSep.unicode();
    // Which indexed tags a field's tag is: for the small numbers a table,
    // bit k for tag k; any other tag is compared as text with the indexed
    // tags that are no small number. Equal texts are either both small
    // numbers or both not.
    std::array<quint32, 100> smallTags{};
    std::vector<size_t> otherTags;
    for (size_t k = 0; k < width; ++k) {
        const QString &tag = m_indexedTags.at(k);
        if (tag.isEmpty())
            continue; // a field the table lacks
        const int number = SmallTagNumber(reinterpret_cast<const char16_t *>(tag.utf16()), tag.size());
        if (number >= 0 && k < 32)
            smallTags[size_t(number)] |= 1u << k;
        else
            otherTags.push_back(k);
    }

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
        size_t found = 0;
        bool split = false; // Kategorie found and "Splittbuchung"
        // The end of the row ends its last field.
        ForEachSeparator(text, size, fieldSep, [&](qsizetype FieldEnd) {
            // The tag runs to the field's first value separator; a field
            // without one has no tag.
            const char16_t *const tag = text + fieldBegin;
            qsizetype tagLength = 0;
            while (fieldBegin + tagLength < FieldEnd && tag[tagLength] != valueSep)
                ++tagLength;
            const qsizetype valueBegin = fieldBegin + tagLength + 1;
            const auto take = [&](size_t K) {
                if (spans[K].Begin >= 0)
                    return;
                spans[K] = {qint32(valueBegin), qint32(FieldEnd - valueBegin)};
                ++found;
                if (K == KategorieIndex)
                    split = SpanView(r, spans[K]) == SplittbuchungKategorie;
            };
            if (valueBegin <= FieldEnd) {
                const int number = SmallTagNumber(tag, tagLength);
                if (number >= 0) {
                    for (quint32 bits = smallTags[size_t(number)]; bits != 0; bits &= bits - 1)
                        take(size_t(qCountTrailingZeroBits(bits)));
                } else {
                    for (const size_t k : otherTags)
                        if (QStringView(tag, tagLength) == m_indexedTags.at(k))
                            take(k);
                }
            }
            fieldBegin = FieldEnd + 1;
            // Every field found; Splittbuchung only matters in a split
            // booking, which says so in its Kategorie.
            return !(found == width
                     || (found == width - 1 && spans[KategorieIndex].Begin >= 0 && !split
                         && spans[SplittbuchungIndex].Begin < 0));
        });

        if (!split) {
            m_rows.push_back({r, 0, -1});
            if (Visit)
                Visit(*this, Count() - 1);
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
            if (Visit)
                Visit(*this, Count() - 1);
        });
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
    field.m_index = int(m_indexedTags.indexOf(field.m_tag));
    return field;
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
