#pragma once

// The pages of the EÜR form that the form viewer shows: pictures drawn from
// the program's own line table, so that the report's line numbers and field
// codes can be looked up beside their texts. One JPEG per page, named so
// that the viewer's pattern EUR2010*.jpg finds them. The build draws them
// (resources/formpages), scripts/install-resources puts them into the
// resources folder.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct TFormLine
{
    QString Zeile;      // the form's line number, "21"
    QString Kennzahl;   // its field code, "190"; empty for a line without one
    QString Text;       // the line's name as the report shows it
    bool Total = false; // the report's totals line

    bool operator==(const TFormLine &) const = default;
};

// The lines of the EÜR report in its order, as it pairs EuerLines with
// EuerCategories: one per expense line, then the totals line.
QList<TFormLine> FormLines();

inline constexpr int FormLinesPerPage = 18;
// A4 at 150 dpi.
inline constexpr QSize FormPageSize(1240, 1754);

// Lines split into pages of FormLinesPerPage; the last takes the rest.
QList<QList<TFormLine>> FormPages(const QList<TFormLine> &Lines);

// "EUR2010_Seite" + Page + ".jpg", Page counted from 1.
QString FormPageFileName(int Page);

// Page (from 1) of PageCount with its Lines, FormPageSize pixels.
QImage DrawFormPage(const QList<TFormLine> &Lines, int Page, int PageCount);

// Draws every page of FormLines() and writes it into Folder, which is created
// when missing; each file is replaced in one step. Returns the file names in
// page order. A folder or file that cannot be written raises FileError.
QStringList WriteFormPages(const QString &Folder);
