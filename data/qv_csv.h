#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <initializer_list>

// One field definition: the field's name and its tag in data rows.
struct TCSVFieldDef
{
    QString Name; // compared without regard to the case of A to Z
    QString Nr;   // the tag: a decimal number as text
};

// The in-memory form of one bookings data file: the header lines, one text
// row per booking and the field definitions that give each field name its
// tag. A row is fields joined by FieldSep, each field its tag, ValueSep and
// the value, in any order. A tag is recognised only at the start of the row
// or directly after a FieldSep, so the tag 1 is never found inside 11.
//
// Failures: a row outside Data in SetValue, GetListValue or SetListValue
// raises ListIndexError; GetFieldNames with a number that is no integer
// raises ConvertError; LoadFromFile and SaveToFile raise FileError for a file
// that cannot be read or written. A failed call leaves the table as it was.
class TcsvList
{
public:
    TcsvList(QChar FieldSep, QChar ValueSep);

    QStringList Data;              // the rows; row number = 0-based position
    QStringList Header;            // every line before "@csv-datalist"
    QList<TCSVFieldDef> FieldDefs; // in the order read or added
    QChar FieldSep;
    QChar ValueSep;

    // Data-file format
    void NewFile(const QString &FieldList);
    bool LoadFromFile(const QString &FileName, const QString &FieldList);
    bool SaveToFile(const QString &FileName) const;

    void AddFieldDefLine(const QString &Line);
    QString GetFieldNr(const QString &Name) const;
    QString GetFieldNames() const;

    QString GetValue(const QString &Name, int Row) const;
    QString SetValue(const QString &Name, const QString &Value, int Row);
    void SetLineValue(QString &Line, const QString &Name, const QString &Value) const;
    QString GetLineValue(const QString &Line, const QString &Name) const;
    // The value of the field tagged Tag in Line, a view into Line; empty
    // when Line lacks it. For readers that look a tag up once (GetFieldNr)
    // and then read it from many rows.
    QStringView GetTagValue(QStringView Line, QStringView Tag) const;
    QString GetListValue(const QStringList &List, const QString &Name, int Row) const;
    QString SetListValue(QStringList &List, const QString &Name, const QString &Value,
                         int Row) const;

    // Header sections: "@csv-Section:" + name, then key=value lines, up to
    // the next line that begins with "@csv-".
    bool AddSection(const QString &Section);
    bool InsertSectionValue(const QString &Section, const QString &Key, const QString &Value);
    bool WriteSectionValue(const QString &Section, const QString &Key, const QString &Value);
    QString ReadSectionValue(const QString &Section, const QString &Key) const;
};

// A few fields of many rows, for the passes over a whole table: the tags are
// looked up once, and each row is walked once, up to the last field wanted.
// What it finds is what GetLineValue finds: the first field of the row with
// the tag, at the row's start or right after a FieldSep.
class TFieldReader
{
public:
    static constexpr int MaxFields = 8;
    TFieldReader(const TcsvList &List, std::initializer_list<QString> Names);

    // Finds the fields in Row, which must stay as it is while they are read.
    void Read(QStringView Row);
    // Asks the processor to fetch a row that Read will read soon: a pass
    // over many rows then waits for memory less often.
    static void Prefetch(QStringView Row)
    {
        const char *p = reinterpret_cast<const char *>(Row.utf16());
        const char *const end = p + std::min<qsizetype>(Row.size(), 256) * 2;
        for (; p < end; p += 64)
            __builtin_prefetch(p);
    }
    // Whether the table defines field Field (by the order of the names).
    bool Defined(int Field) const { return !m_tags[size_t(Field)].isEmpty(); }
    const QString &Tag(int Field) const { return m_tags[size_t(Field)]; }
    // Whether the row read holds the field, and where its value stands.
    bool Has(int Field) const { return m_begin[size_t(Field)] >= 0; }
    qsizetype Begin(int Field) const { return m_begin[size_t(Field)]; }
    qsizetype End(int Field) const { return m_end[size_t(Field)]; }
    // The value, empty when the row lacks the field.
    QStringView Value(int Field) const
    {
        return Has(Field) ? m_row.mid(Begin(Field), End(Field) - Begin(Field)) : QStringView();
    }

private:
    void readEachTag(QStringView Row);
    // The field [Begin, End) of Row: takes its value for each wanted field
    // with its tag.
    void readField(const char16_t *Row, qsizetype Begin, qsizetype End, int &Wanted);

    char16_t m_fieldSep;
    char16_t m_valueSep;
    int m_count = 0;
    int m_defined = 0;    // a bit for each field the table defines
    bool m_plain = true;  // no tag holds a separator
    std::array<QString, MaxFields> m_tags;
    // Tags of up to four characters packed into one number, for comparing
    // a field's tag in one step; 0 for a longer tag.
    std::array<quint64, MaxFields> m_packed{};
    // When every tag defined is one or two digits (as in files the program
    // writes): the fields wanted under each such tag text, by smallTag().
    bool m_small = false;
    std::array<quint8, 110> m_bySmallTag{};
    std::array<qsizetype, MaxFields> m_lengths{}; // of the tags
    std::array<qsizetype, MaxFields> m_begin{};
    std::array<qsizetype, MaxFields> m_end{};
    QStringView m_row;
};
