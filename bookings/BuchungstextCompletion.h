#pragma once

#include "bookings/FirstRows.h"

#include <QString>

#include <optional>
#include <vector>

class TcsvList;

// The completion of the booking text as it is typed, answered from an index
// of the table's booking texts instead of a walk over every row per key.
//
// Complete(Typed) gives what CompleteBuchungstext(Table, Typed) gives for
// the table the index was last brought up to date with: the Buchungstext
// of the first row, in row order, whose upper-cased text (QLocale's rules)
// begins with the upper-cased Typed; nothing for a Typed of at most 2
// characters or without a match.
//
// The index holds each distinct text once (TFirstRows), with its
// upper-cased form, in the order of the upper-cased forms: the texts that
// begin with a given text stand together there, and of those the one met
// first in the table is found by a minimum over that range. Update follows
// the table's changes: a text that comes or goes is put in or taken out,
// and the minima are made again from the first rows.
class TBuchungstextCompletion
{
public:
    TBuchungstextCompletion();
    explicit TBuchungstextCompletion(const TcsvList &Table);

    void Update(const TcsvList &Table);
    std::optional<QString> Complete(const QString &Typed) const;

    // For an owner that brings the texts up to date itself (TFirstRows'
    // two steps): the texts, and Refresh with what their update did.
    TFirstRows &Texts() { return m_texts; }
    void Refresh(const TFirstRows::TUpdate &Update);

private:
    struct Entry
    {
        QString Upper;
        int Text; // its number in m_texts
    };
    void insert(int Text);

    TFirstRows m_texts;
    QString m_locale;             // whose upper-case rules the forms follow
    std::vector<Entry> m_entries; // in the code-unit order of the forms
    std::vector<quint64> m_minimum; // segment tree of the entries' first rows
};
