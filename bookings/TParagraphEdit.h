#pragma once

#include <QPlainTextEdit>
#include <QString>

// A memo that holds one paragraph: the booking text. It wraps a long text
// over its lines, but Enter inserts no line break (the key goes on to the
// dialog, whose default button takes it), Tab moves the focus, and a pasted
// or dropped text has its line breaks turned into blanks.
//
// Line breaks therefore enter only through SetText (the text of a split
// booking's part, stored with its breaks). Text hands every line break back
// as CR LF, the form the split dialog stores, so that such a text comes back
// unchanged.
class TParagraphEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TParagraphEdit(QWidget *parent = nullptr);

    QString Text() const;
    // CR LF, a lone CR and a lone LF each count as one line break.
    void SetText(const QString &Text);

    // The caret position and the selection, counted in characters.
    int CaretPos() const;
    // Selects from Start to the end of the text, the caret left at Start.
    void SelectToEnd(int Start);
    QString SelectedText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};
