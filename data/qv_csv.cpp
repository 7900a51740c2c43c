#include "data/qv_csv.h"

#include "app/Utils.h"
#include "data/ContentHash.h"
#include "data/Errors.h"
#include "data/FileReplace.h"
#include "data/Win1252.h"

#include <QFile>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const QString Signature = QStringLiteral("@csv-quornisal-file");
const QString FieldDefMarker = QStringLiteral("@csv-fielddef");
const QString DataListMarker = QStringLiteral("@csv-datalist");
const QString MarkerPrefix = QStringLiteral("@csv-");
const QString SectionPrefix = QStringLiteral("@csv-Section:");

// The field list of NewFile and LoadFromFile is always joined by #1,
// whatever the table's own FieldSep is.
constexpr QChar FieldListSep(u'\x01');

inline char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// Names, markers and keys compare without regard to the case of A to Z
// only: "Beleg" equals "beleg", but "Empfänger" never equals "EMPFÄNGER".
// QString's own case folding would fold the umlauts too.
bool SameTextAscii(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        if (A[i] != B[i] && AsciiLower(A[i].unicode()) != AsciiLower(B[i].unicode()))
            return false;
    }
    return true;
}

bool StartsWithAscii(QStringView Text, QStringView Prefix)
{
    return Text.size() >= Prefix.size() && SameTextAscii(Text.left(Prefix.size()), Prefix);
}

// The value of a field in a row: [Begin, End). Begin is -1 when the row
// lacks the field.
struct FieldSpan
{
    qsizetype Begin = -1;
    qsizetype End = -1;
    bool Found() const { return Begin >= 0; }
};

// A tag counts only at the start of the row or right after a FieldSep, so
// that the tag 1 is never taken for the front of 11. Values never hold a
// FieldSep, so every FieldSep is a field boundary and walking them finds the
// first occurrence of FieldSep + tag + ValueSep.
FieldSpan FindField(QStringView Row, QStringView Tag, QChar FieldSep, QChar ValueSep)
{
    const auto keyAt = [&](qsizetype Pos) {
        const qsizetype sepPos = Pos + Tag.size();
        return sepPos < Row.size() && Row[sepPos] == ValueSep && Row.mid(Pos, Tag.size()) == Tag;
    };

    qsizetype valueBegin = -1;
    if (keyAt(0)) {
        valueBegin = Tag.size() + 1;
    } else {
        for (qsizetype sep = Row.indexOf(FieldSep); sep >= 0; sep = Row.indexOf(FieldSep, sep + 1)) {
            if (keyAt(sep + 1)) {
                valueBegin = sep + 1 + Tag.size() + 1;
                break;
            }
        }
    }
    if (valueBegin < 0)
        return {};
    qsizetype valueEnd = Row.indexOf(FieldSep, valueBegin);
    if (valueEnd < 0)
        valueEnd = Row.size();
    return {valueBegin, valueEnd};
}

QString DefinitionLine(const QString &Name, qint64 Nr, QChar FieldSep, QChar ValueSep)
{
    return QStringLiteral("Feldname") + ValueSep + Name + FieldSep + QStringLiteral("Nr")
           + ValueSep + QString::number(Nr);
}

void CheckRow(const QStringList &List, int Row)
{
    if (Row < 0 || Row >= List.size())
        throw ListIndexError::outOfBounds(Row);
}

} // namespace

// ---------------------------------------------------------------------------
// TcsvRows

namespace {

quint64 newIdentity()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

TcsvRows::TcsvRows()
    : m_identity(newIdentity())
{
}

TcsvRows::TcsvRows(const TcsvRows &Other)
    : m_rows(Other.m_rows), m_identity(newIdentity())
{
}

TcsvRows::TcsvRows(TcsvRows &&Other) noexcept
    : m_rows(std::move(Other.m_rows)), m_identity(newIdentity())
{
    Other.m_rows.clear();
    Other.reset();
}

TcsvRows &TcsvRows::operator=(const TcsvRows &Other)
{
    if (this != &Other) {
        m_rows = Other.m_rows;
        reset();
    }
    return *this;
}

TcsvRows &TcsvRows::operator=(TcsvRows &&Other) noexcept
{
    if (this != &Other) {
        m_rows = std::move(Other.m_rows);
        Other.m_rows.clear();
        Other.reset();
        reset();
    }
    return *this;
}

TcsvRows &TcsvRows::operator=(const QStringList &Rows)
{
    m_rows = Rows;
    reset();
    return *this;
}

TcsvRows &TcsvRows::operator=(QStringList &&Rows)
{
    m_rows = std::move(Rows);
    reset();
    return *this;
}

TcsvRows &TcsvRows::operator=(std::initializer_list<QString> Rows)
{
    m_rows = QStringList(Rows);
    reset();
    return *this;
}

void TcsvRows::append(const QString &Row)
{
    m_rows.append(Row);
    note({TRowChange::Appended, int(m_rows.size() - 1), {}});
}

void TcsvRows::append(QString &&Row)
{
    m_rows.append(std::move(Row));
    note({TRowChange::Appended, int(m_rows.size() - 1), {}});
}

void TcsvRows::insert(qsizetype Index, const QString &Row)
{
    if (Index < 0 || Index > m_rows.size())
        throw ListIndexError::outOfBounds(int(Index));
    m_rows.insert(Index, Row);
    note({TRowChange::Inserted, int(Index), {}});
}

void TcsvRows::replace(qsizetype Index, const QString &Row)
{
    edit(Index, {TRowChange::Replaced, int(Index), {}}) = Row;
}

void TcsvRows::removeAt(qsizetype Index)
{
    if (Index < 0 || Index >= m_rows.size())
        throw ListIndexError::outOfBounds(int(Index));
    m_rows.removeAt(Index);
    note({TRowChange::Removed, int(Index), {}});
}

void TcsvRows::removeLast()
{
    removeAt(m_rows.size() - 1);
}

void TcsvRows::clear()
{
    m_rows.clear();
    reset();
}

QString &TcsvRows::edit(qsizetype Index, TRowChange Change)
{
    if (Index < 0 || Index >= m_rows.size())
        throw ListIndexError::outOfBounds(int(Index));
    note(std::move(Change));
    return m_rows[Index];
}

void TcsvRows::note(TRowChange Change)
{
    Change.Revision = ++m_revision;
    if (m_journal.size() == JournalSize) {
        m_journalFrom = m_journal.front().Revision;
        m_journal.pop_front();
    }
    m_journal.push_back(std::move(Change));
}

void TcsvRows::noteRewritten(const QString &Tag, quint64 &Noted)
{
    // Noted is the revision now only when the last change was that write,
    // whose entry is then the journal's last.
    if (Noted != 0 && Noted == m_revision && !m_journal.empty())
        m_journal.back().Revision = ++m_revision;
    else
        note({TRowChange::FieldRewritten, -1, Tag});
    Noted = m_revision;
}

void TcsvRows::reset()
{
    // What was noted before tells nothing about the new rows.
    m_journal.clear();
    m_journalFrom = m_revision;
    note({TRowChange::Reset, -1, {}});
}

std::optional<std::vector<TRowChange>> TcsvRows::ChangesSince(quint64 Revision) const
{
    if (Revision > m_revision)
        return std::nullopt;
    if (Revision == m_revision)
        return std::vector<TRowChange>();
    if (Revision < m_journalFrom)
        return std::nullopt;
    // From the first entry that stands for a change after Revision: the
    // one of a later revision, which is Revision's own when Revision lies
    // between two writes that one entry stands for.
    std::vector<TRowChange> changes;
    for (auto it = std::upper_bound(m_journal.cbegin(), m_journal.cend(), Revision,
                                    [](quint64 R, const TRowChange &Change) { return R < Change.Revision; });
         it != m_journal.cend(); ++it) {
        if (it->Kind == TRowChange::Reset)
            return std::nullopt;
        changes.push_back(*it);
    }
    return changes;
}

// ---------------------------------------------------------------------------
// TcsvList

TcsvList::TcsvList(QChar FieldSep, QChar ValueSep)
    : FieldSep(FieldSep), ValueSep(ValueSep)
{
}

TRowsRead TcsvList::RowsRead(const QStringList &Tags) const
{
    return {Data.Identity(), Data.Revision(), Data.size(), Tags, FieldSep, ValueSep};
}

std::optional<std::vector<TRowStep>> TcsvList::StepsSince(const TRowsRead &Then, const QStringList &Tags) const
{
    if (Then.Table != Data.Identity() || Then.Tags != Tags || Then.FieldSep != FieldSep
        || Then.ValueSep != ValueSep)
        return std::nullopt;
    const std::optional<std::vector<TRowChange>> changes = Data.ChangesSince(Then.Revision);
    if (!changes)
        return std::nullopt;
    // A tag that holds a separator may be found in a field written under
    // another tag: every write counts then.
    const bool anyField = std::any_of(Tags.cbegin(), Tags.cend(), [this](const QString &Tag) {
        return Tag.contains(FieldSep) || Tag.contains(ValueSep);
    });
    const auto touches = [&](const TRowChange &Change) {
        return anyField || Change.Tag.isEmpty() || Tags.contains(Change.Tag);
    };
    std::vector<TRowStep> steps;
    steps.reserve(changes->size());
    qsizetype rows = Then.Rows; // of the table after each change
    for (const TRowChange &change : *changes) {
        switch (change.Kind) {
        case TRowChange::Appended:
            ++rows;
            steps.push_back({TRowStep::Written, change.Row});
            break;
        case TRowChange::Inserted:
            ++rows;
            steps.push_back({TRowStep::Inserted, change.Row});
            steps.push_back({TRowStep::Written, change.Row});
            break;
        case TRowChange::Replaced:
            steps.push_back({TRowStep::Written, change.Row});
            break;
        case TRowChange::Removed:
            --rows;
            steps.push_back({TRowStep::Removed, change.Row});
            break;
        case TRowChange::FieldSet:
            if (touches(change))
                steps.push_back({TRowStep::Written, change.Row});
            break;
        case TRowChange::FieldRewritten:
            if (touches(change))
                return std::nullopt;
            break;
        case TRowChange::Reset:
            return std::nullopt;
        }
    }
    // Rows the cache did not know of, or knew of without their being there.
    if (rows != Data.size())
        return std::nullopt;
    return steps;
}

TRowsSince TcsvList::RowsSince(const TRowsRead &Then, const QStringList &Tags) const
{
    const std::optional<std::vector<TRowStep>> steps = StepsSince(Then, Tags);
    // Every step moves or touches its row: none may reach the rows read.
    if (!steps || std::any_of(steps->cbegin(), steps->cend(),
                              [&](const TRowStep &Step) { return Step.Row < Then.Rows; }))
        return {};
    return {true, Data.size() - Then.Rows};
}

// ---------------------------------------------------------------------------
// Field access

QString TcsvList::GetFieldNr(const QString &Name) const
{
    // The first definition of a name wins, even when its number is empty.
    for (const TCSVFieldDef &def : FieldDefs) {
        if (SameTextAscii(def.Name, Name))
            return def.Nr;
    }
    return QString();
}

QString TcsvList::GetLineValue(const QString &Line, const QString &Name) const
{
    const QString tag = GetFieldNr(Name);
    if (tag.isEmpty())
        return QString();
    const FieldSpan span = FindField(Line, tag, FieldSep, ValueSep);
    if (!span.Found())
        return QString();
    return Line.mid(span.Begin, span.End - span.Begin);
}

QStringView TcsvList::GetTagValue(QStringView Line, QStringView Tag) const
{
    if (Tag.isEmpty())
        return {};
    const FieldSpan span = FindField(Line, Tag, FieldSep, ValueSep);
    if (!span.Found())
        return {};
    return Line.mid(span.Begin, span.End - span.Begin);
}

namespace {

// A tag text of one or two digits as a number of its own: "0" to "9" are
// 0 to 9, "00" to "99" are 10 to 109 ("5" and "05" differ, as texts do);
// -1 for any other text.
int smallTag(const char16_t *Tag, qsizetype Length)
{
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9' ? int(c - u'0') : -1; };
    if (Length == 1)
        return digit(Tag[0]);
    if (Length != 2)
        return -1;
    const int high = digit(Tag[0]);
    const int low = digit(Tag[1]);
    return high < 0 || low < 0 ? -1 : 10 + high * 10 + low;
}

} // namespace

TFieldReader::TFieldReader(const TcsvList &List, std::initializer_list<QString> Names)
    : m_fieldSep(List.FieldSep.unicode()), m_valueSep(List.ValueSep.unicode())
{
    Q_ASSERT(Names.size() <= size_t(MaxFields));
    for (const QString &name : Names) {
        QString &tag = m_tags[size_t(m_count)];
        tag = List.GetFieldNr(name);
        if (!tag.isEmpty())
            m_defined |= 1 << m_count;
        if (tag.contains(List.FieldSep) || tag.contains(List.ValueSep))
            m_plain = false;
        m_lengths[size_t(m_count)] = tag.size();
        if (tag.size() <= 4)
            for (const QChar c : std::as_const(tag))
                m_packed[size_t(m_count)] = m_packed[size_t(m_count)] << 16 | c.unicode();
        ++m_count;
    }
    m_small = true;
    for (int k = 0; k < m_count; ++k) {
        if (!(m_defined & (1 << k)))
            continue;
        const int index = smallTag(reinterpret_cast<const char16_t *>(m_tags[size_t(k)].constData()),
                                   m_lengths[size_t(k)]);
        if (index < 0)
            m_small = false;
        else
            m_bySmallTag[size_t(index)] |= quint8(1 << k);
    }
}

inline void TFieldReader::readSmallField(const char16_t *Row, qsizetype Begin, qsizetype End, int &Wanted)
{
    // The tag is what stands before the field's first ValueSep; only one
    // or two digits can be a wanted one, so only the field's first three
    // characters are looked at.
    const char16_t *const begin = Row + Begin;
    const qsizetype size = End - Begin;
    qsizetype length = 0;
    if (size >= 2 && begin[0] != m_valueSep && begin[1] == m_valueSep)
        length = 1;
    else if (size >= 3 && begin[0] != m_valueSep && begin[1] != m_valueSep && begin[2] == m_valueSep)
        length = 2;
    const int index = length > 0 ? smallTag(begin, length) : -1;
    if (index < 0)
        return;
    const int found = m_bySmallTag[size_t(index)] & Wanted;
    for (int rest = found; rest != 0; rest &= rest - 1) {
        const int k = std::countr_zero(unsigned(rest));
        m_begin[size_t(k)] = Begin + length + 1;
        m_end[size_t(k)] = End;
    }
    Wanted &= ~found;
}

void TFieldReader::Read(QStringView Row)
{
    m_row = Row;
    m_begin.fill(-1);
    m_end.fill(-1);
    if (!m_plain) {
        readEachTag(Row);
        return;
    }
    // Every field starts at the row's start or after a FieldSep; it has
    // a tag when a ValueSep comes before the next FieldSep, and the tag is
    // what stands before that ValueSep. Without separators in a tag, a
    // field begins with tag + ValueSep exactly when its tag is that one:
    // what FindField looks for at the same places, in the same order. The
    // FieldSeps are found eight characters at a time.
    const char16_t *const row = Row.utf16();
    const qsizetype size = Row.size();
    int wanted = m_defined;
    qsizetype field = 0;
    const auto fieldEnds = [&](qsizetype End) {
        if (m_small)
            readSmallField(row, field, End, wanted);
        else
            readField(row, field, End, wanted);
        field = End + 1;
    };
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i separator = _mm_set1_epi16(short(m_fieldSep));
    for (; wanted != 0 && size - i >= 8; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i));
        // Two bits for each character that is a FieldSep.
        unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, separator)));
        while (found != 0 && wanted != 0) {
            fieldEnds(i + std::countr_zero(found) / 2);
            found &= found - 1;
            found &= found - 1;
        }
    }
#endif
    for (; wanted != 0 && i < size; ++i)
        if (row[i] == m_fieldSep)
            fieldEnds(i);
    if (wanted != 0)
        fieldEnds(size);
}

void TFieldReader::readField(const char16_t *Row, qsizetype Begin, qsizetype End, int &Wanted)
{
    const char16_t *const begin = Row + Begin;
    const char16_t *const end = Row + End;
    const char16_t *p = begin;
    quint64 packed = 0;
    while (p != end && *p != m_valueSep)
        packed = packed << 16 | *p++;
    if (p == end)
        return; // no tag
    const qsizetype length = p - begin;
    for (int rest = Wanted; rest != 0; rest &= rest - 1) {
        const int k = std::countr_zero(unsigned(rest));
        if (m_lengths[size_t(k)] != length
            || (length <= 4 ? packed != m_packed[size_t(k)]
                            : !std::equal(begin, p, reinterpret_cast<const char16_t *>(m_tags[size_t(k)].constData()))))
            continue;
        m_begin[size_t(k)] = p + 1 - Row;
        m_end[size_t(k)] = End;
        Wanted &= ~(1 << k);
    }
}

void TFieldReader::readEachTag(QStringView Row)
{
    for (int k = 0; k < m_count; ++k) {
        if (!(m_defined & (1 << k)))
            continue;
        const FieldSpan span = FindField(Row, m_tags[size_t(k)], QChar(m_fieldSep), QChar(m_valueSep));
        m_begin[size_t(k)] = span.Begin;
        m_end[size_t(k)] = span.End;
    }
}

QString TcsvList::GetValue(const QString &Name, int Row) const
{
    if (Row < 0 || Row >= Data.size())
        return QString();
    return GetLineValue(Data.at(Row), Name);
}

QString TcsvList::GetListValue(const QStringList &List, const QString &Name, int Row) const
{
    CheckRow(List, Row);
    return GetLineValue(List.at(Row), Name);
}

void TcsvList::SetLineValue(QString &Line, const QString &Name, const QString &Value) const
{
    const QString tag = GetFieldNr(Name);
    if (tag.isEmpty())
        return;
    const FieldSpan span = FindField(Line, tag, FieldSep, ValueSep);
    if (span.Found()) {
        // An emptied field keeps its tag and ValueSep.
        Line.replace(span.Begin, span.End - span.Begin, Value);
    } else if (!Value.isEmpty()) {
        // Rows hold only fields that were given a value.
        if (!Line.isEmpty())
            Line += FieldSep;
        Line += tag + ValueSep + Value;
    }
}

QString TcsvList::SetValue(const QString &Name, const QString &Value, int Row)
{
    CheckRow(Data, Row);
    const QString tag = GetFieldNr(Name);
    if (tag.isEmpty())
        return Data.at(Row); // no definition: nothing is written
    // Only this field changes, unless a separator in the tag or the value
    // makes other fields of the row read differently.
    const bool plain = !tag.contains(FieldSep) && !tag.contains(ValueSep) && !Value.contains(FieldSep);
    SetLineValue(Data.edit(Row, {TRowChange::FieldSet, Row, plain ? tag : QString()}), Name, Value);
    return Data.at(Row);
}

TFieldWriter::TFieldWriter(TcsvList &List, const QString &Tag)
    : m_list(List), m_tag(Tag)
{
    if (!m_tag.isEmpty() && !m_tag.contains(m_list.FieldSep) && !m_tag.contains(m_list.ValueSep))
        m_noteTag = m_tag;
}

QString &TFieldWriter::row(int Row)
{
    if (Row < 0 || Row >= m_list.Data.size())
        throw ListIndexError::outOfBounds(Row);
    m_list.Data.noteRewritten(m_noteTag, m_noted);
    return m_list.Data.m_rows[Row];
}

void TFieldWriter::Replace(int Row, qsizetype Begin, qsizetype End, QStringView Value)
{
    Q_ASSERT(!Value.contains(m_list.FieldSep));
    row(Row).replace(Begin, End - Begin, Value.data(), Value.size());
}

void TFieldWriter::Append(int Row, QStringView Value)
{
    Q_ASSERT(!Value.contains(m_list.FieldSep));
    QString &line = row(Row);
    if (!line.isEmpty())
        line += m_list.FieldSep;
    line += m_tag;
    line += m_list.ValueSep;
    line += Value;
}

QString TcsvList::SetListValue(QStringList &List, const QString &Name, const QString &Value,
                               int Row) const
{
    CheckRow(List, Row);
    // Only a replaced field answers the row; an appended one answers the
    // empty string although the row has changed.
    const QString tag = GetFieldNr(Name);
    const bool existed = !tag.isEmpty() && FindField(List.at(Row), tag, FieldSep, ValueSep).Found();
    SetLineValue(List[Row], Name, Value);
    return existed ? List.at(Row) : QString();
}

QString TcsvList::GetFieldNames() const
{
    if (FieldDefs.isEmpty())
        return QString();

    // Numbers below 10 get a leading "0", so the text order is the numeric
    // order up to 99. StrToInt raises ConvertError for a number that is
    // empty or no integer.
    QStringList entries;
    entries.reserve(FieldDefs.size());
    for (const TCSVFieldDef &def : FieldDefs) {
        const QString nr = StrToInt(def.Nr) < 10 ? QStringLiteral("0") + def.Nr : def.Nr;
        entries.append(nr + FieldListSep + def.Name);
    }

    const auto less = [](const QString &A, const QString &B) {
        return QString::compare(A, B, Qt::CaseInsensitive) < 0;
    };
    const auto equal = [](const QString &A, const QString &B) {
        return QString::compare(A, B, Qt::CaseInsensitive) == 0;
    };
    // Stable, so that of entries equal apart from case the first one stays.
    std::stable_sort(entries.begin(), entries.end(), less);
    entries.erase(std::unique(entries.begin(), entries.end(), equal), entries.end());

    QString result;
    for (const QString &entry : std::as_const(entries)) {
        if (!result.isEmpty())
            result += FieldListSep;
        result += entry.mid(entry.indexOf(FieldListSep) + 1);
    }
    return result;
}

void TcsvList::AddFieldDefLine(const QString &Line)
{
    // A line without either key still yields a definition, with an empty
    // name and number. One walk over the line: a hand-made line may hold
    // any number of separators.
    TCSVFieldDef def;
    for (const QStringView token : TokenViews(FieldSep, Line)) {
        // The key runs to the first ValueSep, the value from there to a
        // second one or to the end.
        const qsizetype keyEnd = token.indexOf(ValueSep);
        const QStringView key = keyEnd < 0 ? token : token.left(keyEnd);
        const auto value = [&] {
            if (keyEnd < 0)
                return QString();
            const QStringView rest = token.mid(keyEnd + 1);
            const qsizetype valueEnd = rest.indexOf(ValueSep);
            return (valueEnd < 0 ? rest : rest.left(valueEnd)).toString();
        };
        if (SameTextAscii(key, u"feldname"))
            def.Name = value();
        else if (SameTextAscii(key, u"nr"))
            def.Nr = value();
    }
    FieldDefs.append(def);
}

// ---------------------------------------------------------------------------
// Header sections

namespace {

qsizetype FindSectionLine(const QStringList &Header, const QString &Section)
{
    const QString line = SectionPrefix + Section;
    for (qsizetype i = 0; i < Header.size(); ++i) {
        if (SameTextAscii(Header.at(i), line))
            return i;
    }
    return -1;
}

// The line of Key in the section that starts at SectionLine; the section
// ends at the next line that begins with "@csv-" in exactly this case.
qsizetype FindKeyLine(const QStringList &Header, qsizetype SectionLine, const QString &Key)
{
    if (SectionLine < 0)
        return -1;
    const QString prefix = Key + QLatin1Char('=');
    for (qsizetype i = SectionLine + 1; i < Header.size(); ++i) {
        const QString &line = Header.at(i);
        if (line.startsWith(MarkerPrefix))
            break;
        if (StartsWithAscii(line, prefix))
            return i;
    }
    return -1;
}

} // namespace

bool TcsvList::AddSection(const QString &Section)
{
    Header.append(SectionPrefix + Section);
    return false;
}

bool TcsvList::InsertSectionValue(const QString &Section, const QString &Key, const QString &Value)
{
    const QString entry = Key + QLatin1Char('=') + Value;
    const qsizetype sectionLine = FindSectionLine(Header, Section);
    if (sectionLine >= 0) {
        Header.insert(sectionLine + 1, entry);
    } else {
        Header.append(SectionPrefix + Section);
        Header.append(entry);
    }
    return true;
}

bool TcsvList::WriteSectionValue(const QString &Section, const QString &Key, const QString &Value)
{
    const qsizetype keyLine = FindKeyLine(Header, FindSectionLine(Header, Section), Key);
    if (keyLine < 0)
        return InsertSectionValue(Section, Key, Value);
    Header[keyLine] = Key + QLatin1Char('=') + Value;
    return true;
}

QString TcsvList::ReadSectionValue(const QString &Section, const QString &Key) const
{
    const qsizetype keyLine = FindKeyLine(Header, FindSectionLine(Header, Section), Key);
    if (keyLine < 0)
        return QString();
    return Header.at(keyLine).mid(Key.size() + 1);
}

// ---------------------------------------------------------------------------
// Data file

void TcsvList::NewFile(const QString &FieldList)
{
    ForgetFile();
    Header.clear();
    Data.clear();
    FieldDefs.clear();
    Header.append(Signature);
    Header.append(FieldDefMarker);
    qint64 nr = 0;
    for (const QStringView name : TokenViews(FieldListSep, FieldList)) {
        const QString line = DefinitionLine(name.toString(), ++nr, FieldSep, ValueSep);
        AddFieldDefLine(line);
        Header.append(line);
    }
}

namespace {

// The five bytes that Windows-1252 leaves undefined: dropped when read, so
// that a CR, then such bytes, then an LF still end one line.
bool isUndefinedByte(char Byte)
{
    const auto b = static_cast<unsigned char>(Byte);
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Reads a file a megabyte at a time and hands on each line, converted from
// Windows-1252, as the whole file converted and split by SplitLines would
// give it: a CR, an LF and CR LF each end a line, and the rest after the
// last line end is a line when something of it is left after the
// conversion. Line(QString) answers whether it wants more lines; the rest
// of the file is read all the same, so that a read error shows whenever it
// occurs. A file that cannot be opened or read raises FileError. State
// becomes what the file was when it was opened, with the hash of every byte
// read.
template <typename LineHandler>
void readWin1252Lines(const QString &FileName, TFileState &State, LineHandler &&Line)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError::cannotRead(FileName, file.errorString());
    // Taken before the first byte: a write that comes while the file is
    // read changes what it is, and the next save sees that.
    State = FileStateOf(file.handle(), 0);
    TContentHash hash;
    const auto read = [&](char *Into, qint64 Size) {
        const qint64 n = file.read(Into, Size);
        if (n < 0)
            throw FileError::cannotRead(FileName, file.errorString());
        hash.Add(Into, qsizetype(n));
        State.Hash = hash.Result();
        return n;
    };

    std::vector<char> buffer(1 << 20);
    qsizetype have = 0;  // bytes in the buffer
    qsizetype start = 0; // where the current line starts
    qsizetype scan = 0;  // where the search for its end goes on
    bool atEnd = false;
    bool wanted = true;
    for (;;) {
        const char *const data = buffer.data();
        // The next LF at or after scan, have for none; kept from line to
        // line, so that a file of CR line ends is not searched to the
        // buffer's end for each line.
        qsizetype lineFeed = -1;
        while (wanted && scan < have) {
            // The nearer of the two line ends.
            if (lineFeed < scan) {
                const void *lf = std::memchr(data + scan, '\n', size_t(have - scan));
                lineFeed = lf ? static_cast<const char *>(lf) - data : have;
            }
            const void *cr = std::memchr(data + scan, '\r', size_t(lineFeed - scan));
            if (!cr && lineFeed == have) {
                scan = have;
                break;
            }
            const qsizetype end = cr ? static_cast<const char *>(cr) - data : lineFeed;
            qsizetype next = end + 1;
            if (cr) {
                qsizetype after = next;
                while (after < have && isUndefinedByte(data[after]))
                    ++after;
                if (after == have && !atEnd)
                    break; // the LF of a CR LF may follow
                if (after < have && data[after] == '\n')
                    next = after + 1;
            }
            wanted = Line(DecodeWin1252(data + start, end - start));
            start = scan = next;
        }
        if (atEnd || !wanted) {
            if (!wanted) {
                // The rest is read, not converted.
                while (!atEnd)
                    atEnd = read(buffer.data(), qint64(buffer.size())) == 0;
                return;
            }
            if (start < have) {
                QString rest = DecodeWin1252(data + start, have - start);
                if (!rest.isEmpty())
                    Line(std::move(rest));
            }
            return;
        }
        // The line begun moves to the front, in a larger buffer when it
        // fills this one.
        std::memmove(buffer.data(), buffer.data() + start, size_t(have - start));
        have -= start;
        scan -= start;
        start = 0;
        if (have == qsizetype(buffer.size()))
            buffer.resize(buffer.size() * 2);
        const qint64 n = read(buffer.data() + have, qint64(buffer.size()) - have);
        atEnd = n == 0;
        have += qsizetype(n);
    }
}

} // namespace

bool TcsvList::LoadFromFile(const QString &FileName, const QString &FieldList)
{
    // Each line is converted straight into its row. Built aside and moved
    // in at the end, so the table is never left half replaced; a file that
    // cannot be read raises FileError before anything has been touched.
    TcsvList loaded(FieldSep, ValueSep);
    QStringList rows;
    TFileState state;
    enum { AtSignature, InHeader, InData, Foreign } part = AtSignature;
    readWin1252Lines(FileName, state, [&](QString &&Line) {
        switch (part) {
        case AtSignature:
            // Foreign files: the signature must be the exact first line.
            if (Line != Signature) {
                part = Foreign;
                return false;
            }
            part = InHeader;
            loaded.Header.append(std::move(Line));
            return true;
        case InHeader:
            if (Line == DataListMarker)
                part = InData;
            else
                loaded.Header.append(std::move(Line));
            return true;
        case InData:
            rows.append(std::move(Line));
            return true;
        case Foreign:
            break;
        }
        return false;
    });
    // A file without the exact row marker is no file of this program
    // either; read as all header, a later save could never give it rows,
    // so it is refused the same way.
    if (part != InData)
        return false;

    qsizetype fieldDefLine = -1;
    for (qsizetype i = 0; i < loaded.Header.size(); ++i) {
        if (SameTextAscii(loaded.Header.at(i), FieldDefMarker)) {
            fieldDefLine = i;
            break;
        }
    }
    if (fieldDefLine >= 0) {
        for (qsizetype i = fieldDefLine + 1; i < loaded.Header.size(); ++i) {
            if (loaded.Header.at(i).startsWith(MarkerPrefix))
                break;
            loaded.AddFieldDefLine(loaded.Header.at(i));
        }
    }

    // Field numbers are ints wherever the program reads them as numbers
    // (the report's field list among them). A number too large for one is
    // refused here, before anything is taken over; a text that is no number
    // at all counts as 0, as before.
    // 64 bits: the next number after the largest int must not wrap.
    qint64 highest = 0;
    for (qsizetype d = 0; d < loaded.FieldDefs.size(); ++d) {
        const TCSVFieldDef &def = loaded.FieldDefs.at(d);
        if (IsIntegerOutOfRange(def.Nr))
            throw FileError::refused(FileName,
                                     QStringLiteral("Die Feldnummer „%1“ des Feldes „%2“ ist zu "
                                                    "groß für eine ganze Zahl.")
                                         .arg(def.Nr, def.Name));
        const qint64 nr = StrToIntDef(def.Nr, 0);
        highest = d == 0 ? nr : std::max(highest, nr);
    }

    // Fields that an older file lacks get the next free number. Each new
    // line goes directly under the marker, so several end up there in
    // reverse order; without a marker the definition lives in memory only.
    for (const QStringView fieldName : TokenViews(FieldListSep, FieldList)) {
        const QString name = fieldName.toString();
        const bool present = std::any_of(loaded.FieldDefs.cbegin(), loaded.FieldDefs.cend(),
                                         [&](const TCSVFieldDef &def) {
                                             return SameTextAscii(def.Name, name);
                                         });
        if (present)
            continue;
        if (highest >= std::numeric_limits<int>::max())
            throw FileError::refused(FileName,
                                     QStringLiteral("Für das fehlende Feld „%1“ ist keine "
                                                    "Feldnummer mehr frei.")
                                         .arg(name));
        ++highest;
        const QString line = DefinitionLine(name, highest, FieldSep, ValueSep);
        loaded.AddFieldDefLine(line);
        if (fieldDefLine >= 0)
            loaded.Header.insert(fieldDefLine + 1, line);
    }

    Header = std::move(loaded.Header);
    Data = std::move(rows);
    FieldDefs = std::move(loaded.FieldDefs);
    m_knownFile = CanonicalFileName(FileName);
    m_knownState = state;
    return true;
}

void TcsvList::ExpectNoFile(const QString &FileName)
{
    m_knownFile = CanonicalFileName(FileName);
    m_knownState = NoFileState();
}

void TcsvList::ForgetFile()
{
    m_knownFile.clear();
    m_knownState = NoFileState();
}

namespace {

// Hands the content on to the save and hashes it on the way.
class HashingSink final : public TSaveSink
{
public:
    explicit HashingSink(TSaveSink &Out) : m_out(Out) {}
    quint64 finish()
    {
        Flush();
        return m_hash.Result();
    }

protected:
    void Take(const char *Bytes, qsizetype Size) override
    {
        m_hash.Add(Bytes, Size);
        m_out.Append(Bytes, Size);
    }

private:
    TSaveSink &m_out;
    TContentHash m_hash;
};

} // namespace

bool TcsvList::SaveToFile(const QString &FileName) const
{
    const QString target = CanonicalFileName(FileName);
    if (target == m_knownFile && !StillAsKnown(target, m_knownState))
        throw FileError::changedOnDisk(FileName);

    // Line by line into the save's buffer: each line converted with its
    // line feed, which is ASCII, so the file is the whole text converted;
    // characters without a Windows-1252 form are dropped. A save may write
    // the content more than once; every time it is the same.
    quint64 hash = 0;
    ReplaceFileContent(FileName, [this, &hash](TSaveSink &Out) {
        HashingSink sink(Out);
        const auto writeLine = [&sink](const QString &Line) {
            char *out = sink.Reserve(Line.size() + 1);
            out += EncodeWin1252(Line.constData(), Line.size(), out);
            *out++ = '\n';
            sink.Commit(out);
        };
        for (const QString &line : Header)
            writeLine(line);
        writeLine(DataListMarker);
        for (const QString &line : Data)
            writeLine(line);
        hash = sink.finish();
    });
    m_knownFile = target;
    m_knownState = FileStateOf(target, false);
    m_knownState.Hash = hash;
    return true;
}
