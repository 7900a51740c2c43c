/*
 * Computes a 64-bit hash over bytes that may be fed in pieces of any size. Add mixes each complete
 * 32-byte stripe into four accumulator lanes and keeps up to 31 trailing bytes in m_pending,
 * alongside the running byte count. Result is const: it folds the lanes, the count and the pending
 * tail without changing the object, so more Add calls may follow. Splitting the same bytes
 * differently over Add calls gives the same result.
 */
#include "data/ContentHash.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint64 P1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 P3 = 0x165667B19E3779F9ULL;
constexpr quint64 P4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 P5 = 0x27D4EB2F165667C5ULL;

inline quint64 rotl(quint64 X, int R)
{
    return (X << R) | (X >> (64 - R));
}

inline quint64 read64(const unsigned char *P)
{
    quint64 v;
    std::memcpy(&v, P, sizeof v);
    // Read as little-endian on every host, so the same bytes give the same hash on any machine.
    return qFromLittleEndian(v);
}

inline quint32 read32(const unsigned char *P)
{
    quint32 v;
    std::memcpy(&v, P, sizeof v);
    return qFromLittleEndian(v);
}

inline quint64 round(quint64 Acc, quint64 Input)
{
    Acc += Input * P2;
    Acc = rotl(Acc, 31);
    return Acc * P1;
}

inline quint64 mergeRound(quint64 Acc, quint64 Lane)
{
    Acc ^= round(0, Lane);
    return Acc * P1 + P4;
}

// One stripe of 32 bytes into the four lanes.
inline void stripe(quint64 (&Lanes)[4], const unsigned char *P)
{
    Lanes[0] = round(Lanes[0], read64(P));
    Lanes[1] = round(Lanes[1], read64(P + 8));
    Lanes[2] = round(Lanes[2], read64(P + 16));
    Lanes[3] = round(Lanes[3], read64(P + 24));
}

} // namespace

TContentHash::TContentHash()
    : m_lanes{P1 + P2, P2, 0, quint64(0) - P1}
{
}

void TContentHash::Add(const char *Bytes, qsizetype Size)
{
    auto p = reinterpret_cast<const unsigned char *>(Bytes);
    const unsigned char *const end = p + Size;
    m_total += quint64(Size);
    if (m_pendingSize > 0) {
        // Tops up the pending buffer first. With 20 bytes pending and 50 added, 12 complete a
        // stripe, the loop below takes 32 more, and 6 stay pending.
        const qsizetype take = qMin<qsizetype>(32 - m_pendingSize, end - p);
        std::memcpy(m_pending + m_pendingSize, p, size_t(take));
        m_pendingSize += int(take);
        p += take;
        // Still short of a stripe: all the new bytes went into the buffer.
        if (m_pendingSize < 32)
            return;
        stripe(m_lanes, m_pending);
        m_pendingSize = 0;
    }
    for (; end - p >= 32; p += 32)
        stripe(m_lanes, p);
    m_pendingSize = int(end - p);
    std::memcpy(m_pending, p, size_t(m_pendingSize));
}

quint64 TContentHash::Result() const
{
    quint64 h;
    // The lanes only hold data once a full stripe has gone in; shorter input starts from a
    // constant instead.
    if (m_total >= 32) {
        h = rotl(m_lanes[0], 1) + rotl(m_lanes[1], 7) + rotl(m_lanes[2], 12) + rotl(m_lanes[3], 18);
        for (const quint64 lane : m_lanes)
            h = mergeRound(h, lane);
    } else {
        h = P5; // the seed, 0, plus P5
    }
    h += m_total;

    const unsigned char *p = m_pending;
    const unsigned char *const end = m_pending + m_pendingSize;
    // The tail goes in as 8-byte words, then at most one 4-byte word, then single bytes: 15
    // pending bytes give one 8-byte word, one 4-byte word and three single bytes.
    for (; end - p >= 8; p += 8) {
        h ^= round(0, read64(p));
        h = rotl(h, 27) * P1 + P4;
    }
    if (end - p >= 4) {
        h ^= quint64(read32(p)) * P1;
        h = rotl(h, 23) * P2 + P3;
        p += 4;
    }
    for (; p < end; ++p) {
        h ^= quint64(*p) * P5;
        h = rotl(h, 11) * P1;
    }

    // Shifts and multiplies so that the high bits also affect the low bits of the result.
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

quint64 TContentHash::Of(const QByteArray &Bytes)
{
    TContentHash hash;
    hash.Add(Bytes);
    return hash.Result();
}
