/*
 * Edits text that wraps at the widget's width but takes no typed line breaks: Return and Enter
 * pass to the parent, and pasted or dropped text arrives as one line. Text and SetText translate
 * between the outside "\r\n" line ends and the editor's own '\n'.
 */
#include "bookings/TParagraphEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// A text as one line: every line break becomes a blank, the Unicode line
// and paragraph separators among them.
QString OneLine(const QString &Text)
{
    QString text = Text;
    // Pairs go first, so "\r\n" becomes one blank, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &ch : text)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar::LineSeparator
            || ch == QChar::ParagraphSeparator)
            ch = QLatin1Char(' ');
    return text;
}

} // namespace

TParagraphEdit::TParagraphEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TParagraphEdit::Text() const
{
    // toPlainText separates the lines by '\n'.
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TParagraphEdit::SetText(const QString &Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone '\r' also starts a new line.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(text);
}

int TParagraphEdit::CaretPos() const
{
    return textCursor().position();
}

void TParagraphEdit::SelectToEnd(int Start)
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    // The anchor stays at the end and the caret moves to Start, clamped to the text. With 10
    // characters and Start 15, the selection is empty at 10.
    cursor.setPosition(qBound(0, Start, cursor.position()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TParagraphEdit::SelectedText() const
{
    return textCursor().selectedText();
}

void TParagraphEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignored, the key goes on to the parent widget.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TParagraphEdit::insertFromMimeData(const QMimeData *source)
{
    // Data without text inserts nothing.
    if (source && source->hasText())
        insertPlainText(OneLine(source->text()));
}
