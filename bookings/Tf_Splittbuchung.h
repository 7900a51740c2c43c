#pragma once

#include "bookings/Splittbuchung.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;
class TDateTextEdit;
class TPanel;

// The split dialog: one payment (description, sum, date, voucher number,
// payee) spread over single bookings, one per row of the line grid sgSplitt.
// Each single booking is typed into the booking dialog in its split-line
// role and read back from its controls.
//
// Modal, of fixed size; the main window's split commands create it, set the
// caption, fill it, show it and read it back on OK. The dialog itself never
// changes DataList.
//
// The line grid always has at least one row: an empty grid is one row of
// empty cells, and once it holds a single booking every row holds one.
//
// The sum may be typed with dots that group its digits (1.499,00); Head
// hands it on without them. While the sum, or a gross cell of a stored
// split booking, is no number, the sum label shows that nothing can be
// computed, without a message. OK refuses a sum that is no number with the
// conversion error, and a gross cell that is no number without a message
// until the line is corrected or deleted.
class Tf_Splittbuchung : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Splittbuchung(QWidget *parent = nullptr);
    ~Tf_Splittbuchung() override;

    TPanel *pnBack = nullptr;                // fills the window, silver
    TPanel *Panel1 = nullptr;                // the white hint panel at the top
    QLabel *Label5 = nullptr;                // the hint, blue bold Arial
    QLineEdit *edInhalt = nullptr;           // "&Beschreibung:"
    QLineEdit *edSumme = nullptr;            // "&Summe:"
    TDateTextEdit *dtp = nullptr;            // "&Datum:", red text
    QLineEdit *edBeleg = nullptr;            // "Be&leg-Nr:"
    QComboBox *cbSplittEmpfaenger = nullptr; // "&Empfänger:"
    QPushButton *bnAdd = nullptr;            // disabled while edSumme is empty
    QTableWidget *sghc3 = nullptr;           // the titles of the line grid
    QTableWidget *sgSplitt = nullptr;        // the single bookings, cell c in column c - 1
    QMenu *PopupMenu1 = nullptr;             // sgSplitt's pop-up menu
    QAction *Einzelbuchungbearbeiten1 = nullptr; // "Einzelbuchung bearbeiten"
    QAction *Einzelbuchunglschen1 = nullptr;     // "Einzelbuchung löschen"
    QLabel *lbSumme = nullptr;               // the sum line; "-" until CalcNew runs
    QPushButton *bnOK = nullptr;             // "&OK", the default button
    QPushButton *bnEsc = nullptr;            // "Abbrechen"
    QPushButton *bnHelp = nullptr;           // "&Hilfe"

    // The head fields as the checks and the row read them; the sum without
    // grouping dots.
    TSplittbuchungHead Head() const;
    // The cells of every grid row, top to bottom (at least one row).
    TEinzelbuchungen Lines() const;
    // Fills the grid; an empty list leaves one empty row.
    void SetLines(const TEinzelbuchungen &Lines);
    // The selected grid row; row 0 while none is.
    int SelectedLine() const;

    // Titles and widths of the grids, the presets (LastDate, the next
    // voucher number) and the payees.
    void FormCreate();
    void FormShow();
    // Columns 1 and 2 share the width the others leave; sgSplitt takes
    // sghc3's widths. Runs whenever the line grid changes its width.
    void FormResize();
    void edSummeChange();
    // The sum label from the sum field and the gross cells.
    void CalcNew();
    void bnAddClick();
    // Edits the selected single booking (also "Einzelbuchung bearbeiten").
    void sgSplittDblClick();
    // Removes the selected single booking without asking.
    void Einzelbuchunglschen1Click();
    // The checks; closes with OK only when all pass. An empty sum field is
    // filled with the lines' sum.
    void bnOKClick();
    void bnHelpClick();
    // The grid draws its cells in its default look; nothing is drawn on top,
    // so the grid is not given this handler.
    void sgSplittDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &Rect);
    // A click on the background does nothing; it is bound to nothing.
    void pnBackClick();

    // Escape, "Abbrechen" and the close box: mrCancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void BindHandlers();
};
