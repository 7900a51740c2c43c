#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class TComboBox;
class TDateTextEdit;
class TPanel;
class TParagraphEdit;

// The booking dialog: one expense is entered or changed here. Modal, of
// fixed size, created by its opener for each use and freed after it.
//
// Three roles, told apart by texts the opener sets after creating it:
// - a line of a split booking, when the window caption contains
//   "Splittbuchung": OK only closes, the split dialog reads the controls;
//   the attachments button is hidden;
// - otherwise a new expense, when lbType contains "Neu" ("Neue Ausgabe"),
// - else an edited booking ("Ausgabe bearbeiten").
// In the last two roles OK stores the booking (bnOKClick): into DataList,
// the data file, the display order, the balances and the payee list.
//
// Failures: a date that is no date is refused on OK with a message, and
// so is a text holding characters that the data file (Windows-1252) cannot
// hold, naming them; the dialog stays open with what was typed. An
// amount or a rate that is no number shows "nicht berechenbar" in the VAT
// labels while it is typed, without a message; OK refuses it, in every
// role, with the conversion error before anything is stored, and the dialog
// stays open. Once the booking is in DataList the dialog always closes, and
// a failure of what follows (a save of a read-only file, for one) is shown
// after it has closed: the booking stays in memory and reaches the file with
// the next save that succeeds, and OK can never store it twice.
//
// The amount may be typed with dots that group its digits (1.499,00); it is
// computed with and stored without them (Betrag).
//
// The booking text is a TParagraphEdit: one paragraph, Enter presses OK,
// pasted line breaks become blanks; a text set with line breaks (a split
// booking's part) hands them back as CR LF.
class Tf_Beleg : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Beleg(QWidget *parent = nullptr);
    ~Tf_Beleg() override;

    // Controls, in tab order.
    TDateTextEdit *dtp = nullptr;        // "&Datum:"
    TComboBox *cbKat = nullptr;          // "&Kategorie:", the main category
    TComboBox *cbUKat = nullptr;         // "&Unterkategorie:"
    QPushButton *bnVorlage = nullptr;    // "...": values of an earlier booking
    TParagraphEdit *edBuchung = nullptr; // "Buchungste&xt:"
    QComboBox *cbEmpfaenger = nullptr;   // "&Empfänger:"
    QLineEdit *edBetrag = nullptr;       // lbBetrag: the gross amount
    QComboBox *cbMWStProz = nullptr;     // "&MWSt in %:"
    QLineEdit *edBeleg = nullptr;        // "Be&leg-Nr:"
    QComboBox *cbEUR = nullptr;          // "&EÜR-Bezugsfeld:"; item data: the line's number
    QPushButton *bnOK = nullptr;         // "&Ok", the default button
    QPushButton *bnESC = nullptr;        // "Abbrechen"
    QPushButton *bnHelp = nullptr;       // "&Hilfe"
    QPushButton *bnAtt = nullptr;        // "Anlagen..."
    QLineEdit *cbAFA = nullptr;          // "&AFA-Dauer (Anzahl):", in years

    QLabel *lbBetrag = nullptr;          // "&Betrag (Brutto):"
    QLabel *Label8 = nullptr;            // " ? ": help on the chosen EÜR line
    QLabel *lbNetto = nullptr;           // the net amount, beside "Netto:"
    QLabel *lbUSt = nullptr;             // the VAT amount, beside "MWSt:"
    TPanel *pnTitle = nullptr;           // the coloured title bar
    QLabel *lbType = nullptr;            // the role text, first "Buchung"
    QLabel *lbID = nullptr;              // hidden: an edited booking's ID

    // The booking's attachments: file paths joined by #3 (field Bildliste).
    QString AttachmentPaths;

    bool IsSplitLine() const;
    bool IsNewBooking() const;
    // The gross amount as it is computed with and stored: the text of
    // edBetrag without the dots that group its digits.
    QString Betrag() const;

    // Fills the lists: EÜR lines, payees, categories; raises MaxBookingID
    // to the highest ID of DataList; the date from LastDate.
    void FormCreate();

    // Builds the booking row from the controls. A new booking goes into
    // DataList at once, an edited one into EditedBillData, which bnOKClick
    // writes back. Either way the data file is saved. A conversion error
    // raised here leaves everything as it was.
    void AddBillData();

    void bnOKClick();
    void edBetragChange();
    void cbMWStProzChange();
    // OK is enabled exactly while the booking text and the amount are filled.
    void edBuchungChange();
    // Completes the booking text from earlier bookings after each key but
    // Backspace and Delete.
    void edBuchungKeyUp(int Key);
    // Refills the sub categories for the main category chosen.
    void cbKatCloseUp();
    // A main category typed here joins KatList.
    void cbKatExit();
    void cbUKatExit();
    void cbEmpfaengerKeyPress(QChar &Key);
    void cbKatKeyPress(QChar &Key);
    void cbUKatKeyPress(QChar &Key);
    void cbEURDrawItem(QPainter *Canvas, int Index, const QRect &Rect, bool Selected);
    void bnHelpClick();
    void Label8Click();
    // "...": the fields from a template line of the template dialog; then
    // the rate handler. A payee field locked by the split dialog stays.
    void bnVorlageClick();
    // "Anlagen...": the attachments window on AttachmentPaths; on OK its
    // list becomes AttachmentPaths, which reaches the booking with OK here.
    void bnAttClick();

    // Escape, "Abbrechen" and the close box: mrCancel.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    // The net label as the booking stores it (StoredNetto).
    void SettleNetto();
    // False, with a message and the caret in the field, when a field holds
    // characters the data file cannot hold.
    bool CheckStorableTexts();
    void BindHandlers();
    bool KeyPressFilter(QObject *Combo, QEvent *Event, void (Tf_Beleg::*Handler)(QChar &));

    // After the booking entered DataList: a step whose failure is shown
    // only once the dialog has closed.
    void AfterStored(const std::function<void()> &Step);
    void SaveAfterStored();
    void SelectStoredBooking();
    void ReportAfterStored();

    QString m_textBeforeKey; // edBuchung's text when the last key went down
    int m_storedRow = -1; // the DataList row of the booking stored, -1 before
    std::exception_ptr m_saveFailure; // the last save's, when it failed
    bool m_saved = false; // the last save wrote DataList as it stands
    QList<std::exception_ptr> m_failures;
    bool m_centred = false;
};
