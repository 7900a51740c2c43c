#pragma once

#include <QString>

#include <optional>
#include <vector>

class TcsvList;

// The completion of the booking text as it is typed, answered from an index
// of the table's booking texts instead of a walk over every row per key.
//
// Complete(Typed) gives what CompleteBuchungstext(Table, Typed) gives for
// the table the index was built from: the Buchungstext of the first row,
// in row order, whose upper-cased text (QLocale's rules) begins with the
// upper-cased Typed; nothing for a Typed of at most 2 characters or without
// a match.
//
// The index holds each distinct text once, with its upper-cased form, in
// the order of the upper-cased forms: the texts that begin with a given
// text stand together there, and of those the one met first in the table
// is found by a minimum over that range. It answers for the table as it
// was when the index was made.
class TBuchungstextCompletion
{
public:
    explicit TBuchungstextCompletion(const TcsvList &Table);

    std::optional<QString> Complete(const QString &Typed) const;

private:
    struct Span
    {
        qsizetype Begin;
        qsizetype Length;
    };
    QStringView View(const QString &Chars, Span S) const { return QStringView(Chars).sliced(S.Begin, S.Length); }

    // The distinct texts one after the other, in the order of their first
    // rows, and their upper-cased forms likewise: one block each.
    QString m_texts;
    QString m_upperTexts;
    std::vector<Span> m_text;    // per text, in the order of first rows
    std::vector<Span> m_upper;   // per entry, in the code-unit order of the forms
    std::vector<int> m_first;    // per entry: its text (the smaller, the earlier)
    std::vector<int> m_minimum;  // segment tree of the minimum of m_first
};
