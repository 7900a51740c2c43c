#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>

// The text search of the search window and the booking templates: whether
// a booking's whole stored row (tags and separators included) contains a
// text, both lower-cased by the rules of a locale (umlauts included, and
// the dotless i of Turkish). An empty text matches nothing.
//
// Lower-casing every row through the locale costs several times the search
// itself, so the rows are lower-cased through a table taken from the
// locale wherever that gives the same result:
// - A row of Latin-1 characters is searched as it stands, each character
//   it looks at lower-cased through the table, skipping ahead as far as
//   the text allows (Horspool). This is the common row of a data file.
// - Any other row is lower-cased character by character, through the table
//   and past characters without case (€, „, –), and searched then; a row
//   with a character that the table does not give one for one (an Ω, a
//   combining mark) goes through the locale itself.
// One instance serves one thread.
class TextSearch
{
public:
    explicit TextSearch(const QString &Text, const QLocale &Locale = QLocale());

    // The lower-cased text; empty when nothing can match.
    const QString &Text() const { return m_text; }
    bool Matches(QStringView Row) const;

private:
    static constexpr char16_t NoSingleChar = 0xFFFF;

    bool MatchesLatin1(QStringView Row) const;
    bool MatchesLowered(QStringView Row) const;

    QLocale m_locale;
    QString m_text;
    // The locale's lower case of U+0000 to U+00FF, or NoSingleChar where
    // it is not one character (Ì in Lithuanian).
    std::array<char16_t, 256> m_lower{};
    // Every Latin-1 character has one: the rows of Latin-1 take the fast
    // way.
    bool m_latin1OneForOne = true;
    // How far the search may skip ahead when the last character it looked
    // at is this Latin-1 character.
    std::array<qsizetype, 256> m_skip{};
    // The lower-cased row of the second way; kept to spare an allocation
    // per row.
    mutable QString m_row;
};
