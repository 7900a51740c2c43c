#pragma once

#include "bookings/FieldEditor.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

// The field editor: every field of one booking row as raw text, one line
// per field definition (bookings/FieldEditor.h). Column 0 shows the field's
// Nr, column 1 its Name, column 2 the value, which can be edited in place.
// The grid's title row (row 0) is its header: line i is grid row i + 1.
//
// Caller protocol: create it, SetFields, show it modally; on mrOK take
// Fields(). OK closes only while every value can be stored in a row; for
// one that cannot, a message names the field and the dialog stays open.
class Tfieldedit : public QDialog
{
    Q_OBJECT

public:
    explicit Tfieldedit(QWidget *parent = nullptr);

    QTableWidget *sgFields = nullptr;
    QPushButton *bnOK = nullptr;  // "&Ok"
    QPushButton *bnESC = nullptr; // "Abbrechen", also Escape

    void SetFields(const QList<TFieldLine> &Lines);
    // The lines as the grid holds them: Nr, Name and the edited value.
    QList<TFieldLine> Fields() const;
    // The grid's rows counted with its title row.
    int RowCount() const;

    void FormCreate();
    void FormShow();
    void sgFieldsResize();

    void done(int Result) override;
    // Escape and the close box: mrCancel, as "Abbrechen".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Ends an edit still open in the grid, keeping what was typed.
    void CommitEdit();
};
