#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;
class QToolBar;
class QToolButton;
class TPanel;

// The template dialog: earlier bookings whose stored row contains a search
// text, one template line each (bookings/Vorlagen.h), for the booking
// dialog to take over. It only reads DataList.
//
// Caller protocol: create it, set BookingType, show it modally; on 1 take
// SelectedLine() and split it at #1. The dialog closes with 1 only while it
// shows at least one hit.
class Tf_vorlage : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_vorlage(QWidget *parent = nullptr);
    ~Tf_vorlage() override;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *bnToolOK = nullptr;    // "Übernehmen"
    QToolButton *bnToolESC = nullptr;   // "Abbrechen"
    QToolButton *ToolButton1 = nullptr; // "Hilfe"
    TPanel *Panel1 = nullptr;
    QLabel *Label1 = nullptr;           // "Suche:"
    QLineEdit *edFind = nullptr;
    QPushButton *Button1 = nullptr;     // "Start", the default button
    // The hits. Its title row (row 0) is the grid's header; row k from 1
    // shows ResultList line k - 1.
    QTableWidget *sgfind = nullptr;

    // "Einnahmen" searches the income amounts, anything else the expenses.
    QString BookingType;
    // One template line per hit, in DataList row order.
    QStringList ResultList;

    // The grid's rows counted with its title row: 1 while there is no hit.
    int RowCount() const;
    // The selected row counted the same way; 0 while no hit is selected.
    int SelectedRow() const;
    // The ResultList line of the selected hit; raises ListIndexError when
    // none is selected.
    QString SelectedLine() const;

    void FormCreate();
    void FormDestroy();
    // "Start": the search.
    void Button1Click();
    // Row k from 1: token c + 1 of template line k - 1, whole.
    void sgfindDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &Rect);
    // "Übernehmen" and a double click on a hit: closes with 1 when there is
    // a hit, and does nothing otherwise.
    void bnToolOKClick();
    void bnToolESCClick();
    void ToolButton1Click();

    // Escape and the close box: mrCancel, as "Abbrechen".
    void reject() override;

private:
    void CreateControls();
    void BindHandlers();
};
