// The Windows-1252 codec. Bytes read and written again are the bytes less
// the five that Windows-1252 leaves undefined; a text written and read
// again is the text less the characters Windows-1252 cannot represent.
#include "tests/fuzz/FuzzSupport.h"

#include "data/Win1252.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));

    QByteArray defined;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            defined += c;
    }
    const QString text = Win1252ToUtf8(bytes);
    FUZZ_CHECK(text.size() == defined.size(), text);
    FUZZ_CHECK(Utf8ToWin1252(text) == defined, text);

    // The same bytes as UTF-16 text: whatever survives a write survives it
    // again, in order, and only characters that read back as themselves.
    const QString any = QString::fromUtf16(reinterpret_cast<const char16_t *>(Data), qsizetype(Size / 2));
    const QByteArray written = Utf8ToWin1252(any);
    const QString back = Win1252ToUtf8(written);
    FUZZ_CHECK(Utf8ToWin1252(back) == written, any);
    qsizetype at = 0;
    for (const QChar c : back) {
        while (at < any.size() && any[at] != c)
            ++at;
        FUZZ_CHECK(at < any.size(), QStringLiteral("a character that was not there: ") + c);
        ++at;
    }
    return 0;
}
