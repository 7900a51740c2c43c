/*
 * Builds and runs the attachment window: a list of linked file paths on the left, a zoomable
 * picture on the right, zoom tools above, and the file's folder and size below. The owner fills
 * the list with SetPaths and reads it back with Paths; showing the window makes the first path
 * current and loads it. Making a path current runs FilesClick, which reads the file into
 * SourceBitmap and then calls cbZoomClick, which stretches it into ZoomBitmap and sizes and places
 * PaintBoxPic inside ScrollPic, whose paint handler draws ZoomBitmap. Resizing the picture area,
 * the zoom buttons and the zoom box all go through cbZoomClick again.
 */
#include "bookings/TFrame_Scanner.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/TResizeWatcher.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "app/UtilsHelp.h"
#include "app/WindowPos.h"
#include "bookings/Attachments.h"
#include "bookings/Twain.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

// Pictures first; any other receipt (a scanned PDF) is linked too, and
// "Öffnen" opens it with the desktop's program.
const QString TFrame_Scanner::OD1Filter =
    QStringLiteral("Grafikdateien (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|Alle Dateien (*)|*");

namespace {

// The images of the main window's list il1.
constexpr int OkImage = 0;
constexpr int CancelImage = 1;
constexpr int AddImage = 10;
constexpr int HelpImage = 22;

// Row height of the list in pixels, used by FileItemDelegate's size hint.
constexpr int FileItemHeight = 22;
// Behind the picture and around it: one colour, so that an empty view
// shows nothing at all.
const QColor PictureBackground(192, 192, 192);

// The paint box: its painting is the window's handler.
class PaintBox : public QWidget
{
public:
    // Keeps the owner's paint handler; the widget draws nothing of its own.
    PaintBox(QWidget *Parent, std::function<void(QPainter *)> OnPaint)
        : QWidget(Parent)
        , m_onPaint(std::move(OnPaint))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The painter opened on this widget lives until the handler returns, so the handler draws
        // straight onto the paint box.
        Guarded([&] { m_onPaint(&painter); });
    }

private:
    std::function<void(QPainter *)> m_onPaint;
};

// Files is drawn by the window, each item FileItemHeight pixels high.
class FileItemDelegate : public QStyledItemDelegate
{
public:
    explicit FileItemDelegate(TFrame_Scanner *Window)
        : QStyledItemDelegate(Window)
        , m_window(Window)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Saved and restored around the window's drawing, so the pen and fill it sets do not carry
        // over to the next item; the item's font is set first because the drawing measures text
        // with it.
        painter->save();
        painter->setFont(option.font);
        Guarded([&] {
            m_window->FilesDrawItem(painter, index.row(), option.rect,
                                    option.state.testFlag(QStyle::State_Selected));
        });
        painter->restore();
    }

    // As wide as the list shows it: a long name is shortened, never
    // scrolled.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(0, FileItemHeight);
    }

private:
    TFrame_Scanner *m_window;
};

// A hint "short|long": the tool tip is the part before the '|'.
void SetHint(QWidget *Control, const QString &Hint)
{
    // Keeps the text before the first '|', or all of it when there is none: "Neues Bild scannen|"
    // gives "Neues Bild scannen", and "Vergrößerungsfaktor wählen |" keeps its trailing blank.
    Control->setToolTip(Hint.section(QLatin1Char('|'), 0, 0));
}

// A flat, named tool button showing text only, unless an image index is given and the main window
// exists; then the icon from the main window's list sits beside the text.
QToolButton *NewButton(QWidget *Parent, const char *Name, const QString &Caption, int Image = -1)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setAutoRaise(true);
    // Never takes focus, so clicking a tool leaves the keys with the list.
    button->setFocusPolicy(Qt::NoFocus);
    if (Image >= 0 && frm_Main) {
        button->setIcon(frm_Main->il1.Icon(Image));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

// A sunken vertical line that separates groups of tool buttons.
QFrame *NewBevel(QWidget *Parent, const char *Name)
{
    auto *bevel = new QFrame(Parent);
    bevel->setObjectName(QLatin1String(Name));
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

QAction *NewItem(QMenu *Menu, const char *Name, const QString &Caption)
{
    QAction *item = Menu->addAction(Caption);
    item->setObjectName(QLatin1String(Name));
    return item;
}

} // namespace

TFrame_Scanner::TFrame_Scanner(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Frame_Scanner"));
    setWindowTitle(QStringLiteral("Anlagen"));
    resize(841, 541);
    // White window background; setAutoFillBackground makes the palette colour actually paint.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Controls first, then FormCreate, which hides some of them and restores the placement, then
    // handlers last, so nothing done while building runs a handler.
    CreateControls();
    Guarded([this] { FormCreate(); });
    BindHandlers();
    // The keys move through the list from the start.
    Files->setFocus();
}

TFrame_Scanner::~TFrame_Scanner()
{
    // FormDestroy stores the window's placement as the window goes.
    Guarded([this] { FormDestroy(); });
}

void TFrame_Scanner::CreateControls()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    bnToolOK = NewButton(ToolBar1, "bnToolOK", QStringLiteral("Übernehmen"), OkImage);
    ToolBar1->addWidget(bnToolOK);
    ToolBar1->addSeparator();
    bnToolESC = NewButton(ToolBar1, "bnToolESC", QStringLiteral("Abbrechen"), CancelImage);
    ToolBar1->addWidget(bnToolESC);
    ToolBar1->addSeparator();
    ToolButton1 = NewButton(ToolBar1, "ToolButton1", QStringLiteral("Hilfe"), HelpImage);
    ToolBar1->addWidget(ToolButton1);

    // The bar of the picture commands.
    PnTools = new TPanel(this);
    PnTools->setObjectName(QStringLiteral("PnTools"));
    // The bar keeps 30 pixels; only PnBack takes extra height.
    PnTools->setFixedHeight(30);
    sbNewScanFile = NewButton(PnTools, "sbNewScanFile", QStringLiteral("&Neu scannen"));
    SetHint(sbNewScanFile, QStringLiteral("Neues Bild scannen|"));
    Bevel1 = NewBevel(PnTools, "Bevel1");
    bnQuelle = NewButton(PnTools, "bnQuelle", QStringLiteral("Quelle"));
    SetHint(bnQuelle, QStringLiteral("Eingabequelle wählen|"));
    Bevel2 = NewBevel(PnTools, "Bevel2");
    bnAdd = NewButton(PnTools, "bnAdd", QStringLiteral("Neue Verknüpfung..."), AddImage);
    s100 = NewButton(PnTools, "s100", QStringLiteral("100%"));
    SetHint(s100, QStringLiteral("Bild in Originalgröße (100%) anzeigen"));
    sbreit = NewButton(PnTools, "sbreit", QStringLiteral("Breite"));
    SetHint(sbreit, QStringLiteral("Bild in Fensterbreite anzeigen"));
    sganz = NewButton(PnTools, "sganz", QStringLiteral("Seite"));
    SetHint(sganz, QStringLiteral("Bild als Ganzseitendarstellung"));
    cbZoom = new QComboBox(PnTools);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    SetHint(cbZoom, QStringLiteral("Vergrößerungsfaktor wählen |"));
    cbZoom->setFixedWidth(122);
    // A typed zoom counts as it stands: nothing completes it or adds it.
    cbZoom->setEditable(true);
    cbZoom->setInsertPolicy(QComboBox::NoInsert);
    cbZoom->setCompleter(nullptr);
    cbZoom->addItems(ZoomItems());
    // Starts at ZoomGanzeSeite; setCurrentIndex emits no activated, so nothing zooms yet.
    cbZoom->setCurrentIndex(cbZoom->findText(ZoomGanzeSeite));
    sbRotateLeft = NewButton(PnTools, "sbRotateLeft", QStringLiteral("Links drehen"));
    SetHint(sbRotateLeft, QStringLiteral("Bild um 90% nach links drehen (Taste L)"));
    sbRotateLeft->hide();
    sbRotateRight = NewButton(PnTools, "sbRotateRight", QStringLiteral("Rechts drehen"));
    SetHint(sbRotateRight, QStringLiteral("Bild um 90% nach rechts drehen (Taste R)"));
    sbRotateRight->hide();
    auto *tools = new QHBoxLayout(PnTools);
    tools->setContentsMargins(4, 2, 4, 2);
    tools->setSpacing(4);
    for (QWidget *control : {static_cast<QWidget *>(sbNewScanFile), static_cast<QWidget *>(Bevel1),
                             static_cast<QWidget *>(bnQuelle), static_cast<QWidget *>(Bevel2),
                             static_cast<QWidget *>(bnAdd), static_cast<QWidget *>(s100),
                             static_cast<QWidget *>(sbreit), static_cast<QWidget *>(sganz),
                             static_cast<QWidget *>(cbZoom), static_cast<QWidget *>(sbRotateLeft),
                             static_cast<QWidget *>(sbRotateRight)})
        tools->addWidget(control);
    // The stretch keeps the tools packed at the left edge.
    tools->addStretch(1);

    // The middle: the list, a splitter of 5 pixels, the picture.
    PnBack = new QWidget(this);
    PnBack->setObjectName(QStringLiteral("PnBack"));
    Files = new QListWidget(PnBack);
    Files->setObjectName(QStringLiteral("Files"));
    // Several links can be selected at once; the picture follows only the current item.
    Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Files->setUniformItemSizes(true);
    // No horizontal scrolling: FilesDrawItem shortens long names to the item's width instead.
    Files->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Files->setItemDelegate(new FileItemDelegate(this));
    Files->setMinimumWidth(150);
    // Right clicks emit customContextMenuRequested, which BindHandlers turns into the PopFiles
    // popup.
    Files->setContextMenuPolicy(Qt::CustomContextMenu);

    ScrollPic = new QScrollArea(PnBack);
    ScrollPic->setObjectName(QStringLiteral("ScrollPic"));
    // The client is sized to what it holds, as a scroll box's range is:
    // up to the paint box's right and bottom edges.
    ScrollPic->setWidgetResizable(false);
    ScrollPic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette background = ScrollPic->palette();
    background.setColor(QPalette::Window, PictureBackground);
    ScrollPic->viewport()->setPalette(background);
    ScrollPic->viewport()->setAutoFillBackground(true);
    // Created without a parent; setWidget reparents it to the scroll area, which then owns it.
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("ScrollPicClient"));
    PaintBoxPic = new PaintBox(client, [this](QPainter *Canvas) { PaintBoxPicPaint(Canvas); });
    PaintBoxPic->setObjectName(QStringLiteral("PaintBoxPic"));
    // Zero-sized until a picture is zoomed, so a new window shows only the background.
    PaintBoxPic->resize(0, 0);
    ScrollPic->setWidget(client);

    Splitter1 = new QSplitter(Qt::Horizontal, PnBack);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->addWidget(Files);
    Splitter1->addWidget(ScrollPic);
    // Neither side can be dragged shut.
    Splitter1->setCollapsible(0, false);
    Splitter1->setCollapsible(1, false);
    // Width the window gains or loses goes to the picture side; the list keeps its width.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // 178 pixels for the list, 5 for the handle and the rest of the starting 841-pixel width for
    // the picture.
    Splitter1->setSizes({178, 841 - 178 - 5});
    auto *back = new QHBoxLayout(PnBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->addWidget(Splitter1);

    // The bar at the bottom: the folder as its caption, the size text at
    // its right edge.
    PnPicOptions = new TPanel(this);
    PnPicOptions->setObjectName(QStringLiteral("PnPicOptions"));
    PnPicOptions->setFixedHeight(22);
    PnPicOptions->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PnPicOptions->SetBevel(TPanel::bvLowered);
    lbPixelInfo = new QLabel(QStringLiteral("Pixel"), PnPicOptions);
    lbPixelInfo->setObjectName(QStringLiteral("lbPixelInfo"));
    auto *bottom = new QHBoxLayout(PnPicOptions);
    bottom->setContentsMargins(4, 0, 6, 0);
    // The stretch pushes lbPixelInfo to the right edge and leaves the left for the caption.
    bottom->addStretch(1);
    bottom->addWidget(lbPixelInfo);

    PopFiles = new QMenu(this);
    PopFiles->setObjectName(QStringLiteral("PopFiles"));
    mnu_openFile = NewItem(PopFiles, "mnu_openFile", QStringLiteral("Öffnen"));
    mnu_OpenWith = NewItem(PopFiles, "mnu_OpenWith", QStringLiteral("Öffnen mit..."));
    PopFiles->addSeparator();
    mnu_FileCopy = NewItem(PopFiles, "mnu_FileCopy", QStringLiteral("Kopieren"));
    mnu_FileCopy->setVisible(false);
    mnu_Rename = NewItem(PopFiles, "mnu_Rename", QStringLiteral("Umbenennen..."));
    PopFiles->addSeparator();
    pop_NewLink = NewItem(PopFiles, "pop_NewLink", QStringLiteral("Neue Verknüpfung"));
    Verknpfunglsen1 = NewItem(PopFiles, "Verknpfunglsen1", QStringLiteral("Verknüpfung lösen"));
    PopFiles->addSeparator();
    mnu_Delete = NewItem(PopFiles, "mnu_Delete", QStringLiteral("Löschen"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(PnTools);
    // Stretch 1: the middle takes all the height the bars above and below leave.
    layout->addWidget(PnBack, 1);
    layout->addWidget(PnPicOptions);
}

void TFrame_Scanner::BindHandlers()
{
    Bind(bnToolOK, &QToolButton::clicked, this, &TFrame_Scanner::bnToolOKClick);
    Bind(bnToolESC, &QToolButton::clicked, this, &TFrame_Scanner::bnToolESCClick);
    Bind(ToolButton1, &QToolButton::clicked, this, &TFrame_Scanner::ToolButton1Click);
    Bind(sbNewScanFile, &QToolButton::clicked, this, &TFrame_Scanner::sbNewScanFileClick);
    Bind(bnQuelle, &QToolButton::clicked, this, &TFrame_Scanner::bnQuelleClick);
    // The tool button and the popup item add a link the same way.
    Bind(bnAdd, &QToolButton::clicked, this, &TFrame_Scanner::pop_NewLinkClick);
    Bind(s100, &QToolButton::clicked, this, &TFrame_Scanner::s100Click);
    Bind(sbreit, &QToolButton::clicked, this, &TFrame_Scanner::sbreitClick);
    Bind(sganz, &QToolButton::clicked, this, &TFrame_Scanner::sganzClick);
    // activated comes from the user's choice, not from setCurrentIndex in code.
    Bind(cbZoom, &QComboBox::activated, this, &TFrame_Scanner::cbZoomClick);
    // A typed percentage counts with Enter. The box itself activates a typed
    // item's text; any other text zooms here.
    connect(cbZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // findText with MatchFixedString ignores case; a text equal to an item is left to
        // activated, so Enter zooms once, not twice.
        if (cbZoom->findText(cbZoom->currentText(), Qt::MatchFixedString) < 0)
            Guarded([this] { cbZoomClick(); });
    });

    // A click or a key that moves the current item shows it; a click on
    // the item that is current already shows it again (a file that was
    // missing may be there now). The press tells the two apart.
    Bind(Files, &QListWidget::currentRowChanged, this, &TFrame_Scanner::FilesClick);
    // The filter notes the current row at each press, before the press can move it.
    Files->viewport()->installEventFilter(this);
    connect(Files, &QListWidget::clicked, this, [this](const QModelIndex &Index) {
        // Re-shows only a click on the row that was current at the press and still is. With row 2
        // current, a click on row 2 loads it again; a click on row 4 is skipped here because
        // currentRowChanged already ran FilesClick for it.
        if (Index.row() == m_rowAtPress && Index.row() == Files->currentRow())
            Guarded([this] { FilesClick(); });
    });
    Bind(Files, &QListWidget::itemDoubleClicked, this, &TFrame_Scanner::mnu_openFileClick);
    connect(Files, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        // The request's position is in viewport coordinates, so it is mapped from the viewport,
        // not from the list.
        Guarded([&] { PopFiles->popup(Files->viewport()->mapToGlobal(Pos)); });
    });
    Bind(mnu_openFile, &QAction::triggered, this, &TFrame_Scanner::mnu_openFileClick);
    Bind(mnu_OpenWith, &QAction::triggered, this, &TFrame_Scanner::mnu_OpenWithClick);
    Bind(mnu_FileCopy, &QAction::triggered, this, &TFrame_Scanner::mnu_FileCopyClick);
    Bind(mnu_Rename, &QAction::triggered, this, &TFrame_Scanner::mnu_RenameClick);
    Bind(pop_NewLink, &QAction::triggered, this, &TFrame_Scanner::pop_NewLinkClick);
    Bind(Verknpfunglsen1, &QAction::triggered, this, &TFrame_Scanner::Verknpfunglsen1Click);
    Bind(mnu_Delete, &QAction::triggered, this, &TFrame_Scanner::mnu_DeleteClick);

    // The picture area changes its size with the window and with the
    // splitter; either way the picture is fitted again.
    new TResizeWatcher(ScrollPic, [this] { PnBackResize(); });
}

QStringList TFrame_Scanner::Paths() const
{
    // The paths in list order, as the item texts hold them.
    QStringList paths;
    for (int i = 0; i < Files->count(); ++i)
        paths << Files->item(i)->text();
    return paths;
}

void TFrame_Scanner::SetPaths(const QStringList &Paths)
{
    // Blocked so filling the list loads no picture; FormShow makes the first item current when the
    // window is shown.
    const QSignalBlocker blocker(Files);
    Files->clear();
    Files->addItems(Paths);
}

// ---------------------------------------------------------------------------
// Life of the window

void TFrame_Scanner::FormCreate()
{
    ApplyFormFont(this, false, QString());
    ScanBitmap = QImage();
    // True when a stored placement was found; showEvent then does not centre the window.
    m_placed = LoadWindowPos(this, AppConfigFile, QStringLiteral("Scann"), true);
    // The scan and source tools and their bevels are hidden, so PnTools starts with bnAdd.
    for (QWidget *scanning : {static_cast<QWidget *>(sbNewScanFile), static_cast<QWidget *>(Bevel1),
                              static_cast<QWidget *>(bnQuelle), static_cast<QWidget *>(Bevel2)})
        scanning->hide();
    mnu_OpenWith->setVisible(false);
}

void TFrame_Scanner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as the window system restoring the window, neither places it nor
    // reloads the picture; only a show started by the program does.
    if (event->spontaneous())
        return;
    // Without a stored placement: centred on the main window, whoever
    // opened it.
    if (!m_placed && frm_Main && frm_Main->isVisible() && !isMaximized()) {
        QRect bounds = frameGeometry();
        bounds.moveCenter(frm_Main->frameGeometry().center());
        move(bounds.topLeft());
    }
    // Set after the first show, so later shows keep the position the user left.
    m_placed = true;
    Guarded([this] { FormShow(); });
}

void TFrame_Scanner::FormShow()
{
    // The first item becomes current with signals blocked and is then shown by a single direct
    // FilesClick. An empty list clears both bitmaps so nothing of an earlier picture is drawn.
    if (Files->count() > 0) {
        {
            const QSignalBlocker blocker(Files);
            Files->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        }
        FilesClick();
    } else {
        EmptyBitmap(&SourceBitmap);
        EmptyBitmap(&ZoomBitmap);
        PaintBoxPic->update();
    }
}

void TFrame_Scanner::FormDestroy()
{
    ScanBitmap = QImage();
    // Saved under the same key LoadWindowPos read in FormCreate.
    SaveWindowPos(this, AppConfigFile, QStringLiteral("Scann"));
}

// ---------------------------------------------------------------------------
// The list

void TFrame_Scanner::FilesClick()
{
    // Cleared first: with no current row the caption stays empty while the last picture remains.
    PnPicOptions->SetCaption(QString());
    const int row = Files->currentRow();
    if (row < 0)
        return;
    const QString path = Files->item(row)->text();
    LoadPicture(path);
    // Zooms the new picture by the zoom in the box, then shows its folder.
    cbZoomClick();
    PnPicOptions->SetCaption(PictureFolderCaption(path));
}

void TFrame_Scanner::FilesDrawItem(QPainter *Canvas, int Index, const QRect &Rect, bool Selected)
{
    const QPalette &palette = Files->palette();
    // The background is filled for any index, so a row past the list's end is still painted blank.
    Canvas->fillRect(Rect, Selected ? palette.highlight() : palette.base());
    if (Index < 0 || Index >= Files->count())
        return;
    Canvas->setPen(palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    const QString path = Files->item(Index)->text();
    // The name after the last '/'; a path without one (lastIndexOf -1) is shown whole.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Shortened to 20 pixels less than the row's width; the text begins 22 pixels in, and its
    // width is held at 0 or more for narrow rows.
    const QString shown = Ellipsize(Rect.width() - 20, QFontMetrics(Canvas->font()), name);
    const QRect text(Rect.left() + 22, Rect.top() + 2, qMax(0, Rect.width() - 22), Rect.height() - 2);
    Canvas->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void TFrame_Scanner::pop_NewLinkClick()
{
    const QString path = Dialogs().OpenFileName(QString(), QString(), OD1Filter);
    // An empty name means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The link goes into a row of the data file, which such a name would
    // break or change.
    if (!CanStoreAttachmentPath(path)) {
        Dialogs().ShowMessage(QStringLiteral("Die Datei „%1“ kann nicht verknüpft werden: Ihr Name enthält "
                                             "Zeichen, die die Datendatei nicht speichern kann.")
                                  .arg(path));
        return;
    }
    {
        // Blocked so the new current item loads once, through the FilesClick after the block.
        const QSignalBlocker blocker(Files);
        Files->clearSelection();
        Files->addItem(path);
        // The new link becomes the only selected item and the current one.
        Files->setCurrentRow(Files->count() - 1, QItemSelectionModel::ClearAndSelect);
    }
    FilesClick();
}

void TFrame_Scanner::Verknpfunglsen1Click()
{
    const int row = Files->currentRow();
    if (Files->count() == 0 || row < 0)
        return;
    if (Dialogs().MessageBox(QStringLiteral("Verknüpfung wirklich entfernen?"), QStringLiteral("Verknüpfung lösen"),
                             TMsgButtons::YesNo, TMsgIcon::Question)
        != mrYes)
        return;
    // Only the link goes; the picture shown stays until another is chosen,
    // and no other item becomes current in its place.
    const QSignalBlocker blocker(Files);
    // takeItem hands the item over and delete frees it.
    delete Files->takeItem(row);
    // With -1 and Clear nothing is current or selected; the block keeps FilesClick from emptying
    // the caption.
    Files->setCurrentRow(-1, QItemSelectionModel::Clear);
}

bool TFrame_Scanner::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on the list's viewport are noted; the event is passed on either way, so the
    // list still handles the press.
    if (watched == Files->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = Files->currentRow();
    return QDialog::eventFilter(watched, event);
}

void TFrame_Scanner::mnu_openFileClick()
{
    if (Files->count() == 0)
        return;
    // Without a current row, the first link is opened.
    const int row = Files->currentRow() >= 0 ? Files->currentRow() : 0;
    QString target = Files->item(row)->text();
    // The opener would start and fail on its own, or not start at all.
    if (!QFileInfo::exists(target)) {
        Dialogs().ShowMessage(QStringLiteral("Die Datei „%1“ fehlt. Sie wurde vielleicht verschoben, umbenannt "
                                             "oder gelöscht.")
                                  .arg(target));
        return;
    }
    // A relative name that begins with '-' would reach the opener as one of
    // its options; with "./" in front it names the same file.
    if (target.startsWith(QLatin1Char('-')))
        target.prepend(QStringLiteral("./"));
    OpenDocument(target, QString(), QString());
}

void TFrame_Scanner::mnu_RenameClick()
{
}

void TFrame_Scanner::mnu_DeleteClick()
{
}

void TFrame_Scanner::ToolButton1Click()
{
}

void TFrame_Scanner::mnu_OpenWithClick()
{
}

void TFrame_Scanner::mnu_FileCopyClick()
{
}

// ---------------------------------------------------------------------------
// The picture

void TFrame_Scanner::LoadPicture(const QString &Path)
{
    // Emptied first, so a failed read leaves nothing of the previous picture.
    EmptyBitmap(&SourceBitmap);
    // A problem found before reading skips ReadPicture; ReadPicture can report its own fault
    // through the same variable.
    TPictureFault fault = PictureFileFault(Path);
    if (fault == TPictureFault::None)
        SourceBitmap = ReadPicture(Path, &fault);
    // A receipt that shows no picture says why where its size would stand,
    // so that the text of the one before does not stay under an empty view.
    if (fault != TPictureFault::None) {
        // On a fault the zoomed copy is dropped too and the view repaints blank.
        EmptyBitmap(&ZoomBitmap);
        PaintBoxPic->update();
        lbPixelInfo->setText(PictureFaultText(fault, PictureExtension(Path)));
        return;
    }
    // The size text: extension, bits per pixel from BmpBitsPerPixel, width and height.
    lbPixelInfo->setText(PictureSizeText(PictureExtension(Path), BmpBitsPerPixel(Path), SourceBitmap.width(),
                                         SourceBitmap.height()));
}

void TFrame_Scanner::cbZoomClick()
{
    PaintBoxPic->update();
    // If painting was suppressed, the scroll position returns to the top left before painting
    // resumes; SuppressPaint is then cleared for good.
    if (SuppressPaint) {
        ScrollPic->horizontalScrollBar()->setValue(0);
        ScrollPic->verticalScrollBar()->setValue(0);
    }
    SuppressPaint = false;
    // Then come the stretch, the box's position and a second repaint with the new ZoomBitmap.
    ZoomPicture(SourceBitmap);
    PlacePaintBox();
    PaintBoxPic->update();
}

void TFrame_Scanner::ZoomPicture(const QImage &Bitmap)
{
    // Nothing changes while the window is hidden or there is no picture; ZoomBitmap and the box
    // keep their last state. FormShow runs this again once the window is visible.
    if (!isVisible() || Bitmap.isNull())
        return;
    // The box text, the picture's size and the scroll area's size decide the paint box's size and
    // whether scroll bars may appear.
    const TZoomLayout layout = ZoomLayout(cbZoom->currentText(), Bitmap.size(), ScrollPic->size());
    const Qt::ScrollBarPolicy policy = layout.ScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    ScrollPic->setHorizontalScrollBarPolicy(policy);
    ScrollPic->setVerticalScrollBarPolicy(policy);
    PaintBoxPic->resize(layout.PaintBox);
    // Where the stretched picture sits inside the paint box.
    ZoomRect = CenteredRect(PaintBoxPic->size(), layout.PaintBox);
    // ZoomRect starts at 0, 0 (the paint box has the picture's size), so
    // ZoomBitmap is ZoomRect's size. A picture too large to make stays
    // empty, as after any failed stretch.
    ZoomBitmap = StretchBitmap(Bitmap, ZoomRect.size());
}

void TFrame_Scanner::PlacePaintBox()
{
    // The left edge comes from the box's and the area's widths; the top is always PaintBoxTop.
    PaintBoxPic->move(PaintBoxLeft(PaintBoxPic->width(), ScrollPic->width()), PaintBoxTop);
    const QRect extent = PaintBoxPic->geometry();
    // The client reaches the box's right and bottom edges, each capped at MaxPaintBoxSize, so the
    // scroll range ends there.
    ScrollPic->widget()->resize(qMin(MaxPaintBoxSize, extent.x() + extent.width()),
                                qMin(MaxPaintBoxSize, extent.y() + extent.height()));
}

void TFrame_Scanner::PaintBoxPicPaint(QPainter *Canvas)
{
    // While SuppressPaint is set the box paints nothing, not even the background.
    if (SuppressPaint)
        return;
    // The whole box gets the background colour first, so any part the picture does not cover
    // matches the scroll area.
    Canvas->fillRect(PaintBoxPic->rect(), PictureBackground);
    if (!ZoomBitmap.isNull())
        Canvas->drawImage(ZoomRect, ZoomBitmap);
}

void TFrame_Scanner::SetZoomItem(const QString &Text)
{
    // findText matches exactly; setCurrentIndex emits no activated, so the zoom is run directly.
    cbZoom->setCurrentIndex(cbZoom->findText(Text));
    cbZoomClick();
}

void TFrame_Scanner::s100Click()
{
    SetZoomItem(Zoom100);
}

void TFrame_Scanner::sbreitClick()
{
    SetZoomItem(ZoomFensterbreite);
}

void TFrame_Scanner::sganzClick()
{
    SetZoomItem(ZoomGanzeSeite);
}

void TFrame_Scanner::PnBackResize()
{
    // A new size of the picture area can change a size-dependent zoom, so the picture is fitted
    // again.
    cbZoomClick();
}

// ---------------------------------------------------------------------------
// Closing

void TFrame_Scanner::bnToolOKClick()
{
    // mrOK becomes the dialog's result for the opener to read.
    done(mrOK);
}

void TFrame_Scanner::bnToolESCClick()
{
    done(mrCancel);
}

// Esc and the close button also end with mrCancel rather than QDialog's Rejected, so the opener
// sees one cancel code.
void TFrame_Scanner::reject()
{
    done(mrCancel);
}

// ---------------------------------------------------------------------------
// Scanning (hidden)

void TFrame_Scanner::sbNewScanFileClick()
{
}

void TFrame_Scanner::bnQuelleClick()
{
    // Passes the window's native id along; the result code becomes a message, and an empty message
    // means nothing is shown.
    const int result = CallTwain(TwainSelectImageSource, QString(), quintptr(winId()));
    const QString message = TwainResultMessage(result);
    if (!message.isEmpty())
        Dialogs().ShowMessage(message);
}

void TFrame_Scanner::SaveImage()
{
    // Writes ScanBitmap to ScanFileName through SaveScanImage.
    SaveScanImage(ScanBitmap, ScanFileName);
}
