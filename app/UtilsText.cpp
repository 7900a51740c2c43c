// The utility unit: token texts and the other text operations.
//
// The separators in use are single ASCII or control characters, which UTF-8
// and UTF-16 both store as one unit of the same value, so scanning QChars
// gives the same tokens as scanning the UTF-8 bytes would.

#include "app/Utils.h"

#include <QByteArray>
#include <QStringView>

#include <array>

namespace {

// Position (0-based) of the separator that closes token Index, or S.size()
// when the token runs to the end of S. Start receives the token's first
// position. Index counts from 1; false when S has no such token.
bool findToken(QChar Sep, QStringView S, int Index, qsizetype &Start, qsizetype &End)
{
    if (Index < 1 || S.isEmpty())
        return false;
    qsizetype from = 0;
    for (int i = 1; i < Index; ++i) {
        const qsizetype sep = S.indexOf(Sep, from);
        if (sep < 0)
            return false;
        from = sep + 1;
    }
    // A separator at the very end opens no token.
    if (from == S.size())
        return false;
    const qsizetype sep = S.indexOf(Sep, from);
    Start = from;
    End = sep < 0 ? S.size() : sep;
    return true;
}

QStringList tokensOf(QChar Sep, const QString &S)
{
    QStringList tokens;
    const QList<QStringView> views = TokenViews(Sep, S);
    tokens.reserve(views.size());
    for (const QStringView token : views)
        tokens.append(token.toString());
    return tokens;
}

qsizetype utf8Length(QStringView S)
{
    qsizetype bytes = 0;
    for (const QChar ch : S) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800 || QChar::isSurrogate(u))
            bytes += 2; // a surrogate pair is 4 bytes, 2 per half
        else
            bytes += 3;
    }
    return bytes;
}

bool equalsIgnoringAsciiCase(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t a = A[i].unicode();
        char16_t b = B[i].unicode();
        if (a >= 'A' && a <= 'Z')
            a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z')
            b += 'a' - 'A';
        if (a != b)
            return false;
    }
    return true;
}

// Lower case that keeps every character's UTF-8 length, so that a byte
// position in the lowered text is the same position in the original.
QString lowerKeepingLength(const QString &S)
{
    QString result;
    result.reserve(S.size());
    for (const char32_t cp : S.toUcs4()) {
        const char32_t lower = QChar::toLower(cp);
        const auto length = [](char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; };
        const char32_t keep = length(lower) == length(cp) ? lower : cp;
        result.append(QStringView(QChar::fromUcs4(keep)));
    }
    return result;
}

// Bytes that belong to a word for FindWholeWord: ASCII letters and digits
// and every byte of the UTF-8 forms of the listed accented letters.
const std::array<bool, 256> &wordBytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        const QByteArray bytes = QStringLiteral(
            "abcdefghijklmnopqrstuvwxyzüäöABCDEFGHIJKLMNOPQRSTUVWXYZÖÄÜß"
            "éíúáóèìùàòâêôîûÂÊÔÎÛñÑçÇ0123456789").toUtf8();
        for (const char c : bytes)
            t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    return table;
}

} // namespace

// ---------------------------------------------------------------------------
// Token operations

int CountTokens(QChar Sep, const QString &S)
{
    if (S.isEmpty())
        return 0;
    qsizetype n = S.count(Sep);
    if (S.back() != Sep)
        ++n;
    return int(n);
}

QList<QStringView> TokenViews(QChar Sep, QStringView S)
{
    QList<QStringView> tokens;
    qsizetype from = 0;
    // A separator at the very end opens no token, so the walk ends there.
    while (from < S.size()) {
        qsizetype sep = S.indexOf(Sep, from);
        if (sep < 0)
            sep = S.size();
        tokens.append(S.mid(from, sep - from));
        from = sep + 1;
    }
    return tokens;
}

QString GetToken(QChar Sep, const QString &S, int Index)
{
    // Index 0 and negative indices name no token and give the empty text.
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findToken(Sep, S, Index, start, end))
        return QString();
    return S.mid(start, end - start);
}

void AppendWithSep(QChar Sep, QString &S, const QString &Add)
{
    // An empty Add leaves one separator at the end, which the next Add
    // reuses: texts built this way never hold an empty token.
    if (S.isEmpty()) {
        S = Add;
    } else if (S.back() == Sep) {
        S += Add;
    } else {
        S += Sep;
        S += Add;
    }
}

void SetToken(QChar Sep, QString &S, const QString &Value, int Index)
{
    QStringList tokens = tokensOf(Sep, S);
    const int count = int(tokens.size());
    if (Index > count) {
        if (S.isEmpty() && Index == 1) {
            S = Value;
        } else {
            S += QString(qMax(1, Index - count - 1), Sep);
            S += Value;
        }
        return;
    }
    // In range the token is replaced; otherwise (Index 0 or less) S is only
    // rebuilt. Either way a separator at the end of S is lost.
    if (Index >= 1)
        tokens[Index - 1] = Value;
    S = tokens.join(Sep);
}

void DeleteToken(QChar Sep, QString &S, int Index)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findToken(Sep, S, Index, start, end))
        return;
    if (Index == 1) {
        // The first token goes with the separator after it.
        S.remove(0, end < S.size() ? end + 1 : end);
    } else {
        // Any other goes with the separator before it.
        S.remove(start - 1, end - start + 1);
    }
}

int FindToken(QChar Sep, const QString &S, const QString &Value)
{
    const QStringList tokens = tokensOf(Sep, S);
    const qsizetype i = tokens.indexOf(Value);
    return i < 0 ? -1 : int(i) + 1;
}

void SplitToList(QChar Sep, const QString &S, QStringList &List)
{
    List.append(tokensOf(Sep, S));
}

QString JoinStrings(const QStringList &Items, QChar Sep)
{
    return Items.join(Sep);
}

// ---------------------------------------------------------------------------
// Other text operations

QString PadLeft(const QString &S, QChar Ch, int Width)
{
    const qsizetype have = utf8Length(S);
    if (have >= Width)
        return S;
    const qsizetype chBytes = utf8Length(QStringView(&Ch, 1));
    const qsizetype copies = (Width - have + chBytes - 1) / chBytes;
    return QString(copies, Ch) + S;
}

QString ZeroPad2(int Value)
{
    // -3 gives "0-3": the "0" goes in front of every value below 10.
    const QString digits = QString::number(Value);
    return Value < 10 ? QLatin1Char('0') + digits : digits;
}

QString ReplaceAll(const QString &S, const QString &Old, const QString &New)
{
    return ReplaceText(S, Old, New, rfReplaceAll);
}

QString IncludeTrailingSlash(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + QLatin1Char('/');
}

bool IsValidDate(const QString &Text)
{
    QDate date;
    return TryStrToDate(Text, date);
}

// The entry of Key: from the first "Key=" anywhere in S up to the next
// EndChar (not included) or the end of S.
static bool findKeyEntry(const QString &Key, const QString &S, QChar EndChar, QChar EqChar,
                         qsizetype &Start, qsizetype &End)
{
    const QString head = Key + EqChar;
    Start = S.indexOf(head);
    if (Start < 0)
        return false;
    End = S.indexOf(EndChar, Start + head.size());
    if (End < 0)
        End = S.size();
    return true;
}

void SetKeyValue(const QString &Key, const QString &Value, QString &S, QChar EndChar, QChar EqChar)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (findKeyEntry(Key, S, EndChar, EqChar, start, end))
        S.replace(start, end - start, Key + EqChar + Value);
}

QString GetKeyValue(const QString &Key, const QString &S, bool WithKey, QChar EndChar, QChar EqChar)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findKeyEntry(Key, S, EndChar, EqChar, start, end))
        return QString();
    const QString entry = S.mid(start, end - start);
    return WithKey ? entry : entry.mid(entry.indexOf(EqChar) + 1);
}

// The line whose name (the text before its first '=') equals Name, ignoring
// the case of A to Z; -1 when none does. A line without '=' has no name.
static qsizetype indexOfName(const QStringList &List, const QString &Name)
{
    for (qsizetype i = 0; i < List.size(); ++i) {
        const qsizetype eq = List[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && equalsIgnoringAsciiCase(QStringView(List[i]).left(eq), Name))
            return i;
    }
    return -1;
}

void SetNameValue(QStringList &List, const QString &Name, const QString &Value)
{
    const QString line = Name + QLatin1Char('=') + Value;
    const qsizetype i = indexOfName(List, Name);
    if (i < 0)
        List.append(line);
    else
        List[i] = line;
}

QString GetNameValue(const QStringList &List, const QString &Name, const QString &Default)
{
    const qsizetype i = indexOfName(List, Name);
    if (i < 0)
        return Default;
    return List[i].mid(List[i].indexOf(QLatin1Char('=')) + 1);
}

int FindWholeWord(const QString &Word, const QString &Text)
{
    if (Word.isEmpty())
        return 0;
    const QByteArray word = lowerKeepingLength(Word).toUtf8();
    const QByteArray lowered = lowerKeepingLength(Text).toUtf8();
    const QByteArray original = Text.toUtf8();
    const qsizetype pos = lowered.indexOf(word);
    if (pos < 0)
        return 0;
    // Only the first occurrence counts; its neighbours come from the text
    // as written.
    const auto &isWord = wordBytes();
    const qsizetype after = pos + word.size();
    if (pos > 0 && isWord[static_cast<unsigned char>(original[pos - 1])])
        return 0;
    if (after < original.size() && isWord[static_cast<unsigned char>(original[after])])
        return 0;
    return int(pos) + 1;
}

QString ReplaceText(const QString &S, const QString &Old, const QString &New, int Flags)
{
    // QString::replace would insert New between all characters for an empty
    // Old; here an empty Old leaves S as it is.
    if (Old.isEmpty())
        return S;
    const Qt::CaseSensitivity cs = (Flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result = S;
    if (Flags & rfReplaceAll) {
        // Left to right without overlapping; replaced text is not searched again.
        result.replace(Old, New, cs);
    } else if (const qsizetype i = result.indexOf(Old, 0, cs); i >= 0) {
        result.replace(i, Old.size(), New);
    }
    return result;
}

bool CheckText(const QString &)
{
    return true;
}

QStringList SplitLines(const QString &Text)
{
    QStringList lines;
    const qsizetype n = Text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = Text[i];
        if (ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            continue;
        lines.append(Text.mid(start, i - start));
        if (ch == QLatin1Char('\r') && i + 1 < n && Text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}
