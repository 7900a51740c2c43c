#pragma once

#include <QByteArray>
#include <QtGlobal>

// A 64-bit hash of a file's content, fed piece by piece as the content is
// read or written (the XXH64 function, seed 0): fast enough to run beside
// every load and save of a large data file. It tells whether a file still
// holds what the program last read or wrote; it is no protection against
// someone who makes two contents collide on purpose.
class TContentHash
{
public:
    TContentHash();

    void Add(const char *Bytes, qsizetype Size);
    void Add(const QByteArray &Bytes) { Add(Bytes.constData(), Bytes.size()); }
    // The hash of everything added so far; more may be added afterwards.
    quint64 Result() const;

    static quint64 Of(const QByteArray &Bytes);

private:
    quint64 m_lanes[4];
    quint64 m_total = 0;
    unsigned char m_pending[32]; // the start of a stripe not yet complete
    int m_pendingSize = 0;
};
