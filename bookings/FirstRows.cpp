#include "bookings/FirstRows.h"

#include "data/qv_csv.h"

#include <algorithm>
#include <climits>

namespace {

std::u16string_view units(QStringView Text)
{
    return {Text.utf16(), size_t(Text.size())};
}

// A first row looked for and not found.
constexpr int NotFound = INT_MAX;

} // namespace

TFirstRows::TFirstRows(QString FieldName)
    : m_follower(std::move(FieldName))
{
}

TFirstRows::TUpdate TFirstRows::Update(const TcsvList &Table)
{
    TUpdate update;
    if (!Follow(Table, update)) {
        Restart();
        TFieldReader reader(Table, {Field()});
        for (qsizetype row = 0; row < Table.Data.size(); ++row) {
            reader.Read(Table.Data.at(row));
            Read(int(row), reader.Value(0));
        }
        Finish(update);
    }
    return update;
}

QStringList TFirstRows::InRowOrder() const
{
    std::vector<const TValue *> values;
    for (const TValue &value : m_values)
        if (value.FirstRow >= 0)
            values.push_back(&value);
    std::sort(values.begin(), values.end(),
              [](const TValue *A, const TValue *B) { return A->FirstRow < B->FirstRow; });
    QStringList texts;
    texts.reserve(qsizetype(values.size()));
    for (const TValue *value : values)
        texts.append(value->Text);
    return texts;
}

void TFirstRows::Restart()
{
    m_values.clear();
    m_numbers.clear();
    m_seen.clear();
}

void TFirstRows::Read(int Row, QStringView Value)
{
    // The keys point into the rows, which stay as they are meanwhile.
    if (!Value.isEmpty() && m_seen.try_emplace(units(Value), int(m_values.size())).second)
        m_values.push_back({Value.toString(), Row});
}

void TFirstRows::Finish(TUpdate &Update)
{
    m_seen = {};
    m_numbers.reserve(qsizetype(m_values.size()));
    for (size_t i = 0; i < m_values.size(); ++i)
        m_numbers.insert(m_values[i].Text, int(i));
    Update = TUpdate();
    Update.Changed = true;
    Update.Rebuilt = true;
}

bool TFirstRows::Follow(const TcsvList &Table, TUpdate &Update)
{
    // Values whose first row was written or removed are looked for again
    // from that row on (their FirstRow says where): no row before it held
    // them, but for rows written since, which are read anyway.
    std::vector<bool> lookAgain(m_values.size(), false);
    TWrittenRows written;
    const auto firstAt = [this, &lookAgain](int Row) {
        for (size_t i = 0; i < m_values.size(); ++i)
            if (m_values[i].FirstRow == Row)
                lookAgain[i] = true;
    };
    const bool known = m_follower.Follow(
        Table,
        [&](int Row) {
            for (TValue &value : m_values)
                if (value.FirstRow >= Row)
                    ++value.FirstRow;
            written.Inserted(Row);
            Update.Changed = true;
        },
        [&](int Row) {
            firstAt(Row);
            for (TValue &value : m_values)
                if (value.FirstRow > Row)
                    --value.FirstRow;
            written.Removed(Row);
            Update.Changed = true;
        },
        [&](int Row) {
            firstAt(Row);
            written.Written(Row);
            Update.Changed = true;
        });
    if (!known)
        return false;
    const QString &tag = m_follower.Tag();
    if (tag.isEmpty())
        return true;
    const auto valueAt = [&](qsizetype Row) { return Table.GetTagValue(Table.Data.at(Row), tag); };

    // One walk from the first place to look until every value is met. A
    // value met before its own place is met in a row written since, which
    // is read below anyway: the smaller row wins.
    std::vector<int> looking;
    int from = INT_MAX;
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (lookAgain[i]) {
            looking.push_back(int(i));
            from = std::min(from, m_values[i].FirstRow);
            m_values[i].FirstRow = NotFound;
        }
    }
    std::vector<int> pending = looking;
    for (qsizetype row = from; !pending.empty() && row < Table.Data.size(); ++row) {
        const QStringView value = valueAt(row);
        if (value.isEmpty())
            continue;
        for (size_t k = 0; k < pending.size(); ++k) {
            if (value == m_values[size_t(pending[k])].Text) {
                m_values[size_t(pending[k])].FirstRow = int(row);
                pending.erase(pending.begin() + qsizetype(k));
                break;
            }
        }
    }

    for (const int row : written.Rows()) {
        const QStringView value = valueAt(row);
        if (value.isEmpty())
            continue;
        const QString text = value.toString();
        const auto found = m_numbers.constFind(text);
        if (found == m_numbers.constEnd()) {
            m_numbers.insert(text, int(m_values.size()));
            Update.Added.push_back(int(m_values.size()));
            m_values.push_back({text, row});
        } else if (m_values[size_t(*found)].FirstRow > row) {
            m_values[size_t(*found)].FirstRow = row;
        }
    }
    for (const int i : looking) {
        if (m_values[size_t(i)].FirstRow == NotFound) {
            m_numbers.remove(m_values[size_t(i)].Text);
            m_values[size_t(i)].FirstRow = -1;
            Update.Removed.push_back(i);
        }
    }
    // Gone values pile up with many changes: numbered anew once they are
    // the most.
    if (2 * m_numbers.size() < qsizetype(m_values.size()) && m_values.size() > 64)
        return false;
    return true;
}
