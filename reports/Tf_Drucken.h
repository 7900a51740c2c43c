#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TDateTextEdit;
class TPanel;

// The print period of the booking list: opens on PrintFrom .. PrintTo, and
// OK stores the two dates back; a text that is no date is refused with a
// message, a start after the end is taken (it prints nothing). The caller sets the caption ("Buchungsliste drucken...").
class Tf_Drucken : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Drucken(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "Drucke Buchungen im Zeitraum:"
    TDateTextEdit *dtVon = nullptr;
    QLabel *Label2 = nullptr;        // "bis"
    TDateTextEdit *dtBis = nullptr;
    TPanel *Panel1 = nullptr;        // the sunken note
    QLabel *Label3 = nullptr;        // its text
    QPushButton *bnOK = nullptr;     // "&Ok", the default button
    QPushButton *bnESC = nullptr;    // "Abbrechen", also Escape

    void FormCreate();
    void bnOKClick();
};
