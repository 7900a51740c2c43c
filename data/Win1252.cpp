#include "data/Win1252.h"

#include <array>

namespace {

// Marks the five byte values that Windows-1252 leaves undefined.
constexpr char16_t Undefined = 0xFFFF;

// The characters of the bytes 0x80 to 0x9F; from 0xA0 on the byte value is
// the Unicode code point itself (Latin-1).
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, Undefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, Undefined, 0x017D, Undefined, // 88-8F
    Undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, Undefined, 0x017E, 0x0178, // 98-9F
};

constexpr std::array<char16_t, 256> makeToUnicode()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? HighControls[b - 0x80] : char16_t(b);
    return table;
}

constexpr std::array<char16_t, 256> ToUnicode = makeToUnicode();

// The byte of a character outside 0..0x7F and 0xA0..0xFF, or -1 when the
// code page cannot hold it.
int highControlByte(char16_t ch)
{
    for (int i = 0; i < int(HighControls.size()); ++i)
        if (HighControls[i] == ch && ch != Undefined)
            return 0x80 + i;
    return -1;
}

} // namespace

QByteArray Utf8ToWin1252(const QString &Text)
{
    // At most one byte per character; written through a pointer, as a data
    // file is megabytes of text.
    QByteArray result(Text.size(), Qt::Uninitialized);
    char *out = result.data();
    const QChar *p = Text.constData();
    const QChar *end = p + Text.size();
    for (; p != end; ++p) {
        const char16_t ch = p->unicode();
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
            *out++ = char(ch);
        } else if (QChar::isHighSurrogate(ch)) {
            // A character outside the BMP has no byte: drop both halves.
            if (p + 1 != end && QChar::isLowSurrogate(p[1].unicode()))
                ++p;
        } else if (const int b = highControlByte(ch); b >= 0) {
            *out++ = char(b);
        }
        // Anything else, a lone low surrogate included, is dropped.
    }
    result.truncate(out - result.constData());
    return result;
}

QString Win1252ToUtf8(const QByteArray &Bytes)
{
    QString result(Bytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : Bytes) {
        const char16_t ch = ToUnicode[static_cast<unsigned char>(c)];
        if (ch != Undefined)
            *out++ = QChar(ch);
    }
    result.truncate(out - result.constData());
    return result;
}
