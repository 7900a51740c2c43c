// The text search over stored rows: whatever way a row takes, the result is
// that of lower-casing the row and the text through the locale.
#include "bookings/TextSearch.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

bool ThroughTheLocale(const QLocale &Locale, const QString &Row, const QString &Text)
{
    const QString text = Locale.toLower(Text);
    return !text.isEmpty() && Locale.toLower(Row).contains(text);
}

} // namespace

// Every row against every text in locales whose lower case differs from
// German (the Turkish dotless i, the Lithuanian dot kept on i, the Greek
// final sigma): rows of Latin-1, rows with caseless characters beyond it
// (€, „“, –), and rows that only the locale can lower-case.
TEST(TextSearch, AgreesWithTheLocale)
{
    const QString rows[] = {
        QStringLiteral("1\b7\x01" "4\bBüromaterial MÜLLER\x01" "5\b10,50"),
        QStringLiteral("STRASSE Straße ÄÖÜ äöü"),
        QStringLiteral("Gebühr 5 € „Porto“ – MÜLLER"),
        QStringLiteral("INFO Kiel"),
        QStringLiteral("ISTANBUL İstanbul ıi I\u0307"),
        QStringLiteral("ÌÍ Lietuva"),
        QStringLiteral("ÌÍ Ì\u0300 Lietuva"),
        QStringLiteral("ΟΔΟΣ Ωmega Σ"),
        QStringLiteral("Mu\u0308ller Ⓐ"),
        QStringLiteral("aaab abab"),
        QString(),
    };
    const QString texts[] = {
        QStringLiteral("müller"), QStringLiteral("MÜLLER"), QStringLiteral("ü"),
        QStringLiteral("i"), QStringLiteral("ı"), QStringLiteral("info"),
        QStringLiteral("ınfo"), QStringLiteral("istanbul"), QStringLiteral("ß"),
        QStringLiteral("ss"), QStringLiteral("σ"), QStringLiteral("ς"),
        QStringLiteral("οδος"), QStringLiteral("€ „porto“"), QStringLiteral("ì"),
        QStringLiteral("i\u0307"), QStringLiteral("ⓐ"), QStringLiteral("aab"),
        QStringLiteral("abab"), QStringLiteral("b abab"), QStringLiteral("\x01" "5\b10,5"),
        QStringLiteral("7"), QStringLiteral("zz"), QString(),
    };
    for (const char *name : {"de_DE", "tr_TR", "lt_LT", "el_GR", "C"}) {
        const QLocale locale(QString::fromLatin1(name));
        for (const QString &text : texts) {
            const TextSearch search(text, locale);
            for (const QString &row : rows) {
                SCOPED_TRACE(testing::Message() << name << ": " << text.toStdString() << " in "
                                                << row.toStdString());
                EXPECT_EQ(search.Matches(row), ThroughTheLocale(locale, row, text));
            }
        }
    }
}

// The skipping search finds a text wherever it stands, also where a
// near-match comes first.
TEST(TextSearch, FindsTheTextAnywhere)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        const char *row;
        const char *text;
        bool found;
    };
    const Case cases[] = {
        {"Porto", "porto", true},   {"Porto", "orto", true},   {"Porto", "port", true},
        {"Porto", "portoo", false}, {"xxPORTOxx", "porto", true}, {"PORTPORTO", "porto", true},
        {"aaaab", "aab", true},     {"abcabd", "abd", true},   {"abcab", "abd", false},
        {"Büro", "ÜR", true},       {"BÜRO", "büro", true},    {"Buro", "büro", false},
        {"a", "a", true},           {"ab", "b", true},         {"ab", "c", false},
    };
    for (const Case &c : cases) {
        const TextSearch search(QString::fromUtf8(c.text), german);
        EXPECT_EQ(search.Matches(QString::fromUtf8(c.row)), c.found) << c.row << " / " << c.text;
    }
}
