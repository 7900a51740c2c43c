#include "app/UtilsDisplay.h"

#include "app/Utils.h"
#include "data/Errors.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// The first Count characters of Text; a surrogate pair counts as one
// character and is never cut.
QString leadingCharacters(const QString &Text, qsizetype Count)
{
    qsizetype units = 0;
    qsizetype chars = 0;
    while (chars < Count && units < Text.size()) {
        units += (Text.at(units).isHighSurrogate() && units + 1 < Text.size()
                  && Text.at(units + 1).isLowSurrogate())
                     ? 2
                     : 1;
        ++chars;
    }
    return Text.left(units);
}

// Where the prefix of Head (Length characters) with "..." reaches Room by
// the sum of its characters' advances: without the kerning and shaping of
// a laid-out text, so only near the true one.
qsizetype estimatedPrefix(const QString &Head, qsizetype Length, const QFontMetrics &Metrics, int Room)
{
    qsizetype width = 3 * qsizetype(Metrics.horizontalAdvance(QLatin1Char('.')));
    qsizetype n = 0;
    for (qsizetype unit = 0; n < Length && width < Room; ++n) {
        const QChar c = Head.at(unit);
        if (c.isHighSurrogate() && unit + 1 < Head.size() && Head.at(unit + 1).isLowSurrogate()) {
            width += Metrics.horizontalAdvance(Head.mid(unit, 2));
            unit += 2;
        } else {
            width += Metrics.horizontalAdvance(c);
            ++unit;
        }
    }
    return width < Room ? Length + 1 : n;
}

} // namespace

QString Ellipsize(int Width, const QFontMetrics &Metrics, const QString &Text)
{
    try {
        // Only as much of the text is measured as can matter. A prefix that
        // is already too wide decides, since a text grows no narrower as
        // characters are added; so a text of megabytes costs a drawn cell
        // no more than a few hundred characters do. The prefix doubles until
        // it is too wide or is the whole text.
        QString head;
        for (qsizetype count = 256;; count *= 2) {
            head = leadingCharacters(Text, count);
            if (head.size() == Text.size()) {
                if (Metrics.horizontalAdvance(Text) <= Width - 6)
                    return Text;
                break;
            }
            if (Metrics.horizontalAdvance(head) > Width - 6)
                break;
        }

        // The shortest prefix whose width with "..." reaches Width - 8; the
        // whole head when none does (only when the head is the whole text).
        // The widths never fall as characters are added, so any walk that
        // stops where one prefix reaches and the one before does not finds
        // the same prefix.
        const QString dots = QStringLiteral("...");
        const qsizetype length = head.toUcs4().size();
        const auto reaches = [&](qsizetype n) {
            return Metrics.horizontalAdvance(leadingCharacters(head, n) + dots) >= Width - 8;
        };
        qsizetype n = 0;
        if (length <= 1024) {
            // Each measurement lays out the prefix anew: the walk starts
            // where the characters' own advances put the end, which is
            // the prefix itself or a character or two beside it.
            n = estimatedPrefix(head, length, Metrics, Width - 8);
            if (reaches(n)) {
                while (n > 0 && reaches(n - 1))
                    --n;
            } else {
                while (n <= length && !reaches(n))
                    ++n;
            }
        } else {
            // A head this long holds mostly characters without width; the
            // widths still never fall, so a search finds the same prefix.
            qsizetype high = length + 1;
            while (n < high) {
                const qsizetype mid = n + (high - n) / 2;
                if (reaches(mid))
                    high = mid;
                else
                    n = mid + 1;
            }
        }
        return leadingCharacters(head, n) + dots;
    } catch (...) {
        return Text;
    }
}

namespace {

template <typename Size>
void scaleToFit(int BoxW, int BoxH, Size &W, Size &H)
{
    if (BoxW == 0 || BoxH == 0)
        throw ConvertError::divisionByZero();
    const double rw = double(W) / BoxW;
    const double rh = double(H) / BoxH;
    const double r = rh > rw ? rh : rw;
    if (r == 0)
        throw ConvertError::divisionByZero();
    // nearbyint rounds by the current mode, which the program never moves
    // from FE_TONEAREST: halves go to the even integer.
    const double w = std::nearbyint(double(W) / r);
    const double h = std::nearbyint(double(H) / r);
    W = Size(w);
    H = Size(h);
}

} // namespace

void ScaleToFit(int BoxW, int BoxH, double &W, double &H)
{
    scaleToFit(BoxW, BoxH, W, H);
}

void ScaleToFit(int BoxW, int BoxH, int &W, int &H)
{
    scaleToFit(BoxW, BoxH, W, H);
}

QString FormatFileSize(qint64 Size)
{
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    if (Size > gb)
        return FormatFixed2((long double)Size / gb) + QStringLiteral(" GB");
    if (Size > mb)
        return FormatFixed2((long double)Size / mb) + QStringLiteral(" MB");
    if (Size < kb) {
        QString text = FormatFixed2((long double)Size / kb);
        if (Size > 0 && text == QLatin1String("0,00"))
            text = QStringLiteral("0,01");
        return text + QStringLiteral(" kb");
    }
    return QString::number(qint64(std::nearbyint(double(Size) / kb))) + QStringLiteral(" kb");
}
