#include "data/qv_csv.h"

#include "app/Utils.h"
#include "data/Errors.h"
#include "data/FileReplace.h"
#include "data/Win1252.h"

#include <QStringView>

#include <algorithm>
#include <limits>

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

TcsvList::TcsvList(QChar FieldSep, QChar ValueSep)
    : FieldSep(FieldSep), ValueSep(ValueSep)
{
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
    SetLineValue(Data[Row], Name, Value);
    return Data.at(Row);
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

bool TcsvList::LoadFromFile(const QString &FileName, const QString &FieldList)
{
    // LoadTextFile raises FileError for a file that cannot be read; nothing
    // has been touched at that point.
    QStringList lines = SplitLines(LoadTextFile(FileName));

    // Foreign files: the signature must be the exact first line. A file
    // without the exact row marker is no file of this program either; read
    // as all header, a later save could never give it rows, so it is
    // refused the same way.
    if (lines.isEmpty() || lines.first() != Signature)
        return false;
    const qsizetype dataList = lines.indexOf(DataListMarker);
    if (dataList < 0)
        return false;

    // Built aside and moved in at the end, so the table is never left half
    // replaced.
    TcsvList loaded(FieldSep, ValueSep);
    loaded.Header = lines.mid(0, dataList);
    // The rows are taken over, not copied: erasing at the front of a QList
    // only moves its start.
    lines.erase(lines.begin(), lines.begin() + dataList + 1);
    loaded.Data = std::move(lines);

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
    Data = std::move(loaded.Data);
    FieldDefs = std::move(loaded.FieldDefs);
    return true;
}

bool TcsvList::SaveToFile(const QString &FileName) const
{
    const QChar lineFeed(u'\n');
    qsizetype length = DataListMarker.size() + 1;
    for (const QString &line : Header)
        length += line.size() + 1;
    for (const QString &line : Data)
        length += line.size() + 1;

    QString text;
    text.reserve(length);
    for (const QString &line : Header) {
        text += line;
        text += lineFeed;
    }
    text += DataListMarker;
    text += lineFeed;
    for (const QString &line : Data) {
        text += line;
        text += lineFeed;
    }
    // The line feed is ASCII, so converting the whole text converts each
    // line; characters without a Windows-1252 form are dropped.
    ReplaceFileContent(FileName, Utf8ToWin1252(text));
    return true;
}
