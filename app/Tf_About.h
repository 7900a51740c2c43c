#pragma once

#include <QDialog>

class QLabel;
class QPainter;
class QPushButton;
class TPanel;

// "Info über...": the program's picture, its name and the build it is.
class Tf_About : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_About(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *ProductName = nullptr; // "EÜR - Quittoria 2011", bold, 12 points
    QLabel *Label7 = nullptr;      // "(Build: " + BuildStamp + ", Version 1.0)"
    TPanel *Panel1 = nullptr;      // the dividing lines
    TPanel *Panel2 = nullptr;
    QPushButton *bnOK = nullptr;   // "&Ok"

    void FormCreate();
    // Paints nothing beyond the controls: the background routine it calls
    // does nothing.
    void FormPaint(QPainter &Canvas);

protected:
    void paintEvent(QPaintEvent *event) override;
};
