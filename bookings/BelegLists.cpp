/*
 * Keeps lists derived from the booking rows in one process-wide TBelegLists: the categories, the
 * completion texts, the highest ID and the highest voucher number. Update asks each list whether
 * it can follow the table as it now is; the ones that cannot are restarted and refilled in a
 * single walk over the rows, which can also pass each raw ID to a callback. BelegLists() updates
 * against DataList before handing out the lists, and ForgetBelegLists replaces them with fresh
 * ones. CheckOpenedBookingIDs reuses the walk to check the IDs of a file that has just been
 * opened.
 */
#include "bookings/BelegLists.h"

#include "bookings/BelegCalc.h"

#include "app/Utils.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <climits>

namespace {

int readID(QStringView Text)
{
    // An ID that is no whole number counts 0.
    return StrToIntDef(Text, 0);
}

int readBeleg(QStringView Text)
{
    // Only whole numbers above 0 count; anything else gives 0.
    int nr = 0;
    return TryStrToInt(Text, nr) && nr > 0 ? nr : 0;
}

} // namespace

TBelegLists::TBelegLists()
    : m_kategorien(QStringLiteral("Kategorie"))
    , m_id(QStringLiteral("ID"), readID, INT_MIN)
    , m_beleg(QStringLiteral("Beleg"), readBeleg, 0)
{
}

bool TBelegLists::Update(const TcsvList &Table, const TEachID &EachID)
{
    TFirstRows &texts = m_completion.Texts();
    TFirstRows::TUpdate kategorien;
    TFirstRows::TUpdate buchungstexte;
    const bool kategorienKnown = m_kategorien.Follow(Table, kategorien);
    const bool textsKnown = texts.Follow(Table, buchungstexte);
    const bool idKnown = m_id.Follow(Table);
    const bool belegKnown = m_beleg.Follow(Table);
    // EachID is only served by a walk that reads the IDs anew; the return value tells the caller
    // whether it was called.
    const bool eachID = !idKnown && EachID;
    if (!kategorienKnown || !textsKnown || !idKnown || !belegKnown) {
        // What must be read anew (all of it after another file was opened)
        // is read in one walk over the rows.
        if (!kategorienKnown)
            m_kategorien.Restart();
        if (!textsKnown)
            texts.Restart();
        if (!idKnown)
            m_id.Restart();
        if (!belegKnown)
            m_beleg.Restart();
        enum { Kategorie, Buchungstext, ID, Beleg };
        TFieldReader reader(Table, {m_kategorien.Field(), texts.Field(), m_id.Field(), m_beleg.Field()});
        for (qsizetype row = 0; row < Table.Data.size(); ++row) {
            // The row eight ahead is prefetched while the current row is parsed.
            if (row + 8 < Table.Data.size())
                TFieldReader::Prefetch(Table.Data.at(row + 8));
            reader.Read(Table.Data.at(row));
            if (!kategorienKnown)
                m_kategorien.Read(int(row), reader.Value(Kategorie));
            if (!textsKnown)
                texts.Read(int(row), reader.Value(Buchungstext));
            if (!idKnown)
                m_id.Read(int(row), reader.Value(ID));
            if (eachID)
                EachID(int(row), reader.Value(ID));
            if (!belegKnown)
                m_beleg.Read(int(row), reader.Value(Beleg));
        }
        if (!kategorienKnown)
            m_kategorien.Finish(kategorien);
        if (!textsKnown)
            texts.Finish(buchungstexte);
    }
    // Refresh runs on every call, with an empty update when the texts were followed and not read
    // anew.
    m_completion.Refresh(buchungstexte);
    return eachID;
}

std::optional<qint32> TBelegLists::MaxID() const
{
    // Row() below 0 means no ID has been read yet, so there is no maximum to give.
    if (m_id.Row() < 0)
        return std::nullopt;
    return m_id.Max();
}

namespace {

TBelegLists &belegLists()
{
    static TBelegLists lists;
    return lists;
}

} // namespace

const TBelegLists &BelegLists()
{
    if (DataList)
        belegLists().Update(*DataList);
    return belegLists();
}

void ForgetBelegLists()
{
    // Assigning a fresh object makes every list read anew on the next Update.
    belegLists() = TBelegLists();
}

void CheckOpenedBookingIDs(qint32 &MaxBookingID, const std::function<void(int Row)> &NotANumber)
{
    // Every pass over the rows reads them from memory anew, which is what
    // it costs; the lists' walk after an open reads the IDs in passing.
    QList<int> notANumber;
    const auto eachID = [&](int Row, QStringView ID) {
        if (!RaiseToBookingID(ID, MaxBookingID))
            notANumber.append(Row);
    };
    // When the IDs were already known, Update calls no callback and returns false, so the rows are
    // then walked separately.
    if (!belegLists().Update(*DataList, eachID))
        RaiseToBookingIDs(*DataList, MaxBookingID, [&](int Row) { notANumber.append(Row); });
    // Told once the walk is done: a message box runs events.
    for (const int row : std::as_const(notANumber))
        NotANumber(row);
}
