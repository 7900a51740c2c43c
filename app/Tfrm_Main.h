#pragma once

#include "app/TImageList.h"
#include "bookings/TBillGrid.h"
#include "bookings/THeaderGrid.h"
#include "reports/Auswertung.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QRect;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAuswertungModel;
class TBarChart;
class TComboBox;
class TPanel;
class Tf_Splittbuchung;

// The main window: the only window that stays open for the whole run.
//
// The frame (this file's first section, app/Tfrm_Main.cpp) builds the
// window's components: the menu bar MainMenu1 with every item, the tool bar
// ToolBar1, the page area pnBackground with the notebook nbAktion and its
// five pages, the status bar OSB and the popup menus. The pages' contents
// and the commands behind the menu items are built in the sections below,
// each in a file of its own, all as members of this one class.
//
// Life of the window:
// - The constructor builds the components, then calls each page's builder
//   (see "Page builders" in Tfrm_Main.cpp), then runs FormCreate, as the
//   toolkit runs the creation handler once a window is built from its
//   design. main() shows the window afterwards.
// - The destructor runs FormDestroy while every component and all shared
//   state still exist, then cuts every connection to this window, so that no
//   handler runs while the components are taken apart.
// - Every handler is connected with Bind() (app/TApplication.h): a failure
//   shows the error box and ends only that action.
//
// Components are public, as the other windows and the tests reach them by
// name; each also carries its name as objectName.
class Tfrm_Main : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfrm_Main(QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // ======================================================================
    // Frame (app/Tfrm_Main.cpp)

    // Main menu, in order; separators stand where the menus show them.
    QMenuBar *MainMenu1 = nullptr;

    QMenu *mDatei = nullptr;          // "&Datei"; opening it runs mDateiClick
    QAction *Neu1 = nullptr;          // "&Neu"
    QAction *mnu_Open = nullptr;      // "&Öffnen"
    QMenu *mnu_Reopen = nullptr;      // "Wieder Öffnen...": the recent files, "&1 path" ...
    QAction *Drucken1 = nullptr;      // "Drucken", Ctrl+P
    QAction *MenuItem4 = nullptr;     // "Druckereinstellungen", hidden
    QAction *Speichern1 = nullptr;    // "Speichern"
    QAction *Speichernunter1 = nullptr; // "Speichern unter..."
    QAction *Schliessen1 = nullptr;   // "&Schließen"
    QAction *Exportieren1 = nullptr;  // "Exportieren als csv-Datei..."
    QAction *mBeenden = nullptr;      // "&Beenden"

    QMenu *Rechnung1 = nullptr;       // "&Buchung"
    QAction *mRechNeu = nullptr;      // "&Einnahme", Ctrl+E, hidden
    QAction *Bearbeiten1 = nullptr;   // "&Ausgabe", Ctrl+A
    QAction *MenuItem3 = nullptr;     // "Ausgabe gesplittet"
    QAction *MenuItem10 = nullptr;    // "In Splittbuchung umwandeln"
    QAction *Bearbeiten2 = nullptr;   // "Bearbeiten", Ctrl+B
    QAction *Lschen1 = nullptr;       // "Löschen"
    QAction *Suchen1 = nullptr;       // "Suchen", Ctrl+F

    QMenu *Report1 = nullptr;         // "&Ansicht" (no item for the report page)
    QAction *Umsatzabfrage1 = nullptr; // "Buchungen"
    QAction *Kategorien1 = nullptr;   // "Kategorien"
    QAction *Empfnger1 = nullptr;     // "Empfänger"
    QAction *Auswertung1 = nullptr;   // "Auswertung"
    QAction *MenuItem8 = nullptr;     // "Berechnungszeitraum ändern"

    QMenu *MenuItem1 = nullptr;       // "Formulare"
    QAction *MenuItem5 = nullptr;     // "EÜR-Formular 2010"

    QMenu *Extras1 = nullptr;         // "E&xtras"; opening it runs Extras1Click
    QAction *Neuberechnung1 = nullptr; // "Neuberechnung", hidden
    QAction *Optionen1 = nullptr;     // "&Optionen"
    QAction *mnu_FieldEdit = nullptr; // "FeldEditor...", hidden

    QMenu *Hilfe1 = nullptr;          // "&Hilfe"
    QAction *Inhalt1 = nullptr;       // "Inhalt"
    QAction *Info1 = nullptr;         // "Info..."
    QAction *mnu_InfoPath = nullptr;  // "Info über Verzeichnispfade..."

    // Popup menus. PopBuchung is the context menu of sgBill; PopAuswertung
    // belongs to the evaluation grid sgResult, whose page sets it up.
    QMenu *PopBuchung = nullptr;
    QAction *mnu_Att = nullptr;       // "Anlage zeigen"
    QMenu *PopAuswertung = nullptr;
    QAction *MenuItem2 = nullptr;     // "Gehe zu Eintrag"

    // Tool bar: one button per page, caption under a 24 x 24 image.
    QToolBar *ToolBar1 = nullptr;
    QToolButton *bnBuchung = nullptr; // "Buchungen"
    QToolButton *bnKat = nullptr;     // "Kategorien"
    QToolButton *bnEmpf = nullptr;    // "Empfänger"
    QToolButton *bnAusw = nullptr;    // "Auswertung"
    QToolButton *bnReport = nullptr;  // "EÜR-Report"

    // Image lists: ImageList2 the tool bar's (24 x 24), il1 the window's
    // (16 x 16): 0 "Übernehmen", 1 "Abbrechen", 7 attachment mark, 20 and 21
    // check glyphs unchecked and checked, 22 "Hilfe".
    TImageList ImageList2;
    TImageList il1;

    // The 1-pixel line under the tool bar, the page area and the notebook.
    TPanel *Panel8 = nullptr;
    TPanel *pnBackground = nullptr;
    QStackedWidget *nbAktion = nullptr;
    // The pages, each with its caption as the property "Caption".
    QWidget *tsBuchungen = nullptr;   // "Buchungen"
    QWidget *tsKategorien = nullptr;  // "Kategorien"
    QWidget *tsEmpfaenger = nullptr;  // "Empfaenger"
    QWidget *tsAuswertung = nullptr;  // "Auswertung"
    QWidget *tsReport = nullptr;      // "Report"

    // Status bar and its fields.
    TPanel *OSB = nullptr;
    TPanel *osb1 = nullptr;           // the selected booking
    TPanel *osb2 = nullptr;           // the open file's size, "x kb"
    TPanel *osb3 = nullptr;           // the period of the totals
    TPanel *osb4 = nullptr;           // the net total
    TPanel *osb5 = nullptr;           // the VAT total
    TPanel *osb6 = nullptr;           // the total without VAT; stretches

    // Every LockConfirmSeconds: tells a window on another computer, which
    // sees the open file's lock through a sync tool, that this one still
    // holds it (ConfirmDataFileLock).
    QTimer *LockTimer = nullptr;

    // The page of nbAktion with that caption, or nullptr.
    QWidget *FindPage(const QString &Caption) const;
    // Makes the page with that caption active; the page already shown
    // changes nothing and runs no page change.
    void ShowPage(const QString &Caption);
    QString ActivePageCaption() const;

    // The caption naming the open file: "EÜR Quittoria 2011 - " + CurrentFileName.
    void SetFileCaption();

    void bnBuchungClick();
    void bnKatClick();
    void bnEmpfClick();
    void bnAuswClick();
    void bnReportClick();
    // The page just shown reloads what it shows, by its caption.
    void nbAktionPageChanged();
    void mBeendenClick();
    void Inhalt1Click();
    void Extras1Click();
    void MenuItem4Click();
    void FormShow();
    void FormCreate();
    void FormDestroy();

    // ======================================================================
    // Page "Buchungen": booking list, balance (bookings/Tfrm_Main_Buchungen.cpp)
    //
    // sgBill is a view of DataList through SortIndex and holds no data: its
    // owner keeps its row count at SortIndex->Count() (start-up at least 1)
    // and repaints it after a change of the table. The header grid sghc1
    // shows the titles (field names) of the 11 columns, whose widths both
    // grids share (FormResize). The frame creates both grids, since start-up
    // and shutdown lay out and store their columns; the page's builder
    // places them.
    THeaderGrid *sghc1 = nullptr;
    TBillGrid *sgBill = nullptr;

    TPanel *pnBuchungKopf = nullptr;     // the grey bar at the top
    QLabel *lbBuchung = nullptr;         // "Buchungen - mmm yyyy bis mmm yyyy"
    TPanel *pnAktionen = nullptr;        // the side panel "   Aktionen"
    QToolButton *sbOut = nullptr;        // "Ausgabe buchen..."
    QToolButton *bnSplittbuchung = nullptr; // "Ausgabe gesplittet..."
    QToolButton *sbEdit = nullptr;       // "Buchung bearbeiten..."
    QToolButton *sbDelete = nullptr;     // "Buchung Löschen"
    QToolButton *sbAtt = nullptr;        // "Anlagen..."
    QToolButton *sbFind = nullptr;       // "Suchen"
    QToolButton *sbPrint = nullptr;      // "Drucken"
    TPanel *pnListKopf = nullptr;        // the bar above the list
    QLabel *lbBuchung1 = nullptr;        // "Buchungen gerechnet für yyyy, period"
    QToolButton *bnCalcTime = nullptr;   // "Anderen Zeitraum wählen..."
    TPanel *pnBestand = nullptr;         // the balance box below the list
    QLabel *lbBestand = nullptr;         // "Summe Brutto: ... Euro"
    // Hidden: the chosen period, by its item index (PeriodItems()).
    QComboBox *lbQuartal = nullptr;

    void CreateBuchungenPage();
    // Rebuilds SortIndex from every row of DataList.
    void SetSortedList(const QString &FieldName);
    // Adds the key of DataList row Row; returns its position in SortIndex.
    // RowText is not needed: the values are read from the table.
    int AddSortKey(const QString &FieldName, const QString &RowText, int Row);
    // The DataList row of the selected booking; 0 while SortIndex is empty.
    // Nothing calls it: the commands use GetListPos (bookings/BookingList.h).
    int GetBillDataPos();
    // Columns 3 and 4, and 5 while the payee column is shown, share the
    // width the others leave, each at least as wide as TextColumnMinWidths
    // says; sgBill takes sghc1's widths.
    void FormResize();
    // The least width of each column (TextColumnMinWidth of its title in
    // the header's font); the layout reads those of the shared columns.
    QList<int> TextColumnMinWidths() const;
    // A first start, with no stored placement: the window as wide as the
    // shared columns need for FirstStartTextColumnWidth pixels each, as far
    // as the screen allows and never narrower than it is.
    void SizeForTextColumns();
    static constexpr int FirstStartTextColumnWidth = 160;
    // osb1 names the selected booking; EditedBillData is emptied.
    void sgBillClick();
    void sgBillDrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect, bool Selected);
    void sghc1DrawCell(QPainter &Canvas, int ACol, const QRect &Rect);
    void sghc1MouseDown(Qt::MouseButton Button, const QPoint &Pos);
    // Sorts by the column of the last press: another column keeps the
    // direction, the sort column flips it.
    void sghc1MouseUp(Qt::MouseButton Button, const QPoint &Pos);
    void sgBillTopLeftChanged();
    // Bound to no control: a right click would select the row under the
    // pointer, then sgBillClick.
    void sgBillMouseDown(Qt::MouseButton Button, const QPoint &Pos);
    // Balances into every row's Bestand in date order, whatever order the
    // list shows; the period's sums into the labels and osb3 to osb6. A pass that fails changes no row,
    // no label and not BalanceToday; its error reaches the error box.
    void CalcMoney();
    void bnCalcTimeClick();
    // Bound to no control: CalcMoney.
    void cbYearClick();
    // The hidden menu item: balances with Ein and Aus along SortIndex, then
    // the file saved; no totals.
    void Neuberechnung1Click();
    // The period of the totals: the year ("" for the current one) and the
    // period item last confirmed in the period dialog.
    const QString &GetSelectedYear() const { return SelectedYear; }
    const QString &GetSelectedPeriod() const { return SelectedPeriod; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString SelectedYear;
    QString SelectedPeriod;

public:
    // ======================================================================
    // Booking commands (bookings/Tfrm_Main_Buchen.cpp)
    //
    // The selected booking is the DataList row of SortIndex entry
    // GetListPos(sgBill->Row()). Each command creates the booking dialog
    // Tf_Beleg, fills it, shows it and frees it; on OK the dialog stores the
    // booking itself. The next voucher number is NextBelegNr
    // (bookings/BelegCalc.h).

    // Binds sbOut, sbEdit, sbDelete, the double click in sgBill and the
    // items of "&Buchung" that these commands serve (constructor).
    void BindBuchenCommands();
    void sbOutClick();
    // The hidden item "&Einnahme": does nothing.
    void sbInClick();
    // Sender is the control the command came from; without one (the
    // conversion into a split booking) every booking goes to the split
    // dialog.
    void sbEditClick(QObject *Sender);
    void Bearbeiten2Click();
    void sgBillDblClick();
    void DoEditEntry(int Row, QObject *Sender);
    // Row is not used: the booking is taken from the selection again.
    void EditKontoEntry(int Row);
    void sbDeleteClick();
    void Lschen1Click();

    // ======================================================================
    // Split bookings (bookings/Tfrm_Main_Splitt.cpp)
    //
    // A split booking is one DataList row whose Kategorie is "Splittbuchung"
    // (bookings/Splittbuchung.h). Each command creates the split dialog
    // Tf_Splittbuchung, fills it, shows it and, on OK, writes the row and
    // saves the file with the table's own save under CurrentFileName (the
    // user is asked for a name while there is none). Once the row is
    // written every step that follows runs, and what failed is shown
    // afterwards: a failed save loses and doubles nothing.

    // Binds bnSplittbuchung, MenuItem3 and MenuItem10 (constructor).
    void BindSplittCommands();
    // "Ausgabe gesplittet...": a new split booking.
    void bnSplittbuchungClick();
    // "In Splittbuchung umwandeln": the selected booking, when it has an
    // Aus, opens in the split dialog.
    void MenuItem10Click();
    // Opens DataList row Row in the split dialog: a split booking, or a
    // normal booking to be converted. A stored date that does not convert
    // raises before the dialog exists.
    void EditSplittbuchung(int Row);

private:
    void AddSplittbuchung(const Tf_Splittbuchung &Dialog);
    void StoreSplittbuchung(int Row, const Tf_Splittbuchung &Dialog);

public:

    // ======================================================================
    // Search window, attachments, field editor (bookings/)

    // Receipt attachments (bookings/Tfrm_Main_Anlagen.cpp). Binds mnu_Att
    // and sbAtt (constructor).
    void BindAnlagenCommands();
    // "Anlagen..." and "Anlage zeigen": the attachments window for the
    // selected booking; on OK its list goes into Bildliste, even unchanged,
    // and the data file is saved at once.
    void mnu_AttClick();

    // Search window and field editor (bookings/Tfrm_Main_Suche.cpp).
    // Binds Suchen1, sbFind and mnu_FieldEdit (constructor).
    void BindSucheCommands();
    // "Suchen": shows the one search window f_Search (bookings/Tf_Search.h),
    // created on first use and freed with this window; a minimised one is
    // restored first.
    void Suchen1Click();
    void sbFindClick();
    // "FeldEditor..." (hidden): every field of the selected booking as raw
    // text; on OK the values are written back, unsaved. CheckBookingIDs
    // runs after OK and Cancel alike.
    void mnu_FieldEditClick();

    // ======================================================================
    // Page "Kategorien" (bookings/Tfrm_Main_Kategorien.cpp)
    //
    // TVKat is a view of KatList and holds no data of its own: one root node
    // per main category entry, under it one node per sub entry. Reloadkats
    // rebuilds it each time the page is shown and after each command; a
    // selection survives a rebuild only as the command sets it. Start-up
    // loads the category file (LoadKatFile) and tidies the list again after
    // the data file (CleanKatList); shutdown saves it (SaveKatFile).
    QToolButton *bnAddMainkat = nullptr; // "Neue Hautpkategorie..."
    QToolButton *bnAddSubKat = nullptr;  // "Neue Unterkategorie..."
    QToolButton *bnKatEdit = nullptr;    // "Kategorie bearbeiten..."
    QToolButton *bnKatDelete = nullptr;  // "Kategorie löschen..."
    QTreeWidget *TVKat = nullptr;
    TPanel *pnKatFileName = nullptr;     // the category file's full name

    void CreateKategorienPage();
    void Reloadkats();
    // The node's path: the texts from its root down, joined by ''
    // (Büro\Porto); the empty text for no node.
    QString GetKatPath(const QTreeWidgetItem *Node) const;
    // The first node, top-down, whose path is exactly Path; nullptr.
    QTreeWidgetItem *FindKatNode(const QString &Path) const;
    // Whether a booking of the open file uses the category reference Name.
    bool KatInKonten(const QString &Name) const;
    void bnAddMainkatClick();
    void bnAddSubKatClick();
    void bnKatEditClick();
    void bnKatDeleteClick();

    // ======================================================================
    // Page "Empfaenger" (bookings/Tfrm_Main_Empfaenger.cpp)
    //
    // lbEmpfaenger shows EmpfaengerList sorted; its items are the working
    // copy that rename and delete edit, after which EmpfaengerList takes
    // them over. Every change saves the payee file at once. Start-up loads
    // the file (LoadPayeeFile) and names it in pnRecFileName.
    QToolButton *SpeedButton2 = nullptr; // "Neuer Empfänger..."
    QToolButton *SpeedButton3 = nullptr; // "Empfänger bearbeiten..."
    QToolButton *SpeedButton4 = nullptr; // "Empfänger löschen..."
    QListWidget *lbEmpfaenger = nullptr;
    TPanel *pnRecFileName = nullptr;     // the payee file's full name, once loaded

    void CreateEmpfaengerPage();
    // The page shown: lbEmpfaenger a copy of EmpfaengerList, its first item
    // selected when there is one.
    void ReloadEmpfaenger();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // ======================================================================
    // File commands (app/Tfrm_Main_Datei.cpp)
    //
    // Two states: a file is open (CurrentFileName not empty) or none is
    // (after "&Schließen", or when start-up refused the last file). With
    // none open, no command that changes bookings runs (EnableDisableButtons),
    // so no booking is ever kept in no file. A file the program refused to
    // load is never written by it: a refused load changes nothing, start-up
    // closes instead of keeping the name, and a save under its name asks
    // first (SaveFileNameAsking). The open file is held (DataFileLock): a
    // command onto a file that another window holds says so and changes
    // nothing, and start-up then opens no file.
    //
    // The recent files are the actions of mnu_Reopen, newest first, at most
    // nine, each captioned "&1 path", "&2 path", ... (an '&' of the path
    // doubled, so that it shows); ReopenFileName reads the path back.

    // Binds the items of "&Datei" (constructor).
    void BindDateiCommands();

    void Neu1Click();
    void mnu_OpenClick();
    void mnu_ReopenClick(QAction *Item);
    void mnu_doReopenClick();
    void mDateiClick();
    void HandleReopenMenu(const QString &FileName);
    void OpenButFile(const QString &FileName);
    // Before a file is loaded at start or opened: when its last save in
    // place did not end, says so, names the whole copy and asks whether to
    // restore it; No keeps the copy for good and loads the file as it is
    // (as does a copy that someone removed, after a message). A failed
    // restore raises FileError, and the file is not to be loaded.
    void OfferInterruptedSaveRestore(const QString &FileName);
    // What follows every load the table accepted: the file becomes the open
    // one and goes on top of the recent files, the list is sorted by SortBy
    // and laid out, IDs and balances are checked. Reopened enables the file
    // controls before the row status, as the recent-files entries do.
    void FileLoaded(const QString &FileName, const QString &SortBy, bool Reopened);
    // osb2: the open file's size.
    void ShowFileSize();
    void Speichern1Click();
    void Speichernunter1Click();
    void Schliessen1Click();
    // After "&Neu" and "&Schließen": the labels and status fields of the
    // empty table.
    void ShowEmptyTable();
    // Enables or disables the controls that need an open file: every
    // command that changes bookings, the search, printing and "Speichern
    // unter..."; "&Öffnen" is always on.
    void EnableDisableButtons(bool Value);
    void AddFieldDef(const QString &Name);
    QString NextFieldNr() const;
    void CheckBookingIDs();
    // Bound to no control.
    void SpeedButton1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Nothing calls it.
    void ClearBitmap(QImage &Picture);

    // The file path of a recent-files entry.
    static QString ReopenFileName(const QAction *Item);

    // ======================================================================
    // Options, About and path-information dialogs (app/Tfrm_Main_Dialoge.cpp)

    // Binds the items of these dialogs (constructor).
    void BindDialogeCommands();
    // "&Optionen": the options dialog, then the columns laid out and the
    // booking grid repainted, whatever the result.
    void Optionen1Click();
    // "Info...": the About box Tf_About.
    void Info1Click();
    // "Info über Verzeichnispfade...": the program's folders and settings
    // file in Tf_MoreInfo.
    void mnu_InfoPathClick();

    // ======================================================================
    // Page "Auswertung" (reports/Tfrm_Main_Auswertung.cpp)
    //
    // The expenses of a period summed per category (reports/Auswertung.h).
    // The evaluation runs only through bnUpdate, cbNetto and the closing of
    // the lists cbTime and cbKat, which change only through their lists.
    // Showing the page refills cbKat and the items (every main category,
    // checked) and evaluates nothing. The grids, the total and the chart
    // keep the last evaluation's results until the next one.
    TPanel *pnAuswertungTitel = nullptr;    // "Auswertungen"
    TPanel *pnAuswertungAktionen = nullptr; // the left column
    QToolButton *bnUpdate = nullptr;        // "Aktualisieren"
    TComboBox *cbTime = nullptr;            // the period (TimeItems())
    TComboBox *cbKat = nullptr;             // the category mode
    QCheckBox *cbNetto = nullptr;           // "Nettowerte zeigen", checked at start
    // Hidden and without function.
    QToolButton *bnAuswertungSpeichern = nullptr; // "Auswertung speichern..."
    QToolButton *bnAuswertungOeffnen = nullptr;   // "Auswertung öffnen..."
    QLabel *lbEmpfaengerWahl = nullptr;           // "Empfänger:"
    QComboBox *cbEmpfaengerWahl = nullptr;        // "Alle", "Auswahl"
    TPanel *Panel4 = nullptr;               // " Auswertungsergebnis"
    QLabel *lbAuswertungSumme = nullptr;    // "Summe: 12,50 €", in a rounded box
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;           // tab "Kategorien"
    QWidget *TabSheet2 = nullptr;           // tab "Diagramm"
    // Row 0 of both grids holds the titles (hidden in the body, drawn by
    // the header); data row r shows item r - 1 or result key r - 1.
    QTableWidget *sgKatResult = nullptr;
    // A view of the last evaluation's rows (TAuswertungModel): the object
    // of each data row's first cell (Qt::UserRole) is the booking's row in
    // DataList.
    QTableView *sgResult = nullptr;
    TAuswertungModel *sgResultModel = nullptr;
    QToolButton *SpeedButton8 = nullptr;    // "Speichern..."
    QToolButton *bnChartKopie = nullptr;    // "Kopieren"
    QToolButton *SpeedButton7 = nullptr;    // "Drucken", hidden
    TBarChart *BarChart1 = nullptr;

    // The page's working data, which the evaluation reads and updates.
    QList<TKatWahlItem> lbKatWahl; // the items, in order
    TAuswertungRows lbResult;      // the result keys, sorted, and their rows
    QList<QColor> ColorBox1;       // the bar colours (StandardColors())
    QString vonZeit;               // the custom period, dd.mm.yyyy; set only
    QString bisZeit;               // by OK in the date-range dialog

    void CreateAuswertungPage();
    // The page shown: cbKat holds "Alle Hauptkategorien", "Auswahl..." and
    // every main category and selects the first; the items are the main
    // categories, all checked; TabSheet1Resize. No evaluation.
    void ReloadAuswertung();
    void bnUpdateClick();
    void cbNettoClick();
    void cbTimeCloseUp();
    void cbKatCloseUp();
    // Draws an item of the lists cbTime and cbKat.
    void cbTimeDrawItem(QPainter *Canvas, const QRect &ARect, const QString &Text, bool Selected);
    void sgKatResultClick();
    void sgKatResultDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected);
    void sgKatResultResize();
    void sgResultDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected);
    void TabSheet1Resize();
    // "Gehe zu Eintrag": the booking of the selected result row, selected in
    // the booking list.
    void MenuItem2Click();
    void PageControl1PageChanged();
    void SpeedButton8Click();
    void bnChartKopieClick();
    // The hidden "Drucken" of the chart tab: does nothing.
    void SpeedButton7Click();
    // Bound to no control (the items are data, not a list box): draws nothing.
    void lbKatWahlDrawItem();
    // Bound to no control: does nothing.
    void cbDiagrammTypeClick();
    // The chart's displayed pixels, at its current size.
    QImage ChartImage() const;

    // ======================================================================
    // Page "Report" (reports/Tfrm_Main_Report.cpp)
    //
    // The EÜR report of SelectedYear lives only in the cells of sgReport,
    // which the printout reads: 5 columns, row 0 the titles, then one row
    // per EÜR line, a spacer and the totals. Row 0 is hidden in the body and
    // drawn by the grid's header, so the titles stay in view; column 0 is
    // fixed. Showing the page recomputes the report while the window is
    // visible; nothing else does but the period dialog.
    TPanel *pnReportHeader = nullptr;    // the grey bar holding lbReport
    QLabel *lbReport = nullptr;          // "Report EÜR-Betriebsausgaben ( yyyy )"
    QToolButton *bnCalcTime1 = nullptr;  // "Anderen Zeitraum wählen..."
    QToolButton *sbPrint1 = nullptr;     // "Drucken"
    QTableWidget *sgReport = nullptr;

    void CreateReportPage();
    void SetReportData();
    void sgReportDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected);
    void sgReportResize();

    // ======================================================================
    // Printing, CSV export, tax-form viewer (reports/)

    // Printing (reports/Tfrm_Main_Drucken.cpp): both printouts go through
    // the preview Tf_Preview, which prints them. Binds sbPrint, Drucken1
    // and sbPrint1 (constructor).
    void BindDruckenCommands();
    // "Drucken": the booking list of the print period, asked for first;
    // an empty list opens no preview.
    void sbPrintClick();
    // "Drucken" of the report page: the report grid as it stands.
    void sbPrint1Click();
    // The preview of what PrintType names, shown modally. Bound to no
    // control: the two commands above call it.
    void Drucken1Click();

    // Tax-form viewer (reports/Tfrm_Main_Formular.cpp). Binds MenuItem5
    // (constructor).
    void BindFormularCommands();
    // "EÜR-Formular 2010": the pages EUR2010*.jpg of ResourcesDir in the
    // viewer Tf_formular.
    void MenuItem5Click();

    // CSV export (reports/Tfrm_Main_Export.cpp). Binds Exportieren1
    // (constructor).
    void BindExportCommands();
    // "Exportieren als csv-Datei...": the export dialog, which writes the
    // file itself.
    void Exportieren1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    void CreateStatusBar();
    void CenterOnScreen();

    // The parts of FormCreate, each run once there, in this order.
    // The header grid's column titles (the field names) and default widths.
    void SetUpHeaderColumns();
    // PrintFrom and PrintTo: the current calendar year.
    void SetPrintPeriodToThisYear();
    // The category and payee lists from their files; a file that fails
    // shows its error and start-up goes on.
    void LoadCategoriesAndPayees();
    // The settings the session starts with, the recent files and the
    // column widths among them, and the last file opened (OpenStartFile)
    // while the settings file is open.
    void ReadStartSettings();
    // CurrentFileName loaded, or an empty table under its name when no
    // such file exists; a file that cannot be loaded leaves no file open.
    void OpenStartFile();
    // The display order by date, the grid sized to it and its columns laid
    // out.
    void ListBookingsByDate();
};

// The main window while it exists.
extern Tfrm_Main *frm_Main;
