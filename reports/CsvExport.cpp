#include "reports/CsvExport.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/FileReplace.h"
#include "data/RowFields.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

#include <QVarLengthArray>

namespace {

// C0 and C1 controls and DEL: none reaches the file.
bool isControl(char16_t C)
{
    return C < 0x20 || (C >= 0x7F && C < 0xA0);
}

// Whether a value can be written as it stands: no control character, no
// double quote, no separator.
bool IsPlainValue(QStringView Value, QChar Sep)
{
    for (const QChar c : Value)
        if (isControl(c.unicode()) || c == u'"' || c == Sep)
            return false;
    return true;
}

} // namespace

QString ReadableCsvText(QStringView Value)
{
    QString text;
    text.reserve(Value.size() + 16);
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const char16_t c = Value[i].unicode();
        switch (c) {
        case 3: // between two attachment paths
        case 6: // between two parts of a split booking
            text += QLatin1String(" | ");
            break;
        case 5: // between two cells of a split part
            text += QLatin1String(" / ");
            break;
        case 2: // a split part's line break
        case u'\n':
            text += QLatin1Char('\n');
            break;
        case u'\r':
            text += QLatin1Char('\n');
            if (i + 1 < Value.size() && Value[i + 1] == u'\n')
                ++i;
            break;
        default:
            text += isControl(c) ? QChar(u' ') : QChar(c);
            break;
        }
    }
    return text;
}

bool ReadsAsFormula(QStringView Value)
{
    if (Value.isEmpty())
        return false;
    switch (Value.front().unicode()) {
    case u'=':
    case u'@':
    case u'\t':
    // A line break at the start, however it is stored, is written as one.
    case u'\r':
    case u'\n':
    case 2:
        return true;
    case u'+':
    case u'-': {
        // [sign] digits [',' digits]: a number, as an amount is stored.
        const auto digitsFrom = [Value](qsizetype i) {
            while (i < Value.size() && Value[i] >= u'0' && Value[i] <= u'9')
                ++i;
            return i;
        };
        qsizetype end = digitsFrom(1);
        if (end == 1)
            return true;
        if (end < Value.size() && Value[end] == u',') {
            const qsizetype decimals = end + 1;
            end = digitsFrom(decimals);
            if (end == decimals)
                return true;
        }
        return end != Value.size();
    }
    default:
        return false;
    }
}

void AppendCsvValue(QString &Out, QStringView Value, QChar Sep)
{
    // The apostrophe in front makes a spreadsheet take the cell as text.
    const bool formula = ReadsAsFormula(Value);
    if (IsPlainValue(Value, Sep)) {
        if (formula)
            Out += u'\'';
        Out += Value;
        return;
    }
    const QString text = ReadableCsvText(Value);
    if (!text.contains(Sep) && !text.contains(u'"') && !text.contains(u'\n')) {
        if (formula)
            Out += u'\'';
        Out += text;
        return;
    }
    Out += u'"';
    if (formula)
        Out += u'\'';
    for (const QChar c : text) {
        if (c == u'"')
            Out += u'"';
        Out += c;
    }
    Out += u'"';
}

namespace {

// The fields of the export, in definition order, each read as field access
// by name reads it: the tag of the first definition of its name.
class TExportColumns
{
public:
    explicit TExportColumns(const TcsvList &List)
        : m_fieldSep(List.FieldSep)
        , m_valueSep(List.ValueSep)
    {
        for (const TCSVFieldDef &def : List.FieldDefs) {
            const QString tag = List.GetFieldNr(def.Name);
            qsizetype slot = m_tags.indexOf(tag);
            if (slot < 0 && !tag.isEmpty()) {
                slot = m_tags.size();
                m_tags << tag;
                if (const int number = TagNumber(tag); number >= 0) {
                    if (number >= m_slotOfNumber.size())
                        m_slotOfNumber.resize(number + 1, -1);
                    m_slotOfNumber[number] = int(slot);
                }
            }
            m_slots << slot; // -1: no tag, always empty
        }
    }

    // Appends the row's value of every column, each followed by Sep. The
    // row is walked once; where it holds a tag twice, the first one counts,
    // as in field access by name.
    void AppendLine(QString &Out, QStringView Row, QChar Sep) const
    {
        const qsizetype tags = m_tags.size();
        QVarLengthArray<QStringView, 32> values(tags, QStringView());
        QVarLengthArray<bool, 32> seen(tags, false);
        qsizetype found = 0;
        ForEachRowField(Row, m_fieldSep, m_valueSep, [&](QStringView Tag, QStringView Value) {
            const qsizetype slot = SlotOf(Tag);
            if (slot >= 0 && !seen[slot]) {
                seen[slot] = true;
                values[slot] = Value;
                ++found;
            }
            return found < tags;
        });

        for (const qsizetype slot : m_slots) {
            if (slot >= 0)
                AppendCsvValue(Out, values[slot], Sep);
            Out += Sep;
        }
    }

private:
    // The number a tag is written as, when it is written the one way a
    // number is ("7", not "07"); else -1.
    static int TagNumber(QStringView Tag)
    {
        int number = 0;
        for (const QChar c : Tag) {
            if (c < u'0' || c > u'9' || number >= 100000)
                return -1;
            number = number * 10 + (c.unicode() - u'0');
        }
        return Tag.isEmpty() || (Tag.size() > 1 && Tag.front() == u'0') ? -1 : number;
    }

    // The column slot of a row's tag; -1 for a tag no column reads.
    qsizetype SlotOf(QStringView Tag) const
    {
        if (const int number = TagNumber(Tag); number >= 0)
            return number < m_slotOfNumber.size() ? m_slotOfNumber.at(number) : -1;
        return m_tags.indexOf(Tag);
    }

    QChar m_fieldSep;
    QChar m_valueSep;
    QStringList m_tags;       // each tag once
    QList<qsizetype> m_slots; // per column, its tag in m_tags
    // The slot of each tag written as a number; the others are compared
    // as text.
    QList<int> m_slotOfNumber;
};

// The stored text of a row; a row the table no longer holds reads empty.
QStringView RowText(const TcsvList &List, int Row)
{
    return Row >= 0 && Row < List.Data.size() ? QStringView(List.Data.at(Row)) : QStringView();
}

QString HeaderLine(const TcsvList &List, QChar Sep)
{
    QString header;
    for (const TCSVFieldDef &def : List.FieldDefs) {
        AppendCsvValue(header, def.Name, Sep);
        header += Sep;
    }
    return header;
}

} // namespace

QStringList CsvExportLines(const TcsvList &List, const TSortIndex &Index, bool Down, QChar Sep)
{
    const TExportColumns columns(List);
    QStringList lines;
    lines.reserve(Index.Count() + 1);
    lines << HeaderLine(List, Sep);
    const int count = Index.Count();
    for (int i = 0; i < count; ++i) {
        QString line;
        columns.AppendLine(line, RowText(List, Index.Objects(GetListPos(i, count, Down))), Sep);
        lines << line;
    }
    return lines;
}

QString CsvFileName(const QString &Name)
{
    const qsizetype folderEnd = qMax(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return (dot > folderEnd ? Name.left(dot) : Name) + QStringLiteral(".csv");
}

int ExportCsv(const QString &FileName, const TcsvList &List, const TSortIndex &Index, bool Down,
              QChar Sep)
{
    // The lines of CsvExportLines, each followed by a line feed, built as
    // one text: a row's values are about as long as the row itself.
    const TExportColumns columns(List);
    QString text = HeaderLine(List, Sep) + QLatin1Char('\n');
    const int count = Index.Count();
    qsizetype length = text.size() + qsizetype(count) * (List.FieldDefs.size() + 1);
    for (int i = 0; i < count; ++i)
        length += RowText(List, Index.Objects(i)).size();
    text.reserve(length);
    for (int i = 0; i < count; ++i) {
        columns.AppendLine(text, RowText(List, Index.Objects(GetListPos(i, count, Down))), Sep);
        text += QLatin1Char('\n');
    }
    // The line feed is ASCII, so converting the whole text converts each
    // line; characters without a Windows-1252 form are dropped.
    ReplaceFileContent(FileName, Utf8ToWin1252(text));
    return count;
}
