#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class TPanel;

// The print period of the booking list: opens on PrintFrom .. PrintTo, and
// OK stores the two dates back, unchecked (a start after the end prints
// nothing). The caller sets the caption ("Buchungsliste drucken...").
class Tf_Drucken : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Drucken(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "Drucke Buchungen im Zeitraum:"
    QDateEdit *dtVon = nullptr;
    QLabel *Label2 = nullptr;        // "bis"
    QDateEdit *dtBis = nullptr;
    TPanel *Panel1 = nullptr;        // the sunken note
    QLabel *Label3 = nullptr;        // its text
    QPushButton *bnOK = nullptr;     // "&Ok", the default button
    QPushButton *bnESC = nullptr;    // "Abbrechen", also Escape

    void FormCreate();
    void bnOKClick();
};
