#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TPanel;

// The period dialog "Anderen Berechnungszeitraum wählen...": a year and a
// period (all quarters, one quarter or one month) for the booking totals
// and the EÜR report. Its caller presets the year text and the period
// index, and on OK reads the year text and the period's text back.
//
// The year is a spin edit of whole numbers from 1980 to 3000; an empty year
// text (no year chosen yet, the current year in force) shows the current
// year, since a spin edit always shows a number.
class Tf_time : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_time(QWidget *parent = nullptr);

    TPanel *Panel1 = nullptr;          // the white header
    QLabel *Label3 = nullptr;          // its text
    QLabel *Label1 = nullptr;          // "Jahr:"
    QSpinBox *dtYear2 = nullptr;
    QLabel *Label2 = nullptr;          // "Zeitbereich:"
    QComboBox *lbQuartal2 = nullptr;   // the 17 periods
    QPushButton *bnOK = nullptr;       // "&Ok"
    QPushButton *bnEsc = nullptr;      // "Abbrechen"
    QPushButton *bnOK1 = nullptr;      // hidden, as bnOK
    QPushButton *bnEsc1 = nullptr;     // hidden, as bnEsc

    // The owner's year text, which showing the dialog puts into dtYear2.
    QString SelectedYear;

    // dtYear2 from a year text; the empty text means the current year.
    void SetYearText(const QString &Year);

    void FormCreate();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
