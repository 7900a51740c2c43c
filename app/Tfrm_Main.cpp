#include "app/Tfrm_Main.h"

#include "app/FormFont.h"
#include "app/IniFile.h"
#include "app/PageParts.h"
#include "app/PlatformDialogs.h"
#include "app/PrinterList.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/TResizeWatcher.h"
#include "app/Utils.h"
#include "app/UtilsHelp.h"
#include "app/WindowPos.h"
#include "bookings/Categories.h"
#include "bookings/Payees.h"
#include "bookings/SortIndex.h"
#include "data/DataFileLock.h"
#include "data/Globals.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

Tfrm_Main *frm_Main = nullptr;

namespace {

// The header grid's columns: title (the field the column shows) and width.
struct HeaderColumn
{
    const char *title;
    int width;
};
constexpr HeaderColumn headerColumns[] = {
    {"Beleg", 50},         {"Datum", 80}, {"EUER", 80}, {"Buchungstext", 200},
    {"Kategorie", 200},    {"Empfaenger", 200}, {"Aus", 85}, {"Netto", 85},
    {"MWSt", 85},          {"MWStProz", 30}, {"Bestand", 100},
};

const char *const fileCaptionPrefix = "EÜR Quittoria 2011 - ";

QAction *newItem(QMenu *menu, const char *name, const QString &caption,
                 const QKeySequence &shortcut = QKeySequence())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

QMenu *newMenu(QWidget *parent, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

Tfrm_Main::Tfrm_Main(QWidget *parent)
    : QMainWindow(parent)
    , ImageList2(QStringLiteral(":/icons/toolbar"), 5)
    , il1(QStringLiteral(":/icons/il1"), 23)
{
    frm_Main = this;
    setObjectName(QStringLiteral("frm_Main"));
    resize(859, 560);
    setMinimumSize(650, 471);

    CreateMenus();
    CreateToolBar();
    CreatePages();
    CreateStatusBar();

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnClient"));
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel8);
    // pnBackground fills what the tool bar and the status bar leave.
    layout->addWidget(pnBackground, 1);
    layout->addWidget(OSB);
    setCentralWidget(client);

    // SaveDataFile names a file chosen in its own dialog in the caption.
    SetMainCaption = [this](const QString &Caption) { setWindowTitle(Caption); };

    // Page builders: each page builds its contents and binds its handlers;
    // what a page reloads when shown is nbAktionPageChanged's:
    //   CreateBuchungenPage();   bookings/Tfrm_Main_Buchungen.cpp
    //   CreateKategorienPage();  bookings/Tfrm_Main_Kategorien.cpp
    //   CreateEmpfaengerPage();  bookings/Tfrm_Main_Empfaenger.cpp
    //   CreateAuswertungPage();  reports/Tfrm_Main_Auswertung.cpp
    //   CreateReportPage();      reports/Tfrm_Main_Report.cpp
    // Command groups bind their menu items in the same way, each in its own
    // file (the file commands the items of "&Datei", the booking commands
    // those of "&Buchung", ...).
    CreateBuchungenPage();
    CreateKategorienPage();
    CreateEmpfaengerPage();
    CreateAuswertungPage();
    CreateReportPage();
    BindBuchenCommands();
    BindSplittCommands();
    BindDateiCommands();
    BindSucheCommands();
    BindAnlagenCommands();
    BindFormularCommands();
    BindDialogeCommands();
    BindExportCommands();
    BindDruckenCommands();

    // The page change is bound only now: building the pages fires none.
    Bind(nbAktion, &QStackedWidget::currentChanged, this, &Tfrm_Main::nbAktionPageChanged);

    Guarded([this] { FormCreate(); });

    LockTimer = new QTimer(this);
    LockTimer->setObjectName(QStringLiteral("LockTimer"));
    LockTimer->setInterval(LockConfirmSeconds * 1000);
    Bind(LockTimer, &QTimer::timeout, this, [] { ConfirmDataFileLock(); });
    LockTimer->start();
}

Tfrm_Main::~Tfrm_Main()
{
    Guarded([this] { FormDestroy(); });
    // No handler of this window may run while its components are taken
    // apart (a notebook whose pages go reports page changes, for one).
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    SetMainCaption = nullptr;
    frm_Main = nullptr;
}

void Tfrm_Main::CreateMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    mDatei = newMenu(this, "mDatei", QStringLiteral("&Datei"));
    Neu1 = newItem(mDatei, "Neu1", QStringLiteral("&Neu"));
    mnu_Open = newItem(mDatei, "mnu_Open", QStringLiteral("&Öffnen"));
    mnu_Reopen = newMenu(mDatei, "mnu_Reopen", QStringLiteral("Wieder Öffnen..."));
    mDatei->addMenu(mnu_Reopen);
    mDatei->addSeparator();
    Drucken1 = newItem(mDatei, "Drucken1", QStringLiteral("Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P));
    MenuItem4 = newItem(mDatei, "MenuItem4", QStringLiteral("Druckereinstellungen"));
    MenuItem4->setVisible(false);
    mDatei->addSeparator();
    Speichern1 = newItem(mDatei, "Speichern1", QStringLiteral("Speichern"));
    Speichernunter1 = newItem(mDatei, "Speichernunter1", QStringLiteral("Speichern unter..."));
    Schliessen1 = newItem(mDatei, "Schliessen1", QStringLiteral("&Schließen"));
    mDatei->addSeparator();
    Exportieren1 = newItem(mDatei, "Exportieren1", QStringLiteral("Exportieren als csv-Datei..."));
    mDatei->addSeparator();
    mBeenden = newItem(mDatei, "mBeenden", QStringLiteral("&Beenden"));
    MainMenu1->addMenu(mDatei);

    Rechnung1 = newMenu(this, "Rechnung1", QStringLiteral("&Buchung"));
    mRechNeu = newItem(Rechnung1, "mRechNeu", QStringLiteral("&Einnahme"), QKeySequence(Qt::CTRL | Qt::Key_E));
    mRechNeu->setVisible(false);
    Bearbeiten1 = newItem(Rechnung1, "Bearbeiten1", QStringLiteral("&Ausgabe"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Rechnung1->addSeparator();
    MenuItem3 = newItem(Rechnung1, "MenuItem3", QStringLiteral("Ausgabe gesplittet"));
    MenuItem10 = newItem(Rechnung1, "MenuItem10", QStringLiteral("In Splittbuchung umwandeln"));
    Rechnung1->addSeparator();
    Bearbeiten2 = newItem(Rechnung1, "Bearbeiten2", QStringLiteral("Bearbeiten"), QKeySequence(Qt::CTRL | Qt::Key_B));
    Rechnung1->addSeparator();
    Lschen1 = newItem(Rechnung1, "Lschen1", QStringLiteral("Löschen"));
    Rechnung1->addSeparator();
    Suchen1 = newItem(Rechnung1, "Suchen1", QStringLiteral("Suchen"), QKeySequence(Qt::CTRL | Qt::Key_F));
    MainMenu1->addMenu(Rechnung1);

    Report1 = newMenu(this, "Report1", QStringLiteral("&Ansicht"));
    Umsatzabfrage1 = newItem(Report1, "Umsatzabfrage1", QStringLiteral("Buchungen"));
    Kategorien1 = newItem(Report1, "Kategorien1", QStringLiteral("Kategorien"));
    Empfnger1 = newItem(Report1, "Empfnger1", QStringLiteral("Empfänger"));
    Auswertung1 = newItem(Report1, "Auswertung1", QStringLiteral("Auswertung"));
    Report1->addSeparator();
    MenuItem8 = newItem(Report1, "MenuItem8", QStringLiteral("Berechnungszeitraum ändern"));
    MainMenu1->addMenu(Report1);

    MenuItem1 = newMenu(this, "MenuItem1", QStringLiteral("Formulare"));
    MenuItem5 = newItem(MenuItem1, "MenuItem5", QStringLiteral("EÜR-Formular 2010"));
    MainMenu1->addMenu(MenuItem1);

    Extras1 = newMenu(this, "Extras1", QStringLiteral("E&xtras"));
    Neuberechnung1 = newItem(Extras1, "Neuberechnung1", QStringLiteral("Neuberechnung"));
    Neuberechnung1->setVisible(false);
    Extras1->addSeparator();
    Optionen1 = newItem(Extras1, "Optionen1", QStringLiteral("&Optionen"));
    mnu_FieldEdit = newItem(Extras1, "mnu_FieldEdit", QStringLiteral("FeldEditor..."));
    mnu_FieldEdit->setVisible(false);
    MainMenu1->addMenu(Extras1);

    Hilfe1 = newMenu(this, "Hilfe1", QStringLiteral("&Hilfe"));
    Inhalt1 = newItem(Hilfe1, "Inhalt1", QStringLiteral("Inhalt"));
    Hilfe1->addSeparator();
    Info1 = newItem(Hilfe1, "Info1", QStringLiteral("Info..."));
    mnu_InfoPath = newItem(Hilfe1, "mnu_InfoPath", QStringLiteral("Info über Verzeichnispfade..."));
    MainMenu1->addMenu(Hilfe1);

    PopBuchung = newMenu(this, "PopBuchung", QString());
    mnu_Att = newItem(PopBuchung, "mnu_Att", QStringLiteral("Anlage zeigen"));
    PopAuswertung = newMenu(this, "PopAuswertung", QString());
    MenuItem2 = newItem(PopAuswertung, "MenuItem2", QStringLiteral("Gehe zu Eintrag"));

    // The frame's own items; the others are bound by their command groups.
    Bind(mBeenden, &QAction::triggered, this, &Tfrm_Main::mBeendenClick);
    Bind(MenuItem4, &QAction::triggered, this, &Tfrm_Main::MenuItem4Click);
    Bind(Extras1, &QMenu::aboutToShow, this, &Tfrm_Main::Extras1Click);
    Bind(Umsatzabfrage1, &QAction::triggered, this, &Tfrm_Main::bnBuchungClick);
    Bind(Kategorien1, &QAction::triggered, this, &Tfrm_Main::bnKatClick);
    Bind(Empfnger1, &QAction::triggered, this, &Tfrm_Main::bnEmpfClick);
    Bind(Auswertung1, &QAction::triggered, this, &Tfrm_Main::bnAuswClick);
    Bind(Inhalt1, &QAction::triggered, this, &Tfrm_Main::Inhalt1Click);
}

void Tfrm_Main::CreateToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setFixedHeight(52);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar#ToolBar1 { background: rgb(190, 190, 190); border: none; "
                                           "padding: 3px 4px; spacing: 1px; }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    struct Button
    {
        QToolButton *&button;
        const char *name;
        const char *caption;
        const char *hint;
        void (Tfrm_Main::*handler)();
    };
    const Button buttons[] = {
        {bnBuchung, "bnBuchung", "Buchungen", "Buchungen anzeigen", &Tfrm_Main::bnBuchungClick},
        {bnKat, "bnKat", "Kategorien", "Kaetgorienverwaltung anzeigen", &Tfrm_Main::bnKatClick},
        {bnEmpf, "bnEmpf", "Empfänger", "Empfängerliste verwalten", &Tfrm_Main::bnEmpfClick},
        {bnAusw, "bnAusw", "Auswertung", "Auswertungen anzeigen", &Tfrm_Main::bnAuswClick},
        {bnReport, "bnReport", "EÜR-Report", "", &Tfrm_Main::bnReportClick},
    };
    int image = 0;
    for (const Button &b : buttons) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(ImageList2.Icon(image++));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(63, 44);
        button->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(button);
        Bind(button, &QToolButton::clicked, this, b.handler);
        b.button = button;
    }
}

void Tfrm_Main::CreatePages()
{
    Panel8 = new TPanel(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFixedHeight(1);
    Panel8->SetColor(QColor(128, 128, 128));

    pnBackground = new TPanel(this);
    pnBackground->setObjectName(QStringLiteral("pnBackground"));
    auto *background = new QVBoxLayout(pnBackground);
    background->setContentsMargins(0, 0, 0, 0);

    // A stacked widget has no tabs: the pages are switched by the tool bar
    // and the menu "Ansicht" only.
    nbAktion = new QStackedWidget(pnBackground);
    nbAktion->setObjectName(QStringLiteral("nbAktion"));
    background->addWidget(nbAktion);

    tsBuchungen = NewNotebookPage(nbAktion, "tsBuchungen", QStringLiteral("Buchungen"));
    tsKategorien = NewNotebookPage(nbAktion, "tsKategorien", QStringLiteral("Kategorien"));
    tsEmpfaenger = NewNotebookPage(nbAktion, "tsEmpfaenger", QStringLiteral("Empfaenger"));
    tsAuswertung = NewNotebookPage(nbAktion, "tsAuswertung", QStringLiteral("Auswertung"));
    tsReport = NewNotebookPage(nbAktion, "tsReport", QStringLiteral("Report"));
    nbAktion->setCurrentWidget(tsBuchungen);

    // The two grids of the booking list, which start-up and shutdown need;
    // the page's builder places them (CreateBuchungenPage).
    sghc1 = new THeaderGrid(int(std::size(headerColumns)), tsBuchungen);
    sghc1->setObjectName(QStringLiteral("sghc1"));
    sgBill = new TBillGrid(tsBuchungen);
    sgBill->setObjectName(QStringLiteral("sgBill"));
    sgBill->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgBill, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        Guarded([&] { PopBuchung->popup(sgBill->viewport()->mapToGlobal(Pos)); });
    });
}

void Tfrm_Main::CreateStatusBar()
{
    OSB = new TPanel(this);
    OSB->setObjectName(QStringLiteral("OSB"));
    OSB->setFixedHeight(23);
    OSB->SetColor(QColor(224, 224, 224));
    OSB->setFont(QFont(QStringLiteral("Arial")));
    OSB->setProperty("HelpContext", 1);

    // Fields at fixed places, as a narrow window clips them; the last one
    // takes the rest up to 4 pixels before the right edge.
    struct Field
    {
        TPanel *&panel;
        const char *name;
        const char *text;
        int left;
        int width; // 0: stretches
        Qt::Alignment alignment;
    };
    const Field fields[] = {
        {osb1, "osb1", "-", 4, 168, Qt::AlignHCenter},
        {osb2, "osb2", "x kb", 176, 80, Qt::AlignHCenter},
        {osb3, "osb3", "Quartale", 260, 88, Qt::AlignLeft},
        {osb4, "osb4", "Netto aus:", 352, 164, Qt::AlignLeft},
        {osb5, "osb5", "MWSt aus:", 520, 154, Qt::AlignLeft},
        {osb6, "osb6", "Ohne MWSt:", 677, 0, Qt::AlignLeft},
    };
    for (const Field &f : fields) {
        auto *panel = new TPanel(OSB);
        panel->setObjectName(QLatin1String(f.name));
        panel->SetBevel(TPanel::bvLowered);
        panel->SetCaption(QString::fromUtf8(f.text));
        panel->SetAlignment(f.alignment);
        panel->setProperty("HelpContext", 1);
        panel->setGeometry(f.left, 2, f.width, OSB->height() - 4);
        f.panel = panel;
    }
    new TResizeWatcher(OSB, [this] {
        osb6->setGeometry(osb6->x(), 2, qMax(0, OSB->width() - osb6->x() - 4), OSB->height() - 4);
    });
}

QWidget *Tfrm_Main::FindPage(const QString &Caption) const
{
    return FindNotebookPage(nbAktion, Caption);
}

void Tfrm_Main::ShowPage(const QString &Caption)
{
    QWidget *page = FindPage(Caption);
    if (page && page != nbAktion->currentWidget())
        nbAktion->setCurrentWidget(page);
}

QString Tfrm_Main::ActivePageCaption() const
{
    return ActiveNotebookPageCaption(nbAktion);
}

void Tfrm_Main::SetFileCaption()
{
    setWindowTitle(QString::fromUtf8(fileCaptionPrefix) + CurrentFileName);
}

void Tfrm_Main::bnBuchungClick()
{
    ShowPage(QStringLiteral("Buchungen"));
}

void Tfrm_Main::bnKatClick()
{
    ShowPage(QStringLiteral("Kategorien"));
}

void Tfrm_Main::bnEmpfClick()
{
    ShowPage(QStringLiteral("Empfaenger"));
}

void Tfrm_Main::bnAuswClick()
{
    ShowPage(QStringLiteral("Auswertung"));
}

void Tfrm_Main::bnReportClick()
{
    ShowPage(QStringLiteral("Report"));
}

void Tfrm_Main::nbAktionPageChanged()
{
    const QString caption = ActivePageCaption();
    if (caption == QLatin1String("Kategorien")) {
        Reloadkats();
    } else if (caption == QLatin1String("Empfaenger")) {
        ReloadEmpfaenger();
    } else if (caption == QLatin1String("Report")) {
        // Before the window shows, the report is left as it is.
        if (isVisible())
            SetReportData();
    } else if (caption == QLatin1String("Auswertung")) {
        ReloadAuswertung();
    } else if (caption == QLatin1String("Buchungen")) {
        // Nothing: the booking list repaints itself from the table.
    }
}

void Tfrm_Main::mBeendenClick()
{
    // Closing the main window ends the program; nothing asks, as every change
    // of the bookings has already been saved.
    close();
}

void Tfrm_Main::Inhalt1Click()
{
    ShowHelp(QStringLiteral("index.htm"));
}

void Tfrm_Main::Extras1Click()
{
}

void Tfrm_Main::MenuItem4Click()
{
}

void Tfrm_Main::FormShow()
{
}

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tfrm_Main::CenterOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect bounds = geometry();
    bounds.moveCenter(screen->availableGeometry().center());
    setGeometry(bounds);
}

void Tfrm_Main::FormCreate()
{
    // The common font.
    ApplyFormFont(this, false, QString());

    // nbAktion needs no tabs hidden: a stacked widget has none.

    SetUpHeaderColumns();
    SetPrintPeriodToThisYear();

    // The booking page, and today as the date a new booking starts with.
    ShowPage(QStringLiteral("Buchungen"));
    LastDate = QDateTime::currentDateTime();

    LoadCategoriesAndPayees();

    // The printer named in the settings becomes the current one.
    SetStoredPrinter();

    // The booking grid gets a column per header column.
    sgBill->SetColCount(sghc1->columnCount());

    // The stored placement; without one the window is sized and centred
    // once the settings below have given the column widths and ShowEmpf.
    const bool placed = LoadWindowPos(this, AppConfigFile, QStringLiteral("Main"), true);

    // The one bookings table. A second main window in one process (tests
    // that start the program again) starts from a fresh table.
    delete DataList;
    DataList = new TcsvList(QChar(1), QChar(8));

    ReadStartSettings();
    if (!placed) {
        SizeForTextColumns();
        CenterOnScreen();
    }

    ListBookingsByDate();

    // pnBackground fills the client area through the window's layout.

    // Running balances and period totals. A date or an amount of the file
    // that does not convert shows its error; the table stays as loaded and
    // start-up goes on.
    try {
        CalcMoney();
    } catch (...) {
        TApplication::ShowCurrentException();
    }

    // The category list tidied once more.
    CleanKatList();

    ShowFileSize();

    // The last row of the list selected.
    if (sgBill->RowCount() > 0)
        sgBill->SetRow(sgBill->RowCount() - 1);
}

void Tfrm_Main::SetUpHeaderColumns()
{
    for (int i = 0; i < int(std::size(headerColumns)); ++i) {
        sghc1->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::fromLatin1(headerColumns[i].title)));
        sghc1->setColumnWidth(i, headerColumns[i].width);
    }
    sghc1->setFixedHeight(sghc1->horizontalHeader()->sizeHint().height());
}

void Tfrm_Main::SetPrintPeriodToThisYear()
{
    const QString year = FormatYear(QDate::currentDate());
    PrintFrom = StrToDate(QStringLiteral("01.01.") + year);
    PrintTo = StrToDate(QStringLiteral("31.12.") + year);
}

void Tfrm_Main::LoadCategoriesAndPayees()
{
    // A seed or category file that cannot be copied or read shows its
    // error, and start-up goes on with the list as it is; the panel names
    // the category file whether it exists or not.
    //
    // Like the data file, both lists are written in place in a folder that
    // refuses new files. One whose save there was cut off is offered its
    // whole copy before it is read, never read torn without a word. A
    // restore that fails has shown why and keeps the copy; the file is then
    // read as it is, so that its reader knows it and no later save of an
    // empty list goes over it.
    pnKatFileName->SetCaption(KatFileName(DocumentsDir));
    Guarded([this] { OfferInterruptedSaveRestore(KatFileName(DocumentsDir)); });
    Guarded([] { LoadKatFile(); });

    // The payee list likewise; the panel names the file once loaded.
    Guarded([this] { OfferInterruptedSaveRestore(PayeeFileName(DocumentsDir)); });
    Guarded([this] { pnRecFileName->SetCaption(LoadPayeeFile()); });
}

void Tfrm_Main::ReadStartSettings()
{
    // The file is closed when this returns.
    const TIniFile ini(AppConfigFile);
    const QString optionen = QStringLiteral("Optionen");
    ShowEmpf = ini.ReadBool(optionen, QStringLiteral("ShowEmpf"), true);
    PersonNames = ini.ReadString(QStringLiteral("Personen"), QStringLiteral("Namen"), QString());
    const QByteArray currency = ini.ReadBytes(optionen, QStringLiteral("Waehrung"));
    BelegeDir = ini.ReadString(QStringLiteral("Verzeichnisse"), QStringLiteral("Belege"),
                               DocumentsDir + QLatin1Char('/') + QStringLiteral("Belege"));
    // Stored in Windows-1252; the euro sign itself when none is stored.
    CurrencySymbol = currency.isEmpty() ? QStringLiteral("\u20AC") : Win1252ToUtf8(currency);

    // The recent files, Name9 up to Name1, each put on top of mnu_Reopen so
    // that Name1 ends first. Whether they still exist is seen when one is
    // chosen.
    for (int n = 9; n >= 1; --n) {
        const QString name = ini.ReadString(QStringLiteral("Files"), QStringLiteral("Name") + QString::number(n),
                                            QString());
        if (!name.isEmpty())
            HandleReopenMenu(name);
    }

    // The stored column widths.
    for (int i = 0; i < sghc1->columnCount(); ++i)
        sghc1->setColumnWidth(i, ini.ReadInteger(optionen, QStringLiteral("hcInfo") + QString::number(i),
                                                 sghc1->columnWidth(i)));

    // The last file, else Quittoria.qto in the stored folder or in the
    // documents folder. The installed layout maps no path.
    CurrentFileName = ini.ReadString(optionen, QStringLiteral("Lastfile"), QString());
    if (CurrentFileName.isEmpty()) {
        QString folder = ini.ReadString(QStringLiteral("Verzeichnisse"), QStringLiteral("ReFile"), QString());
        if (folder.isEmpty())
            folder = DocumentsDir;
        CurrentFileName = IncludeTrailingSlash(folder) + QStringLiteral("Quittoria.qto");
    } else if (InstallMode == QLatin1String("Mobile")) {
        CurrentFileName = MobilePath(CurrentFileName);
    }
    OpenStartFile();

    // The sort direction; the sort field is always Datum at start.
    DownSort = ini.ReadBool(QStringLiteral("Sort"), QStringLiteral("DownSort"), true);
}

void Tfrm_Main::OpenStartFile()
{
    // A file that is refused (of foreign format, or it exists but cannot be
    // read) is never written by the program: start-up goes on as after
    // "&Schließen", with no file open, so that the first change or
    // "Speichern" asks for a name. Lastfile keeps the name for the next
    // start (no empty name is stored).
    // A file whose last save in place did not end is offered its whole copy
    // first; a restore that fails counts as unreadable.
    //
    // The file is held before anything reads or writes it, also when it
    // does not exist yet. One that another window holds is never opened
    // here: start-up goes on as after "&Schließen" (Lastfile stays).
    TDataFileClaim claim = ClaimDataFile(CurrentFileName,
                                         QStringLiteral("Quittoria startet deshalb ohne geöffnete Datei."));
    if (claim.Refused) {
        Schliessen1Click();
        return;
    }
    KeepDataFileClaim(claim);
    if (QFileInfo::exists(CurrentFileName)) {
        bool loaded = false;
        bool readable = true;
        try {
            OfferInterruptedSaveRestore(CurrentFileName);
            loaded = DataList->LoadFromFile(CurrentFileName, DefaultFieldList);
        } catch (...) {
            TApplication::ShowCurrentException();
            readable = false;
        }
        if (loaded) {
            AddFieldDef(QStringLiteral("Splittbuchung"));
            AddFieldDef(QStringLiteral("Bildliste"));
            // With what the booking dialog takes from all the bookings, read
            // once for the file.
            CheckBookingIDs();
            SetFileCaption();
        } else {
            if (readable)
                Dialogs().ShowMessage(QStringLiteral("Datei hat falsches Datenformat!\n\n"
                                                     "Die Datei „%1“ wurde nicht geladen und bleibt "
                                                     "unverändert; es ist keine Datei geöffnet.")
                                          .arg(CurrentFileName));
            Schliessen1Click();
        }
    } else {
        // An empty table under the name; the file is written by the first
        // change, unless another program has put one there by then.
        SetFileCaption();
        DataList->NewFile(DefaultFieldList);
        DataList->ExpectNoFile(CurrentFileName);
    }
}

void Tfrm_Main::ListBookingsByDate()
{
    SortField = QStringLiteral("Datum");
    SetSortedList(QStringLiteral("Datum"));

    // A grid row per booking, at least one, and the column count again.
    sgBill->SetRowCount(qMax(SortIndex->Count(), 1));
    sgBill->SetColCount(sghc1->columnCount());

    // The columns fitted to the window and to ShowEmpf.
    FormResize();
}

void Tfrm_Main::FormDestroy()
{
    // The placement. SaveWindowPos reports a failed write itself and goes on.
    SaveWindowPos(this, AppConfigFile, QStringLiteral("Main"));

    // The session's settings, those this window has changed: another
    // window may have stored its own since. A failed write shows the error
    // box and ends this block only, so that the categories below are saved
    // all the same.
    Guarded([this] {
        TIniFile ini(AppConfigFile, TIniWrites::WhenChanged);
        ini.WriteString(QStringLiteral("Sort"), QStringLiteral("SortBy"), SortField);
        ini.WriteBool(QStringLiteral("Sort"), QStringLiteral("Downsort"), DownSort);
        // After the close command the stored last file stays for the next start.
        if (!CurrentFileName.isEmpty())
            ini.WriteString(QStringLiteral("Optionen"), QStringLiteral("Lastfile"), CurrentFileName);
        for (int i = 0; i < sghc1->columnCount(); ++i)
            ini.WriteInteger(QStringLiteral("Optionen"), QStringLiteral("hcInfo") + QString::number(i),
                             sghc1->columnWidth(i));
        // Entries read "&1 path" (ReopenFileName gives the path). Keys
        // beyond the menu's length keep their old values.
        const QList<QAction *> entries = mnu_Reopen->actions();
        for (int i = 0; i < entries.size(); ++i)
            ini.WriteString(QStringLiteral("Files"), QStringLiteral("Name") + QString::number(i + 1),
                            ReopenFileName(entries.at(i)));
    });

    // The category list, with the categories the bookings use.
    SaveKatFile();

    // The open file is free for other windows now.
    ReleaseDataFile();
}
