// The data file read and written a buffer at a time, against the whole
// file converted at once and split into lines (reading), and the whole text
// joined and converted at once (writing), on generated files: every kind
// of line end, undefined bytes among them, lines across the read buffer's
// edges and longer than it, non-ASCII texts, characters without a byte.

#include "app/Utils.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Windows-1252 character by character: 0x80 to 0x9F as the code page has
// them (0 where it leaves a byte undefined), the rest Latin-1.
const char16_t HighBytes[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

QString referenceDecode(const QByteArray &Bytes)
{
    QString text;
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t ch = b >= 0x80 && b < 0xA0 ? HighBytes[b - 0x80] : char16_t(b);
        if (ch != 0 || b == 0)
            text += QChar(ch);
    }
    return text;
}

QByteArray referenceEncode(const QString &Text)
{
    QByteArray bytes;
    for (const QChar c : Text) {
        const char16_t ch = c.unicode();
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
            bytes += char(ch);
            continue;
        }
        for (int i = 0; i < 32; ++i)
            if (HighBytes[i] == ch && ch != 0)
                bytes += char(0x80 + i);
        // Everything else (surrogates, 0x80 to 0x9F, other scripts) has no byte.
    }
    return bytes;
}

class Generator
{
public:
    explicit Generator(unsigned Seed) : m_random(Seed) {}
    int below(int N) { return int(m_random() % unsigned(N)); }

    // Bytes of any value, line ends and undefined bytes often.
    QByteArray bytes(int Size)
    {
        static const char often[] = {'\r', '\n', char(0x81), char(0x8D), char(0x8F), char(0x90),
                                     char(0x9D), char(0x80), char(0xE4), char(0x9F), '\0', 'a'};
        QByteArray out;
        out.reserve(Size);
        while (out.size() < Size) {
            const int kind = below(100);
            if (kind < 6)
                out += often[below(int(sizeof often))];
            else if (kind < 8)
                out += "\r\n";
            else if (kind < 9)
                out += QByteArray("\r") + often[2 + below(5)] + "\n";
            else
                out += char(kind < 70 ? ' ' + below(95) : below(256));
        }
        return out;
    }

    // Text with characters from every range: ASCII, Latin-1, the code
    // page's upper characters, 0x80 to 0x9F, other scripts, surrogate pairs
    // and lone halves.
    QString text(int Size)
    {
        static const char16_t chars[] = {u'a', u'Z', u'0', u' ', u';', 0xE4, 0xDF, 0xFF, 0xA0,
                                         0x20AC, 0x201E, 0x0178, 0x017E, 0x0081, 0x009D, 0x0394,
                                         0x65E5, 0xFFFD, 0xD83D, 0xDE00, 0x0001, 0x0008};
        QString out;
        while (out.size() < Size) {
            if (below(3) == 0)
                out += QChar(chars[below(int(sizeof chars / sizeof chars[0]))]);
            else
                out += QChar(u'a' + below(26));
        }
        return out;
    }

private:
    std::mt19937 m_random;
};

// The lines read before: the whole file converted, then split.
struct Reference
{
    bool Loaded = false;
    QStringList Header;
    QStringList Data;
};

Reference referenceLoad(const QByteArray &Bytes)
{
    const QStringList lines = SplitLines(referenceDecode(Bytes));
    Reference r;
    const qsizetype marker = lines.indexOf(QStringLiteral("@csv-datalist"));
    if (lines.isEmpty() || lines.first() != QStringLiteral("@csv-quornisal-file") || marker < 0)
        return r;
    r.Loaded = true;
    r.Header = lines.mid(0, marker);
    r.Data = lines.mid(marker + 1);
    return r;
}

} // namespace

TEST(StreamedFile, LinesReadAsTheWholeFileConvertedAndSplit)
{
    TestEnvironment env;
    Generator gen(1818);
    const QString name = env.root() + "/t.qto";
    const QByteArray head = "@csv-quornisal-file\r\n@csv-fielddef\nFeldname\bBeleg\x01Nr\b1\r";
    const QByteArray marker = "@csv-datalist";
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    QList<Case> cases = {
        {"empty", ""},
        {"signature only", "@csv-quornisal-file"},
        {"no marker", head + gen.bytes(5000)},
        {"marker at the end without a line end", head + marker},
        {"marker, CR, undefined bytes, LF", head + marker + "\r\x81\x9D\n" + "x\r\x8D"},
        {"marker with an undefined byte inside", head + "@csv-data\x90list\nrow"},
        {"foreign signature", "@csv-quornisal-filex\n" + marker + "\nrow"},
        {"signature after an undefined byte", "\x81@csv-quornisal-file\n" + marker + "\nrow"},
        {"last line only undefined bytes", head + marker + "\nrow\n\x81\x8F"},
        {"empty lines", head + marker + "\n\n\r\r\n\r"},
    };
    // Files larger than the read buffer: lines across its edge, line ends
    // and a CR LF split by it, a line longer than the buffer.
    for (int round = 0; round < 4; ++round) {
        QByteArray bytes = head + gen.bytes(gen.below(400)) + "\n" + marker + "\r\n";
        bytes += gen.bytes((1 << 20) - int(bytes.size()) - 2 + round);
        bytes += "\r\x81\n";
        bytes += gen.bytes(round == 3 ? (1 << 21) + 5 : 300000);
        if (round == 2)
            bytes += QByteArray(3 << 20, 'x') + "\r";
        cases.append({"large", bytes});
    }
    for (const Case &c : cases) {
        TestEnvironment::writeFile(name, c.bytes);
        TcsvList table(QChar(1), QChar(8));
        table.Data = QStringList{"before"};
        const Reference expected = referenceLoad(c.bytes);
        ASSERT_EQ(table.LoadFromFile(name, QString()), expected.Loaded) << c.what;
        if (!expected.Loaded) {
            EXPECT_EQ(table.Data, QStringList{"before"}) << c.what;
            continue;
        }
        EXPECT_EQ(table.Header, expected.Header) << c.what;
        ASSERT_EQ(table.Data.size(), expected.Data.size()) << c.what;
        for (qsizetype i = 0; i < expected.Data.size(); ++i)
            ASSERT_EQ(table.Data.at(i), expected.Data.at(i)) << c.what << " row " << i;
    }
}

TEST(StreamedFile, FileWrittenAsTheWholeTextConverted)
{
    TestEnvironment env;
    Generator gen(1819);
    const QString name = env.root() + "/t.qto";
    for (int round = 0; round < 5; ++round) {
        TcsvList table(QChar(1), QChar(8));
        table.NewFile(QStringLiteral("Beleg\x01Datum\x01Buchungstext"));
        table.Header.append(gen.text(40));
        // Up to a few megabytes: lines across the save's buffer, and one
        // longer than it.
        const int rows = round < 2 ? 50 : 30000;
        for (int i = 0; i < rows; ++i)
            table.Data.append(gen.text(gen.below(200)));
        if (round == 4)
            table.Data.insert(17, gen.text(3 << 20));
        if (round == 1)
            table.Data.append(QString());

        QString whole = table.Header.join('\n') + "\n@csv-datalist\n";
        for (const QString &row : std::as_const(table.Data))
            whole += row + '\n';
        const QByteArray expected = referenceEncode(whole);

        ASSERT_TRUE(table.SaveToFile(name));
        const QByteArray written = TestEnvironment::readFile(name);
        ASSERT_EQ(written.size(), expected.size()) << round;
        EXPECT_TRUE(written == expected) << round;
        EXPECT_EQ(Utf8ToWin1252(whole), expected) << round;
        EXPECT_EQ(Win1252ToUtf8(expected), referenceDecode(expected)) << round;
    }
}
