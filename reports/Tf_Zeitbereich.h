#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TDateTextEdit;

// Whether a text is a date in the forced format dd.mm.yyyy (IsValidDate).
bool IsValidDatum(const QString &Text);

// "Zeitbereich auswählen...": a start and an end date for the evaluation
// period "Zeitraum...". Both start as today; OK checks that both texts are
// dates and that the start is not after the end, and otherwise keeps the
// dialog open with a message. The caller reads MaskEdit1->Date() and
// MaskEdit2->Date() after OK.
//
// The two date fields hold free text (TDateTextEdit), so that a date typed
// wrong reaches the check on OK.
class Tf_Zeitbereich : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Zeitbereich(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;          // "Anfangsdatum"
    TDateTextEdit *MaskEdit1 = nullptr;
    QLabel *Label2 = nullptr;          // "Enddatum"
    TDateTextEdit *MaskEdit2 = nullptr;
    QLabel *Label3 = nullptr;          // the note
    QPushButton *OKBtn = nullptr;      // "&Ok", the default button
    QPushButton *CancelBtn = nullptr;  // "Abbrechen", also Escape
    QPushButton *HelpBtn = nullptr;    // "&Hilfe", does nothing

    // Whether the end date has changed since the dialog was created. Set
    // already while it is created, when today moves the empty end date, so
    // that a later start date never moves the end date.
    bool EndDateChosen = false;

    void FormCreate();
    void MaskEdit1Change();
    void MaskEdit2Change();
    void OKBtnClick();
    void HelpBtnClick();
    // Bound to no control.
    void MaskEdit2CloseUp();
};
