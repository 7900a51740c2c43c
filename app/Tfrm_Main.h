#pragma once

#include "app/TImageList.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class TPanel;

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
    QWidget *TabSheet1 = nullptr;     // "Auswertung"
    QWidget *tsReport = nullptr;      // "Report"

    // Status bar and its fields.
    TPanel *OSB = nullptr;
    TPanel *osb1 = nullptr;           // the selected booking
    TPanel *osb2 = nullptr;           // the open file's size, "x kb"
    TPanel *osb3 = nullptr;           // the period of the totals
    TPanel *osb4 = nullptr;           // the net total
    TPanel *osb5 = nullptr;           // the VAT total
    TPanel *osb6 = nullptr;           // the total without VAT; stretches

    // The page of nbAktion with that caption, or nullptr.
    QWidget *FindPage(const QString &Caption) const;
    // Makes the page with that caption active; the page already shown
    // changes nothing and runs no page change.
    void ShowPage(const QString &Caption);
    QString ActivePageCaption() const;
    // What a page reloads each time it is shown (nbAktionPageChanged); each
    // page's builder sets its own.
    void SetPageReload(QWidget *Page, std::function<void()> Reload);

    // The caption naming the open file: "EÜR Quittoria 2011 - " + CurrentFileName.
    void SetFileCaption();

    void bnBuchungClick();
    void bnKatClick();
    void bnEmpfClick();
    void bnAuswClick();
    void bnReportClick();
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
    // The header grid and the booking grid exist from the frame on, since
    // start-up and shutdown lay out and store their columns: sghc1 has 11
    // columns whose titles (field names) are its horizontal header items;
    // sgBill gets as many columns and one row per SortIndex entry (at least
    // one). Both stand in a plain vertical layout of tsBuchungen; the page's
    // builder may take them out of it and place them in its own.
    QTableWidget *sghc1 = nullptr;
    QTableWidget *sgBill = nullptr;
    // To come: CreateBuchungenPage, SetSortedList, AddSortKey, GetListPos,
    // GetBillDataPos, sgBillDrawCell, sghc1DrawCell, sghc1MouseDown,
    // sghc1MouseUp, sgBillTopLeftChanged, sgBillClick, FormResize (with the
    // window's resizeEvent), CalcMoney, bnCalcTimeClick, SelectedYear,
    // SelectedPeriod.

    // ======================================================================
    // Booking commands (bookings/Tfrm_Main_Buchen.cpp)
    // To come: sbOutClick, sbInClick, Bearbeiten2Click, Lschen1Click,
    // sgBillDblClick, EditKontoEntry, DoEditEntry.

    // ======================================================================
    // Split bookings (bookings/Tfrm_Main_Splitt.cpp)
    // To come: bnSplittbuchungClick, MenuItem10Click.

    // ======================================================================
    // Search window, attachments, field editor (bookings/)
    // To come: Suchen1Click, mnu_AttClick, mnu_FieldEditClick.

    // ======================================================================
    // Page "Kategorien" (bookings/Tfrm_Main_Kategorien.cpp)
    // To come: CreateKategorienPage, TVKat, Reloadkats, KatInKonten, the
    // page's four commands; the category file's load and save at start-up
    // and shutdown (LoadKatFile, CleanKatList, SaveKatFile).

    // ======================================================================
    // Page "Empfaenger" (bookings/Tfrm_Main_Empfaenger.cpp)
    // To come: CreateEmpfaengerPage, lbEmpfaenger, the payee file's load at
    // start-up, the page's three commands.

    // ======================================================================
    // File commands (app/Tfrm_Main_Datei.cpp)
    // To come: Neu1Click, mnu_OpenClick, mnu_ReopenClick, mnu_doReopenClick,
    // mDateiClick, HandleReopenMenu, OpenButFile, Speichern1Click,
    // Speichernunter1Click, Schliessen1Click, EnableDisableButtons,
    // AddFieldDef, NextFieldNr, CheckBookingIDs.

    // ======================================================================
    // Options, About and path-information dialogs (app/Tfrm_Main_Dialoge.cpp)
    // To come: Optionen1Click, Info1Click, mnu_InfoPathClick.

    // ======================================================================
    // Page "Auswertung" (reports/Tfrm_Main_Auswertung.cpp)
    // To come: CreateAuswertungPage, cbKat, lbKatWahl, sgKatResult, sgResult
    // (with PopAuswertung), TabSheet1Resize, MenuItem2Click.

    // ======================================================================
    // Page "Report" (reports/Tfrm_Main_Report.cpp)
    // To come: CreateReportPage, sgReport, SetReportData.

    // ======================================================================
    // Printing, CSV export, tax-form viewer (reports/)
    // To come: sbPrintClick, Exportieren1Click, MenuItem5Click.

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    void CreateStatusBar();
    void CenterOnScreen();

    QHash<QWidget *, std::function<void()>> m_pageReloads;
};

// The main window while it exists.
extern Tfrm_Main *frm_Main;
