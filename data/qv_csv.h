#pragma once

#include "data/FileState.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

// One field definition: the field's name and its tag in data rows.
struct TCSVFieldDef
{
    QString Name; // compared without regard to the case of A to Z
    QString Nr;   // the tag: a decimal number as text
};

// One change to the rows of a table, as TcsvRows keeps them in its journal.
struct TRowChange
{
    enum TKind {
        Appended,       // Row added behind the others
        Inserted,       // Row added before the row that had its number
        Replaced,       // Row's text replaced whole
        Removed,        // Row taken out; the rows behind it moved up by one
        FieldSet,       // in Row the field tagged Tag written, nothing else
        FieldRewritten, // the field tagged Tag written in any number of rows
        Reset,          // every row replaced
    };
    TKind Kind = Reset;
    int Row = -1;
    // FieldSet, FieldRewritten: the tag; empty when the write may have
    // changed other fields of the row too (a tag or a value holding a
    // separator), which makes it count as a change to every field.
    QString Tag;
    // Of the table, once the change was made. The writes of one
    // TFieldWriter made one after another count each, yet are one
    // FieldRewritten whose Revision is that of the last: an entry stands
    // for every revision after the one of the entry before it.
    quint64 Revision = 0;
};

// The rows of a TcsvList, one text per booking. They read like a
// QStringList; a row can be written only through the methods here and
// through TcsvList, each of which counts the change and notes it in a short
// journal. Whatever is computed from the rows (the display order, the
// balances, the booking dialog's lists) compares the revision it was made
// at with the table's to know it is current, and reads the journal to
// bring itself up to date after a few changes, instead of reading every row
// again. A copy is another table: it has an identity of its own.
class TcsvRows
{
public:
    using const_iterator = QStringList::const_iterator;
    using iterator = const_iterator;
    using value_type = QString;

    TcsvRows();
    TcsvRows(const TcsvRows &Other);
    TcsvRows(TcsvRows &&Other) noexcept;
    TcsvRows &operator=(const TcsvRows &Other);
    TcsvRows &operator=(TcsvRows &&Other) noexcept;
    TcsvRows &operator=(const QStringList &Rows);
    TcsvRows &operator=(QStringList &&Rows);
    TcsvRows &operator=(std::initializer_list<QString> Rows);

    // Reading
    const QStringList &List() const { return m_rows; }
    operator const QStringList &() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    qsizetype count() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QString &at(qsizetype Row) const { return m_rows.at(Row); }
    const QString &operator[](qsizetype Row) const { return m_rows.at(Row); }
    const QString &first() const { return m_rows.first(); }
    const QString &last() const { return m_rows.last(); }
    const QString &constFirst() const { return m_rows.constFirst(); }
    const QString &constLast() const { return m_rows.constLast(); }
    const_iterator begin() const { return m_rows.cbegin(); }
    const_iterator end() const { return m_rows.cend(); }
    const_iterator cbegin() const { return m_rows.cbegin(); }
    const_iterator cend() const { return m_rows.cend(); }

    // Writing; a row outside the table is a ListIndexError.
    void append(const QString &Row);
    void append(QString &&Row);
    TcsvRows &operator<<(const QString &Row)
    {
        append(Row);
        return *this;
    }
    void insert(qsizetype Index, const QString &Row);
    void replace(qsizetype Index, const QString &Row);
    void removeAt(qsizetype Index);
    void removeLast();
    void clear();
    void reserve(qsizetype Size) { m_rows.reserve(Size); }

    // Unique in the process, never reused; a copy gets one of its own.
    quint64 Identity() const { return m_identity; }
    // Grows with every change, and only then.
    quint64 Revision() const { return m_revision; }
    // The changes made after Revision, oldest first; none when the journal
    // no longer reaches back that far (it keeps the last JournalSize
    // entries) or the rows were replaced whole since. A Revision between
    // two writes of one TFieldWriter gets their whole entry.
    std::optional<std::vector<TRowChange>> ChangesSince(quint64 Revision) const;
    static constexpr size_t JournalSize = 1024;

    friend bool operator==(const TcsvRows &A, const TcsvRows &B) { return A.m_rows == B.m_rows; }
    friend bool operator==(const TcsvRows &A, const QStringList &B) { return A.m_rows == B; }
    friend bool operator==(const QStringList &A, const TcsvRows &B) { return A == B.m_rows; }

private:
    friend class TcsvList;
    friend class TFieldWriter;
    // Row Index for a write that Change describes; the change is counted
    // before the caller writes.
    QString &edit(qsizetype Index, TRowChange Change);
    void note(TRowChange Change);
    // A write of a TFieldWriter, whose last write counted Noted: joins that
    // write's entry when nothing else changed since, so that a pass over
    // every row takes one entry of the journal, not all of them.
    void noteRewritten(const QString &Tag, quint64 &Noted);
    void reset();

    QStringList m_rows;
    quint64 m_identity;
    quint64 m_revision = 0;
    std::deque<TRowChange> m_journal; // the last changes, oldest first
    quint64 m_journalFrom = 0; // the journal holds every change after this revision
};

// What a change did to the rows a cache read, as TcsvList::StepsSince
// tells it.
struct TRowStep
{
    enum TKind {
        Inserted, // a row came in at Row: the rows from Row on moved down by one
        Removed,  // the row at Row went: the rows behind it moved up by one
        Written,  // the row at Row may read differently (also a row appended or inserted)
    };
    TKind Kind = Written;
    int Row = -1; // as the rows were numbered right after the change
};

// What a cache computed from a table has read: the rows (their identity)
// at a revision and how many there were, the tags of the fields it read,
// and the separators it read them by. A definition or a separator changes
// no revision; kept here, they make the cache stale as a changed row does.
struct TRowsRead
{
    quint64 Table = 0; // the rows' identity; 0: nothing read
    quint64 Revision = 0;
    qsizetype Rows = 0;
    QStringList Tags;
    QChar FieldSep;
    QChar ValueSep;
};

// What became of rows since a revision, as far as some of their fields go
// (TcsvList::RowsSince).
struct TRowsSince
{
    bool Same = false;      // the rows there then still read the same
    qsizetype Appended = 0; // rows added behind them since, when Same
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
// that cannot be read or written, and SaveToFile also for the file the table
// came from when another program has changed it since. A failed call leaves
// the table as it was.
class TcsvList
{
public:
    TcsvList(QChar FieldSep, QChar ValueSep);

    TcsvRows Data;                 // the rows; row number = 0-based position
    QStringList Header;            // every line before "@csv-datalist"
    QList<TCSVFieldDef> FieldDefs; // in the order read or added
    QChar FieldSep;
    QChar ValueSep;

    // Data-file format
    void NewFile(const QString &FieldList);
    bool LoadFromFile(const QString &FileName, const QString &FieldList);
    bool SaveToFile(const QString &FileName) const;
    // The table is to be saved under FileName, where no file is yet: one
    // that appears there before the save is not overwritten either.
    void ExpectNoFile(const QString &FileName);
    // Forgets the file the table was read from or written to: the next save
    // goes where it is told, as to a name the user has just chosen.
    void ForgetFile();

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

    // What a cache that reads the fields tagged Tags reads now.
    TRowsRead RowsRead(const QStringList &Tags) const;
    // The one reading of the journal for the caches: the changes since a
    // cache read Then, as far as the fields it reads now (tagged Tags) go,
    // oldest first. Written steps stand for the rows appended, inserted or
    // replaced and for writes of one of the fields, or of any field when a
    // tag holds a separator. None when that is not known: another table,
    // other tags or separators, a change the journal no longer holds, the
    // rows replaced whole, one of the fields written in many rows at once;
    // the cache must then read every row again.
    std::optional<std::vector<TRowStep>> StepsSince(const TRowsRead &Then, const QStringList &Tags) const;
    // Whether the rows of Then still read the same in the fields tagged
    // Tags (the steps since are known, and none reaches one of them), and
    // how many rows were appended behind them since.
    TRowsSince RowsSince(const TRowsRead &Then, const QStringList &Tags) const;

    // Header sections: "@csv-Section:" + name, then key=value lines, up to
    // the next line that begins with "@csv-".
    bool AddSection(const QString &Section);
    bool InsertSectionValue(const QString &Section, const QString &Key, const QString &Value);
    bool WriteSectionValue(const QString &Section, const QString &Key, const QString &Value);
    QString ReadSectionValue(const QString &Section, const QString &Key) const;

private:
    // The file the table was last read from or written to (CanonicalFileName;
    // empty for none, as after NewFile) and what it was then. A save to that
    // file first checks that it still is (StillAsKnown), so that what another
    // program wrote into it since is never overwritten unread: the save
    // raises FileError and writes nothing, the next one too, until the
    // table is read again or saved to another file.
    mutable QString m_knownFile;
    mutable TFileState m_knownState;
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
    // The same where every tag defined is one or two digits (m_small).
    void readSmallField(const char16_t *Row, qsizetype Begin, qsizetype End, int &Wanted);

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

// Writes of one field into many rows of a table (the balance pass's
// Bestand): each write replaces the value a TFieldReader found in the row,
// or appends the field to a row that lacks it. The values hold no field
// separator. Each write counts; the writes one after another stand in the
// journal as one change to the field in any number of rows.
class TFieldWriter
{
public:
    TFieldWriter(TcsvList &List, const QString &Tag);

    // Replaces [Begin, End) of Row, the value of the field, by Value.
    void Replace(int Row, qsizetype Begin, qsizetype End, QStringView Value);
    // Appends the field with Value to Row, which lacks it.
    void Append(int Row, QStringView Value);

private:
    QString &row(int Row);

    TcsvList &m_list;
    QString m_tag;
    QString m_noteTag; // the tag as the journal notes it: empty when it holds a separator
    quint64 m_noted = 0; // the revision of the last write; 0 before the first
};
