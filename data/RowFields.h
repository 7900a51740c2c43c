#pragma once

// Reading a stored booking row in one walk, for the passes over every row
// of a large table (search, export), where looking each field up by its
// name from the start of the row would read the row again and again.

#include <QChar>
#include <QStringView>

// Calls Visit(Tag, Value) for the fields of Row in stored order, until it
// returns false. A field is the text between two field separators; its tag
// stands before its first value separator, its value after it up to the
// next field separator. A field without a value separator holds no tag
// and is passed over. This is how field access by name finds a tag: at
// the start of the row or right after a field separator.
template <typename Visitor>
void ForEachRowField(QStringView Row, QChar FieldSep, QChar ValueSep, Visitor &&Visit)
{
    const char16_t fieldSep = FieldSep.unicode();
    const char16_t valueSep = ValueSep.unicode();
    const char16_t *p = Row.utf16();
    const char16_t *const end = p + Row.size();
    while (p != end) {
        const char16_t *const tagBegin = p;
        while (p != end && *p != valueSep && *p != fieldSep)
            ++p;
        if (p == end)
            return;
        if (*p == fieldSep) {
            ++p;
            continue;
        }
        const char16_t *const tagEnd = p;
        const char16_t *const valueBegin = ++p;
        while (p != end && *p != fieldSep)
            ++p;
        if (!Visit(QStringView(tagBegin, tagEnd), QStringView(valueBegin, p)))
            return;
        if (p != end)
            ++p;
    }
}
