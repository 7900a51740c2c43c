#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Datensätze exportieren...": the target file and the separator of the
// CSV export. "Starten" checks the name, writes every booking of DataList
// in the booking list's order (reports/CsvExport.h), reports how many and
// closes with OK; a name it refuses, or a file it cannot write, keeps the
// dialog open for a correction.
class Tf_Export : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Export(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "Dateiname:"
    QLineEdit *edFile = nullptr;     // the full file name; has the focus at first
    QLabel *Label2 = nullptr;        // "Trennung der Datensätze durch:"
    QRadioButton *rbSemi = nullptr;  // "Semikola"
    QRadioButton *rbTab = nullptr;   // "Tabulator", the default
    QPushButton *BitBtn1 = nullptr;  // "Starten", the default button
    QPushButton *BitBtn2 = nullptr;  // "Abbrechen", also Escape

    void FormCreate();
    void BitBtn1Click();
};
