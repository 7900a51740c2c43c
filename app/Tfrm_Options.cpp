/*
 * Builds and runs the options dialog. The constructor lays out five stacked pages and the page
 * list, then FormCreate reads the settings file once to fill the printer list, select the
 * remembered page and set the other controls. Selecting an entry in TreeView1 switches nb1 to the
 * page whose caption equals the entry's text. On OK, RefuseLineBreaks first checks the printer,
 * folder and currency values. Only when none of them breaks a line are the settings written and
 * ShowEmpf, CurrencySymbol and BelegeDir updated. Every close passes through done, which stores
 * the selected entry's text as LastOption.
 */
#include "app/Tfrm_Options.h"

#include "app/FormFont.h"
#include "app/IniFile.h"
#include "app/PageParts.h"
#include "app/PlatformDialogs.h"
#include "app/PrinterList.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "data/Globals.h"
#include "data/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Two similar sections are in use: "Optionen" holds ShowEmpf and Waehrung, while "Options" holds
// only LastOption. A key must be read from the section it was written to, or ReadSettings falls
// back to its default.
const QString sectionOptionen = QStringLiteral("Optionen");
const QString sectionOptions = QStringLiteral("Options");
const QString sectionDrucken = QStringLiteral("Drucken");
const QString sectionVerzeichnisse = QStringLiteral("Verzeichnisse");
const QString sectionDesign = QStringLiteral("Design");

// The entries of cbMenuDesign, in this order. ReadSettings matches a stored name against them
// exactly and case-sensitively, so a stored name missing here selects nothing.
const char *const menuDesigns[] = {
    "Office2003Blue",     "Office2003Silver",  "Office2003Olive", "Office2007Luna",
    "Office2007Obsidian", "Office2007Silver",  "OfficeXP",
};
// The entries of cbFuncDesign. This list differs from menuDesigns (ten names against seven), so a
// name that one list accepts may choose nothing in the other.
const char *const funcDesigns[] = {
    "Office2003Blue",   "Office2003Classic",  "Office2003Olive",  "Office2003Silver",
    "Office2007Luna",   "Office2007Obsidian", "Office2007Silver", "OfficeXP",
    "WhidbeyStyle",     "WindowsXP",
};

// Creates a label owned by parent under the object name given; the caller places it in a layout.
QLabel *newLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A label for an explanatory text. It wraps onto several lines and starts at the top left, so a
// long hint fills the page's width instead of widening it.
QLabel *newInfo(QWidget *parent, const char *name, const QString &caption)
{
    QLabel *label = newLabel(parent, name, caption);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A drop-down list: the user picks an entry and types nothing.
QComboBox *newList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    // Not editable, so currentText is one of the listed entries, or empty while no entry is
    // chosen.
    list->setEditable(false);
    return list;
}

// The page's controls one below the other from the top; buttons keep their
// own width.
QVBoxLayout *stackOnPage(QWidget *page, std::initializer_list<QWidget *> controls)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    for (QWidget *control : controls)
        layout->addWidget(control, 0, qobject_cast<QPushButton *>(control) ? Qt::AlignLeft : Qt::Alignment());
    // The stretch after the last control takes the spare height, which keeps the controls at the
    // top. The layout is returned so a caller can insert more, as the folder row below does.
    layout->addStretch(1);
    return layout;
}

} // namespace

// Builds every control and layout before FormCreate runs at the end, since FormCreate fills those
// controls. The fixed size of 571 x 363 leaves no room for resizing.
Tfrm_Options::Tfrm_Options(QWidget *parent)
    : QDialog(parent)
{
    // A dialog with an owner is centred on it when shown.
    setObjectName(QStringLiteral("frm_Options"));
    setWindowTitle(QStringLiteral("Optionen..."));
    setFixedSize(571, 363);

    pnRegister = new TPanel(this);
    pnRegister->setObjectName(QStringLiteral("pnRegister"));
    pnRegister->SetColor(Qt::white);
    pnRegister->SetBevel(TPanel::bvLowered);
    pnRegister->SetCaption(QStringLiteral("  Register "));
    pnRegister->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnRegister->setFixedHeight(PageParts::HeaderHeight);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setProperty("HelpContext", 1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setFixedWidth(150);
    // Only these three captions get an entry. Each must equal the caption of a page in nb1,
    // because TreeView1Change looks pages up by the entry's text.
    for (const char *caption : {"Allgemein", "Drucker", "Verzeichnisse"})
        new QTreeWidgetItem(TreeView1, QStringList(QString::fromUtf8(caption)));
    // Sorting by the single column keeps the entries in ascending order of their captions. These
    // three are already in that order, so the order shown does not change.
    TreeView1->setSortingEnabled(true);
    TreeView1->sortByColumn(0, Qt::AscendingOrder);
    // The chosen page stays marked while the focus is elsewhere.
    QPalette treePalette = TreeView1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        treePalette.setColor(QPalette::Inactive, role, treePalette.color(QPalette::Active, role));
    TreeView1->setPalette(treePalette);

    // A stacked widget has no tabs: a page is shown through the page list.
    nb1 = new QStackedWidget(this);
    nb1->setObjectName(QStringLiteral("nb1"));
    nb1->setProperty("HelpContext", 1);
    nb1->setFrameShape(QFrame::StyledPanel);

    // The caption passed here is what FindPage matches against and what RefuseLineBreaks reads
    // back as the page's "Caption" property.
    tsAllgemein = NewNotebookPage(nb1, "tsAllgemein", QStringLiteral("Allgemein"));
    lbDarstellung = NewBoldLabel(tsAllgemein, "lbDarstellung", QStringLiteral("Darstellung"));
    cbShowEmpf = new QCheckBox(QStringLiteral("Empfänger in Buchungsliste anzeigen"), tsAllgemein);
    cbShowEmpf->setObjectName(QStringLiteral("cbShowEmpf"));
    lbShowEmpfInfo = newInfo(tsAllgemein, "lbShowEmpfInfo",
                             QStringLiteral("Dekativieren Sie diese Option. wenn Sie mehr Platz in der "
                                            "Buchungsansicht für andere Felder benötigen."));
    stackOnPage(tsAllgemein, {lbDarstellung, cbShowEmpf, lbShowEmpfInfo});

    tsDrucker = NewNotebookPage(nb1, "tsDrucker", QStringLiteral("Drucker"));
    lbPrinter = newLabel(tsDrucker, "lbPrinter", QStringLiteral("Standarddrucker"));
    cbPrinter = newList(tsDrucker, "cbPrinter");
    lbPrinterInfo = newInfo(tsDrucker, "lbPrinterInfo",
                            QStringLiteral("Bitte wählen Sie hier den Drucker aus, auf dem normalerweise "
                                           "der Ausdruck erfolgen soll."));
    stackOnPage(tsDrucker, {lbPrinter, cbPrinter, lbPrinterInfo});

    tsDesign = NewNotebookPage(nb1, "tsDesign", QStringLiteral("Oberflächendesign"));
    lbMenuDesign = newLabel(tsDesign, "lbMenuDesign", QStringLiteral("Menüdesign"));
    cbMenuDesign = newList(tsDesign, "cbMenuDesign");
    // The list is filled here, so cbMenuDesign has its entries before ReadSettings looks a stored
    // name up in it.
    for (const char *design : menuDesigns)
        cbMenuDesign->addItem(QString::fromLatin1(design));
    lbFuncDesign = newLabel(tsDesign, "lbFuncDesign", QStringLiteral("Design Funktionsleiste"));
    cbFuncDesign = newList(tsDesign, "cbFuncDesign");
    for (const char *design : funcDesigns)
        cbFuncDesign->addItem(QString::fromLatin1(design));
    // Übernehmen applies and stores both designs at once, independent of OK; Abbrechen does not
    // undo it.
    bnChangeDesign = new QPushButton(QStringLiteral("Übernehmen"), tsDesign);
    bnChangeDesign->setObjectName(QStringLiteral("bnChangeDesign"));
    lbDesignInfo = newInfo(tsDesign, "lbDesignInfo",
                           QStringLiteral("Wählen Sie hier das Aussehen der Menüs und der Funktionsleiste. "
                                          "Mit „Übernehmen“ wird die Auswahl gespeichert."));
    stackOnPage(tsDesign, {lbMenuDesign, cbMenuDesign, lbFuncDesign, cbFuncDesign, bnChangeDesign, lbDesignInfo});

    tsWaehrung = NewNotebookPage(nb1, "tsWaehrung", QStringLiteral("Währung"));
    lbWaehrung = newLabel(tsWaehrung, "lbWaehrung", QStringLiteral("Kürzel für Währung:"));
    // The euro sign is only the starting text. ReadSettings replaces it with the stored currency,
    // or with the same sign when none is stored.
    edWaehrung = new QLineEdit(QStringLiteral("\u20AC"), tsWaehrung);
    edWaehrung->setObjectName(QStringLiteral("edWaehrung"));
    lbWaehrungInfo = newInfo(tsWaehrung, "lbWaehrungInfo",
                             QStringLiteral("Standardwährung ist der Euro. Eine Änderung wird in der "
                                            "Anzeige teilweise erst nach einem Neustart des Programms "
                                            "sichtbar."));
    stackOnPage(tsWaehrung, {lbWaehrung, edWaehrung, lbWaehrungInfo});

    tsVerzeichnisse = NewNotebookPage(nb1, "tsVerzeichnisse", QStringLiteral("Verzeichnisse"));
    lbOrdner = newLabel(tsVerzeichnisse, "lbOrdner", QStringLiteral("Standard-Ablagepfad der Belegdateien"));
    edOrdner = new QLineEdit(tsVerzeichnisse);
    edOrdner->setObjectName(QStringLiteral("edOrdner"));
    Button1 = new QPushButton(QStringLiteral("Suchen"), tsVerzeichnisse);
    Button1->setObjectName(QStringLiteral("Button1"));
    {
        auto *folder = new QHBoxLayout;
        // The edit takes the row's spare width; Suchen keeps its own width.
        folder->addWidget(edOrdner, 1);
        folder->addWidget(Button1);
        // stackOnPage leaves lbOrdner at index 0 and the stretch at index 1. Inserting at 1 puts
        // the edit-and-button row between them, under the label and above the spare space.
        stackOnPage(tsVerzeichnisse, {lbOrdner})->insertLayout(1, folder);
    }

    // The default page. ShowLastPage, run later from FormCreate, may replace it with the
    // remembered one.
    nb1->setCurrentWidget(tsAllgemein);

    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));

    // The left column: the header directly above the page list with no spacing, and the list
    // taking the height.
    auto *list = new QVBoxLayout;
    list->setSpacing(0);
    list->addWidget(pnRegister);
    list->addWidget(TreeView1, 1);
    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    body->addLayout(list);
    // nb1 gets the spare width beside the fixed-width page list.
    body->addWidget(nb1, 1);
    auto *buttons = new QHBoxLayout;
    // The stretch pushes Ok and Abbrechen to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Tab moves from the page list straight to the first control of the Allgemein page.
    setTabOrder(TreeView1, cbShowEmpf);

    // Selection changes drive the page switch, not clicks. Keyboard moves in the list and calls to
    // setCurrentItem therefore switch pages too.
    Bind(TreeView1, &QTreeWidget::itemSelectionChanged, this, &Tfrm_Options::TreeView1Change);
    Bind(bnOK, &QPushButton::clicked, this, &Tfrm_Options::bnOKClick);
    // Abbrechen also closes through done, so LastOption is written on cancel as well; nothing else
    // is stored.
    connect(bnESC, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Bind(Button1, &QPushButton::clicked, this, &Tfrm_Options::Button1Click);
    Bind(bnChangeDesign, &QPushButton::clicked, this, &Tfrm_Options::bnChangeDesignClick);

    // FormCreate runs last, once every control it fills exists.
    Guarded([this] { FormCreate(); });
}

QWidget *Tfrm_Options::FindPage(const QString &Caption) const
{
    return FindNotebookPage(nb1, Caption);
}

QString Tfrm_Options::ActivePageCaption() const
{
    return ActiveNotebookPageCaption(nb1);
}

void Tfrm_Options::FormCreate()
{
    // The common font; nb1 shows no tabs (a stacked widget has none).
    ApplyFormFont(this, false, QString());

    // The settings, read here once for the controls below.
    const TIniFile ini(AppConfigFile);
    FillPrinterList();
    // Selecting the remembered entry fires TreeView1Change, which shows the matching page before
    // the dialog appears.
    ShowLastPage(ini);
    ReadSettings(ini);
}

void Tfrm_Options::FillPrinterList()
{
    // The stored printer becomes the current one, when it is installed.
    SetStoredPrinter();

    // Every printer, the current one chosen; none with no printer.
    cbPrinter->addItems(PrinterNames());
    // findText gives -1 when the current printer's name is not in the list, for example with no
    // printer installed. Index -1 leaves nothing chosen, so OK would then store an empty
    // ActivePrinter.
    cbPrinter->setCurrentIndex(cbPrinter->findText(CurrentPrinterName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void Tfrm_Options::ShowLastPage(const TIniFile &Ini)
{
    // A stored title that names no entry (the unlisted pages among them)
    // selects nothing, and "Allgemein" stays.
    const QString lastOption = Ini.ReadString(sectionOptions, QStringLiteral("LastOption"),
                                              QStringLiteral("Allgemein"));
    // Example: a stored "Drucker" matches the second entry and shows the Drucker page. A stored
    // "Währung" matches none, so Allgemein, set in the constructor, stays shown with no entry
    // selected.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = TreeView1->topLevelItem(i);
        if (item->text(0) == lastOption) {
            TreeView1->setCurrentItem(item); // selects it, which shows its page
            break;
        }
    }
}

void Tfrm_Options::ReadSettings(const TIniFile &Ini)
{
    // Whether the booking list shows the payees.
    cbShowEmpf->setChecked(Ini.ReadBool(sectionOptionen, QStringLiteral("ShowEmpf"), true));

    // The currency, stored in Windows-1252; the euro sign itself when none
    // is stored.
    const QByteArray currency = Ini.ReadBytes(sectionOptionen, QStringLiteral("Waehrung"));
    edWaehrung->setText(currency.isEmpty() ? QStringLiteral("\u20AC") : Win1252ToUtf8(currency));

    // The designs; a design that is not in its list chooses nothing.
    const auto chooseDesign = [&Ini](QComboBox *List, const QString &Key) {
        const QString name = Ini.ReadString(sectionDesign, Key, QString());
        // Example: "Office2007Luna" under Menu selects index 3 of cbMenuDesign. "office2007luna"
        // or an empty value gives -1, and the list shows nothing chosen.
        List->setCurrentIndex(name.isEmpty() ? -1 : List->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    chooseDesign(cbMenuDesign, QStringLiteral("Menu"));
    chooseDesign(cbFuncDesign, QStringLiteral("Func"));

    // The receipts folder.
    edOrdner->setText(Ini.ReadString(sectionVerzeichnisse, QStringLiteral("Belege"),
                                     IncludeTrailingSlash(DocumentsDir) + QStringLiteral("Belege")));
}

void Tfrm_Options::TreeView1Change()
{
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    if (selected.isEmpty()) {
        // A click beside the entries, or Ctrl with a click on the chosen
        // one, would leave the shown page without its entry; the entry
        // stays chosen, so that closing remembers the page.
        if (QTreeWidgetItem *current = TreeView1->currentItem())
            current->setSelected(true);
        // Before this return runs, setSelected has already re-entered this method through
        // itemSelectionChanged; that call found the entry selected and showed its page again.
        return;
    }
    // Single selection makes the first selected item the only one. An entry whose text names no
    // page leaves the shown page as it is.
    if (QWidget *page = FindPage(selected.first()->text(0)))
        nb1->setCurrentWidget(page);
}

bool Tfrm_Options::RefuseLineBreaks()
{
    // Each field named by its label. The currency page has no entry in the
    // page list; its edit holds what the settings file held, which breaks
    // no line.
    const struct
    {
        QWidget *field;
        QWidget *page;
        const char *label;
        QString text;
    } values[] = {
        {cbPrinter, tsDrucker, "Standarddrucker", cbPrinter->currentText()},
        {edOrdner, tsVerzeichnisse, "Standard-Ablagepfad der Belegdateien", edOrdner->text()},
        {edWaehrung, tsWaehrung, "Kürzel für Währung", edWaehrung->text()},
    };
    // Checked in the array's order: printer, folder, currency. Only the first value that breaks a
    // line is reported; the user must remove it and press Ok again before the next one is checked.
    for (const auto &value : values) {
        if (!TIniFile::BreaksLine(value.text))
            continue;
        Dialogs().ShowMessage(QStringLiteral("Das Feld „%1“ enthält einen Zeilenumbruch. So kann es nicht "
                                             "gespeichert werden; bitte entfernen Sie den Zeilenumbruch.")
                                  .arg(QString::fromUtf8(value.label)));
        // The entry whose text equals the page's Caption property is made current, which shows
        // that page. For the currency page findItems finds nothing, and the shown page stays.
        const QList<QTreeWidgetItem *> entry
            = TreeView1->findItems(value.page->property("Caption").toString(), Qt::MatchExactly);
        if (!entry.isEmpty())
            TreeView1->setCurrentItem(entry.first()); // shows the page
        value.field->setFocus();
        return true;
    }
    return false;
}

void Tfrm_Options::bnOKClick()
{
    // Nothing is written, and the dialog stays open with what was entered.
    if (RefuseLineBreaks())
        return;

    // The check above runs before the file is opened, so a refused value leaves the file as it
    // was.
    TIniFile ini(AppConfigFile);

    // Each setting is written and then copied into its program-wide variable, so the running
    // program uses the new value without rereading the file.
    ini.WriteBool(sectionOptionen, QStringLiteral("ShowEmpf"), cbShowEmpf->isChecked());
    ShowEmpf = cbShowEmpf->isChecked();

    // Stored as Windows-1252 bytes, the encoding ReadSettings decodes; CurrencySymbol keeps the
    // text as typed.
    ini.WriteBytes(sectionOptionen, QStringLiteral("Waehrung"), Utf8ToWin1252(edWaehrung->text()));
    CurrencySymbol = edWaehrung->text();

    // Stored only: the stored printer becomes the current one before the
    // next printout, or at the next start.
    ini.WriteString(sectionDrucken, QStringLiteral("ActivePrinter"), cbPrinter->currentText());

    ini.WriteString(sectionVerzeichnisse, QStringLiteral("Belege"), edOrdner->text());
    BelegeDir = edOrdner->text();

    // done writes LastOption before the dialog closes with mrOK.
    done(mrOK);
}

void Tfrm_Options::FormCloseQuery()
{
    // Nothing selected (a stored title that named no entry, and no click
    // since): nothing to remember.
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    if (selected.isEmpty())
        return;
    // A temporary TIniFile is opened for this one key. The selected entry's text is what
    // ShowLastPage compares against at the next opening.
    TIniFile(AppConfigFile).WriteString(sectionOptions, QStringLiteral("LastOption"), selected.first()->text(0));
}

void Tfrm_Options::done(int result)
{
    // The dialog closes even when the page cannot be remembered.
    Guarded([this] { FormCloseQuery(); });
    // QDialog::done runs after FormCloseQuery, so the page list still holds its selection when it
    // is read.
    QDialog::done(result);
}

void Tfrm_Options::Button1Click()
{
    // oDir
    const QString folder = Dialogs().FolderName(QStringLiteral("Ablagepfad der Belegdateien wählen"),
                                                edOrdner->text());
    // The folder dialog starts at the edit's current text; an empty folder name leaves edOrdner
    // unchanged.
    if (!folder.isEmpty())
        edOrdner->setText(folder);
}

void Tfrm_Options::bnChangeDesignClick()
{
    // SetDesign applies nothing here; the names take effect only through what is stored below.
    SetDesign(cbMenuDesign->currentText(), cbFuncDesign->currentText());
    TIniFile ini(AppConfigFile);
    // With no entry chosen, currentText is empty and an empty name is stored. ReadSettings turns
    // that back into no choice (index -1).
    ini.WriteString(sectionDesign, QStringLiteral("Menu"), cbMenuDesign->currentText());
    ini.WriteString(sectionDesign, QStringLiteral("Func"), cbFuncDesign->currentText());
}

void Tfrm_Options::SpeedButton1Click()
{
}

void Tfrm_Options::rbNofileClick()
{
}

void Tfrm_Options::bnFindBDFClick()
{
    // OD1
    Dialogs().OpenFileName(QString(), QString(), QString());
}

void Tfrm_Options::cbScreenFontsDrawItem(QPainter &Canvas, const QStringList &Items, int Index,
                                         const QRect &ARect)
{
    // The canvas's brush holds the item's background.
    Canvas.fillRect(ARect, Canvas.brush());
    // Nothing is drawn for an Index past the list's end either; only the filled background
    // remains.
    if (Index == -1 || Index >= Items.size())
        return;
    QFont font = Canvas.font();
    // Only the family changes, so the canvas font's size and style carry over to each previewed
    // name.
    font.setFamily(Index == 0 ? QStringLiteral("Arial") : Items.at(Index));
    Canvas.setFont(font);
    Canvas.drawText(ARect, Qt::AlignLeft | Qt::AlignTop, Items.at(Index));
}

void SetDesign(const QString &MenuDesign, const QString &FuncDesign)
{
    Q_UNUSED(MenuDesign);
    Q_UNUSED(FuncDesign);
}
