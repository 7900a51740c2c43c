#include "data/Win1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The 27 defined characters of the bytes 0x80 to 0x9F with their bytes,
// ordered by character.
constexpr int HighControlCount = 27;
constexpr std::array<std::pair<char16_t, unsigned char>, HighControlCount> makeByCharacter()
{
    std::array<std::pair<char16_t, unsigned char>, HighControlCount> table{};
    int n = 0;
    for (int i = 0; i < int(HighControls.size()); ++i)
        if (HighControls[i] != Undefined)
            table[n++] = {HighControls[i], static_cast<unsigned char>(0x80 + i)};
    for (int i = 1; i < n; ++i) // insertion sort: constexpr
        for (int j = i; j > 0 && table[j].first < table[j - 1].first; --j)
            std::swap(table[j], table[j - 1]);
    return table;
}

constexpr auto ByCharacter = makeByCharacter();

// The byte of a character outside 0..0x7F and 0xA0..0xFF, or -1 when the
// code page cannot hold it.
int highControlByte(char16_t ch)
{
    const auto at = std::lower_bound(ByCharacter.begin(), ByCharacter.end(), ch,
                                     [](const auto &entry, char16_t c) { return entry.first < c; });
    return at != ByCharacter.end() && at->first == ch ? at->second : -1;
}

// Whether a character is written as its own code (ASCII and 0xA0 to 0xFF).
inline bool isLatin1Byte(char16_t ch)
{
    return ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF);
}

// Whether a byte lies in 0x80 to 0x9F, where the code page differs from
// Latin-1.
inline bool isHighControlByte(unsigned char b)
{
    return (b & 0xE0) == 0x80;
}

bool hasHighControlBytes(const char *Bytes, qsizetype Size)
{
    const char *p = Bytes;
    const char *const end = p + Size;
#ifdef __SSE2__
    const __m128i mask = _mm_set1_epi8(char(0xE0));
    const __m128i highControl = _mm_set1_epi8(char(0x80));
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, mask), highControl)) != 0)
            return true;
    }
#endif
    for (; p != end; ++p)
        if (isHighControlByte(static_cast<unsigned char>(*p)))
            return true;
    return false;
}

} // namespace

qsizetype EncodeWin1252(const QChar *Text, qsizetype Size, char *Out)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(Text);
    const char16_t *const end = p + Size;
    char *out = Out;
    while (p != end) {
#ifdef __SSE2__
        // Eight characters at a time while they are their own bytes: none
        // above 0xFF (a high byte), none from 0x80 to 0x9F.
        const __m128i highByte = _mm_set1_epi16(short(0xFF00));
        const __m128i controlMask = _mm_set1_epi16(short(0xFFE0));
        const __m128i control = _mm_set1_epi16(0x0080);
        while (end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(v, highByte), _mm_setzero_si128());
            const __m128i c1 = _mm_cmpeq_epi16(_mm_and_si128(v, controlMask), control);
            if (_mm_movemask_epi8(_mm_andnot_si128(c1, latin1)) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
            p += 8;
            out += 8;
        }
        if (p == end)
            break;
#endif
        const char16_t ch = *p++;
        if (isLatin1Byte(ch)) {
            *out++ = char(ch);
        } else if (QChar::isHighSurrogate(ch)) {
            // A character outside the BMP has no byte: drop both halves.
            if (p != end && QChar::isLowSurrogate(*p))
                ++p;
        } else if (const int b = highControlByte(ch); b >= 0) {
            *out++ = char(b);
        }
        // Anything else, a lone low surrogate included, is dropped.
    }
    return out - Out;
}

QString DecodeWin1252(const char *Bytes, qsizetype Size)
{
    // Below 0x80 and from 0xA0 on the code page is Latin-1, which Qt widens
    // many bytes at a time.
    // (An empty text is empty, not null, as a line cut from a text is.)
    if (Size > 0 && !hasHighControlBytes(Bytes, Size))
        return QString::fromLatin1(Bytes, Size);
    QString result(Size, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < Size; ++i) {
        const char16_t ch = ToUnicode[static_cast<unsigned char>(Bytes[i])];
        if (ch != Undefined)
            *out++ = QChar(ch);
    }
    result.truncate(out - result.constData());
    return result;
}

QByteArray Utf8ToWin1252(const QString &Text)
{
    // At most one byte per character.
    QByteArray result(Text.size(), Qt::Uninitialized);
    result.truncate(EncodeWin1252(Text.constData(), Text.size(), result.data()));
    return result;
}

QString Win1252ToUtf8(const QByteArray &Bytes)
{
    return DecodeWin1252(Bytes.constData(), Bytes.size());
}

QStringList UnstorableCharacters(const QString &Text)
{
    QStringList found;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t ch = Text[i].unicode();
        if (isLatin1Byte(ch) || highControlByte(ch) >= 0)
            continue;
        QString character(Text[i]);
        if (QChar::isHighSurrogate(ch) && i + 1 < Text.size() && QChar::isLowSurrogate(Text[i + 1].unicode()))
            character += Text[++i];
        if (!found.contains(character))
            found << character;
    }
    return found;
}

namespace {

// A character as the message names it: quoted where it shows as itself,
// else its code, as a combining accent or a control shows nothing alone.
QString shownCharacter(const QString &Character)
{
    const char32_t code = Character.size() == 2 ? QChar::surrogateToUcs4(Character[0], Character[1])
                                                : char32_t(Character[0].unicode());
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return QStringLiteral("„%1“").arg(Character);
    }
}

} // namespace

QString UnstorableTextMessage(const QString &Subject, const QString &Text, const QString &File)
{
    const QStringList characters = UnstorableCharacters(Text);
    if (characters.isEmpty())
        return QString();
    QStringList shown;
    for (const QString &character : characters)
        shown << shownCharacter(character);
    return QStringLiteral("%1 enthält Zeichen, die %2 nicht speichern kann: %3.\n\n"
                          "Sie nimmt nur Zeichen des westeuropäischen Zeichensatzes (Windows-1252) "
                          "auf. Bitte ersetzen oder entfernen Sie diese Zeichen.")
        .arg(Subject, File, shown.join(QStringLiteral(", ")));
}

QString UnstorableFieldMessage(const QString &FieldName, const QString &Text)
{
    return UnstorableTextMessage(QStringLiteral("Das Feld „%1“").arg(FieldName), Text,
                                 QStringLiteral("die Datendatei"));
}
