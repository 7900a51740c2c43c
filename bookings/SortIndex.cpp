#include "bookings/SortIndex.h"

#include "data/Errors.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

bool digitsOnly(QStringView Key)
{
    return std::all_of(Key.begin(), Key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Texts of digits only, as the collation orders them: digit by digit, a
// text before every longer one it begins.
int compareDigits(QStringView A, QStringView B)
{
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i)
        if (A[i] != B[i])
            return A[i] < B[i] ? -1 : 1;
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// Up to 19 digits fit a 64-bit number. Aligned to the left, so that the
// numbers order as the texts do; the length then tells a text from the
// longer ones it begins ("12" before "120").
constexpr int PackedDigits = 19;

quint64 packDigits(QStringView Key)
{
    quint64 value = 0;
    for (const QChar c : Key)
        value = value * 10 + quint64(c.unicode() - u'0');
    for (qsizetype i = Key.size(); i < PackedDigits; ++i)
        value *= 10;
    return value;
}

} // namespace

int CompareSortKeys(QStringView A, QStringView B, const TextCollation &Collation)
{
    if (digitsOnly(A) && digitsOnly(B))
        return compareDigits(A, B);
    const int result = Collation.SortKey(A.toString()).compare(Collation.SortKey(B.toString()));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// TRowKeys

void TRowKeys::Reserve(qsizetype Rows, qsizetype Characters)
{
    m_ends.reserve(size_t(Rows));
    if (qsizetype(m_text.size()) < Characters)
        m_text.resize(size_t(Characters));
}

char16_t *TRowKeys::Open(qsizetype Size)
{
    if (qsizetype(m_text.size()) - m_used < Size)
        m_text.resize(std::max(m_text.size() * 2, size_t(m_used + Size)));
    return m_text.data() + m_used;
}

void TRowKeys::Close(const char16_t *End)
{
    m_used = End - m_text.data();
    m_ends.push_back(m_used);
}

void TRowKeys::Append(QStringView Key)
{
    char16_t *out = Open(Key.size());
    std::copy(Key.utf16(), Key.utf16() + Key.size(), out);
    Close(out + Key.size());
}

QStringView TRowKeys::Key(qsizetype Row) const
{
    const qsizetype begin = Row == 0 ? 0 : m_ends[size_t(Row - 1)];
    return QStringView(m_text.data() + begin, m_ends[size_t(Row)] - begin);
}

// ---------------------------------------------------------------------------
// TSortIndex

TSortIndex::TSortIndex() = default;

int TSortIndex::Count() const
{
    return int(m_entries.size());
}

QString TSortIndex::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    return key(m_entries[size_t(Index)]).toString();
}

int TSortIndex::Objects(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    return m_entries[size_t(Index)].Row;
}

int TSortIndex::collation(const Entry &E) const
{
    if (E.Collation < 0) {
        m_collations.push_back(m_collation.SortKey(key(E).toString()));
        E.Collation = int(m_collations.size()) - 1;
    }
    return E.Collation;
}

int TSortIndex::compare(const Entry &A, const Entry &B) const
{
    if (A.Digits && B.Digits)
        return compareDigits(key(A), key(B));
    // Both made before either is read: making one may move the others.
    const int a = collation(A);
    const int b = collation(B);
    const int result = m_collations[size_t(a)].compare(m_collations[size_t(b)]);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int TSortIndex::Add(const QString &Key, int Row)
{
    m_source.reset();
    Entry entry{qsizetype(m_text.size()), int(Key.size()), Row, -1, digitsOnly(Key)};
    m_text.insert(m_text.end(), Key.utf16(), Key.utf16() + Key.size());
    // Lower bound: the first entry whose key is not less than the new one.
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry,
                                     [this](const Entry &a, const Entry &b) {
                                         return compare(a, b) < 0;
                                     });
    const auto inserted = m_entries.insert(at, entry);
    return int(inserted - m_entries.begin());
}

void TSortIndex::Assign(const QStringList &KeysByRow)
{
    TRowKeys keys;
    for (const QString &key : KeysByRow)
        keys.Append(key);
    Assign(std::move(keys));
}

void TSortIndex::Assign(TRowKeys &&Keys)
{
    m_source.reset();
    m_text = std::move(Keys.m_text);
    m_text.resize(size_t(Keys.m_used));
    m_collations.clear();
    const qsizetype rows = Keys.Count();
    std::vector<Entry> entries;
    entries.reserve(size_t(rows));
    bool packable = true;
    qsizetype begin = 0;
    for (qsizetype row = 0; row < rows; ++row) {
        const qsizetype end = Keys.m_ends[size_t(row)];
        Entry entry{begin, int(end - begin), int(row), -1, false};
        entry.Digits = digitsOnly(key(entry));
        packable = packable && entry.Digits && entry.Length <= PackedDigits;
        entries.push_back(entry);
        begin = end;
    }
    m_entries = std::move(entries);
    Keys = TRowKeys();

    if (!packable) {
        sortByCollation();
        return;
    }
    // Digits only, as numbers: equal keys in descending row order, as
    // adding row by row puts each row before the equal ones present.
    struct Packed
    {
        quint64 Value;
        int Length;
        int Row;
    };
    std::vector<Packed> packed;
    packed.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        packed.push_back({packDigits(key(e)), e.Length, e.Row});
    std::sort(packed.begin(), packed.end(), [](const Packed &a, const Packed &b) {
        if (a.Value != b.Value)
            return a.Value < b.Value;
        if (a.Length != b.Length)
            return a.Length < b.Length;
        return a.Row > b.Row;
    });
    std::vector<Entry> sorted;
    sorted.reserve(m_entries.size());
    for (const Packed &p : packed)
        sorted.push_back(m_entries[size_t(p.Row)]);
    m_entries = std::move(sorted);
}

void TSortIndex::sortByCollation()
{
    // Many columns repeat their values (a category, a rate), so each
    // distinct text gets its collation key once and a rank among the others;
    // the rows then sort by plain integers. Columns of mostly distinct values
    // stop looking for repeats after a sample, as the lookups would cost
    // more than they save.
    constexpr int Sample = 1024;
    QHash<QStringView, int> distinct;
    bool lookForRepeats = true;
    for (size_t row = 0; row < m_entries.size(); ++row) {
        Entry &entry = m_entries[row];
        if (lookForRepeats && row == size_t(Sample) && 2 * m_collations.size() > size_t(Sample)) {
            lookForRepeats = false;
            distinct.clear();
        }
        const QStringView text = key(entry);
        if (lookForRepeats) {
            const auto found = distinct.constFind(text);
            if (found != distinct.constEnd()) {
                entry.Collation = found.value();
                continue;
            }
            distinct.insert(text, int(m_collations.size()));
        }
        entry.Collation = int(m_collations.size());
        m_collations.push_back(m_collation.SortKey(text.toString()));
    }

    std::vector<int> byCollation(m_collations.size());
    std::iota(byCollation.begin(), byCollation.end(), 0);
    std::sort(byCollation.begin(), byCollation.end(), [&](int a, int b) {
        return m_collations[size_t(a)].compare(m_collations[size_t(b)]) < 0;
    });
    // Texts that collate equal (case variants) share a rank.
    std::vector<int> rank(m_collations.size());
    for (size_t i = 0; i < byCollation.size(); ++i) {
        const bool sameAsBefore =
            i > 0
            && m_collations[size_t(byCollation[i])].compare(m_collations[size_t(byCollation[i - 1])]) == 0;
        rank[size_t(byCollation[i])] = sameAsBefore ? rank[size_t(byCollation[i - 1])] : int(i);
    }

    // Adding row by row puts every row before the equal keys already present,
    // so equal keys end up in descending row order.
    std::sort(m_entries.begin(), m_entries.end(), [&](const Entry &a, const Entry &b) {
        const int rankA = rank[size_t(a.Collation)];
        const int rankB = rank[size_t(b.Collation)];
        return rankA != rankB ? rankA < rankB : a.Row > b.Row;
    });
}

bool TSortIndex::HoldsRows(const TRowKeys &Keys) const
{
    if (qsizetype(m_entries.size()) != Keys.Count())
        return false;
    std::vector<bool> seen(m_entries.size(), false);
    for (const Entry &e : m_entries) {
        if (e.Row < 0 || size_t(e.Row) >= seen.size() || seen[size_t(e.Row)] || key(e) != Keys.Key(e.Row))
            return false;
        seen[size_t(e.Row)] = true;
    }
    return true;
}

bool TSortIndex::Holds(const TRowKeys &Keys) const
{
    if (!HoldsRows(Keys))
        return false;
    for (size_t i = 1; i < m_entries.size(); ++i) {
        const int order = compare(m_entries[i - 1], m_entries[i]);
        if (order > 0 || (order == 0 && m_entries[i - 1].Row < m_entries[i].Row))
            return false;
    }
    return true;
}

void TSortIndex::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError::outOfBounds(Index);
    m_source.reset();
    m_entries.erase(m_entries.begin() + Index);
}

void TSortIndex::Clear()
{
    m_source.reset();
    m_entries.clear();
    m_text.clear();
    m_collations.clear();
}

int TSortIndex::IndexOfObject(int Row) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Row == Row)
            return int(i);
    }
    return -1;
}
