#pragma once

#include "bookings/BuchungstextCompletion.h"
#include "bookings/FirstRows.h"
#include "bookings/MaxRow.h"

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class TcsvList;

// What the booking dialog and the new-expense command take from all the
// bookings of the open file: the categories for the category lists, the
// booking texts for the completion, the highest booking ID and the next
// voucher number. Built once for a file and kept current as bookings are
// added, changed and removed (Update follows the table's journal), so that
// opening the dialog reads no row. What they give is what the walks over
// every row give (MainKategorien, SubKategorien, CompleteBuchungstext,
// RaiseMaxBookingID, NextBelegNr over the table).
class TBelegLists
{
public:
    TBelegLists();

    // Each row's ID as the walk over every row reads it.
    using TEachID = std::function<void(int Row, QStringView ID)>;

    void Update(const TcsvList &Table) { Update(Table, {}); }
    // Update; when that reads the ID of every row (a file just opened, or
    // after a change the journal cannot tell), it calls EachID for every
    // row in order and answers true. False when the IDs were followed from
    // the journal, and EachID was not called.
    bool Update(const TcsvList &Table, const TEachID &EachID);

    // The distinct non-empty Kategorie values, in the order of their first
    // rows: for the category lists as the rows in their order would give them.
    QStringList Kategorien() const { return m_kategorien.InRowOrder(); }
    const TBuchungstextCompletion &Completion() const { return m_completion; }
    // The highest ID as the dialog reads it (one that is no number counts
    // 0); none for a table without rows.
    std::optional<qint32> MaxID() const;
    // 1 + the highest voucher number that is a whole number above 0.
    qint64 NextBelegNr() const { return qint64(m_beleg.Max()) + 1; }

private:
    TFirstRows m_kategorien;
    TBuchungstextCompletion m_completion;
    TMaxRow m_id;
    TMaxRow m_beleg;
};

// DataList's lists, brought up to date with it.
const TBelegLists &BelegLists();
// Forgets them, as a fresh start has none (ResetGlobals).
void ForgetBelegLists();

// What opening a file checks, in the walk that reads the booking dialog's
// lists of the file when that reads every ID, else in a walk of its own
// (RaiseToBookingIDs): MaxBookingID raised to every ID that is a whole
// number, and NotANumber(Row) for each row whose ID is none, in row order,
// once the walk is done. DataList's lists are current afterwards.
void CheckOpenedBookingIDs(qint32 &MaxBookingID, const std::function<void(int Row)> &NotANumber);
