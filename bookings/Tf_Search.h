#pragma once

#include <QDialog>

class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRect;
class TPanel;

// "Suchen...": the bookings whose stored row contains a text (FindBookings,
// bookings/Suche.h), each listed with its text, date and amount, the number
// of hits and their sum. A click on a hit selects its booking in the main
// window's list.
//
// The one window of the program that is not modal: f_Search is created on
// the first "Suchen" and shown again on every later one, its search text,
// type, hits and labels as they were. Closing it only hides it.
//
// It is a window of its own, without a parent, so that it has its own
// task-bar entry and does not keep the main window from closing: it takes
// no part in ending the program, which ends when the main window closes.
// The main window frees it when it is destroyed (Tfrm_Main::Suchen1Click),
// after its own FormDestroy and while the shared state and the settings
// file name still exist; FormDestroy here stores the placement then.
//
// The hits are DataList row numbers taken at the time of the search; they
// are not refreshed when the bookings change. A hit whose row no longer
// exists draws empty texts and selects nothing.
class Tf_Search : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_Search(QWidget *parent = nullptr);
    ~Tf_Search() override;

    TPanel *Panel1 = nullptr;
    QLabel *Label1 = nullptr;          // "Suche &nach:"
    QLineEdit *edFind = nullptr;
    QLabel *Label2 = nullptr;          // "In:"
    QComboBox *cbSearchType = nullptr; // "Einnahmen", "Ausgaben"
    QPushButton *bnStart = nullptr;    // "&Starten"
    QPushButton *Button2 = nullptr;    // "&Zurücksetzen"
    // The titles of the list's three columns, which the list draws at the
    // header's sections: "Buchungstext", "Datum", "Summe".
    QHeaderView *hc1 = nullptr;
    // The hits: each item's text is the DataList row number of one hit.
    QListWidget *lbfind = nullptr;
    QLabel *lbSumme = nullptr;         // "Summe: ..."
    QLabel *lbResult = nullptr;        // "Gefunden: ..."
    QPushButton *bnOK = nullptr;       // "OK"
    QPushButton *bnESC = nullptr;      // "Abbrechen", also Escape

    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormResize();
    void hc1Resize();
    // Enter (and the keypad's Enter) released in edFind starts the search,
    // when it was also pressed there.
    void edFindKeyUp(int Key);
    // A new search: the hits replace those before. An amount that is no
    // number ends it with its error; the hits before it stay listed, and
    // the count and the sum keep their texts.
    void bnStartClick();
    void lbfindDrawItem(QPainter *Canvas, int Index, const QRect &ARect, bool Selected);
    // Selects the booking of the selected hit in the main window's list.
    void lbfindClick();
    // Empties the list; the search text, the type, the count and the sum
    // stay.
    void Button2Click();
    void bnOKClick();
    void bnESCClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateControls();
    void BindHandlers();

    // An Enter went down in edFind and has not come up yet.
    bool m_enterPressedInFind = false;
};

// The search window once it has been opened; nullptr before and after.
extern Tf_Search *f_Search;
