/*
 * Builds the viewer for the form pages: a tool bar with one close button, a grey line under it,
 * the file list on the left and the fitted picture on the right. The constructor creates the
 * controls and places the window through FormCreate, and only then binds the close button and the
 * list's row change. Each row change runs flbClick, which loads the selected file into m_picture
 * and tells Image1 to redraw; Image1 draws from m_picture through the address it was given at
 * creation. A show that the application causes selects the first row, and the destructor saves the
 * placement under "Formular".
 */
#include "reports/Tf_formular.h"

#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "app/WindowPos.h"
#include "data/Errors.h"
#include "reports/TFileListBox.h"
#include "reports/TStretchImage.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The "Abbrechen" image of the main window's list il1.
constexpr int CloseImage = 1;

} // namespace

Tf_formular::Tf_formular(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_formular"));
    setWindowTitle(QStringLiteral("Formular-Ansichten..."));
    // Adds minimise and maximise buttons to the dialog's title bar, since the window may open
    // maximised.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // This size applies when no placement is saved; FormCreate then centres a rectangle of this
    // size before maximising.
    resize(799, 553);
    CreateControls();
    // FormCreate needs the controls to exist, so it runs after CreateControls.
    Guarded([this] { FormCreate(); });
    Bind(ToolButton1, &QToolButton::clicked, this, &Tf_formular::ToolButton1Click);
    // Each change of the current row shows that row's page; flbClick reads the row again itself.
    Bind(flb, &TFileListBox::currentRowChanged, this, &Tf_formular::flbClick);
}

Tf_formular::~Tf_formular()
{
    // The placement is saved while the window still has its geometry.
    Guarded([this] { FormDestroy(); });
}

void Tf_formular::CreateControls()
{
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("Schließen"));
    ToolButton1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolButton1->setIconSize(QSize(24, 24));
    ToolButton1->setAutoRaise(true);
    // A tool button takes no focus; the keys go to the page list.
    ToolButton1->setFocusPolicy(Qt::NoFocus);
    // Without the main window the button shows only its text; the icon comes from the main
    // window's image list.
    if (frm_Main)
        ToolButton1->setIcon(frm_Main->il1.Icon(CloseImage));
    ToolBar1->addWidget(ToolButton1);
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(ToolBar1);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // A grey bar two pixels high: auto-fill paints the palette's Window colour, and NoFrame keeps
    // QFrame from drawing a border.
    Shape1->setFixedHeight(2);
    Shape1->setFrameShape(QFrame::NoFrame);
    Shape1->setAutoFillBackground(true);
    QPalette line = Shape1->palette();
    line.setColor(QPalette::Window, QColor(128, 128, 128));
    Shape1->setPalette(line);

    flb = new TFileListBox(this);
    flb->setObjectName(QStringLiteral("flb"));
    flb->setFixedWidth(160);
    // The list shows only *.jpg files until the caller sets another pattern.
    flb->SetMask(QStringLiteral("*.jpg"));

    Image1 = new TStretchImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetCenter(true);
    // Image1 is given the address of m_picture, so every new page goes through SetPicture, which
    // replaces that image and tells Image1 that it changed.
    Image1->SetPicture(&m_picture);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(flb);
    // The list keeps its fixed 160 pixels; the picture takes all the rest of the width.
    body->addWidget(Image1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Shape1);
    layout->addLayout(body, 1);
}

void Tf_formular::FormCreate()
{
    if (LoadWindowPos(this, AppConfigFile, QStringLiteral("Formular"), true))
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), size());
        bounds.moveCenter(screen->availableGeometry().center());
        // The centred normal geometry is set before maximising, so leaving the maximised state
        // returns to a centred window.
        setGeometry(bounds);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Tf_formular::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // only the others select the first page, so restoring keeps the page the user chose.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void Tf_formular::FormShow()
{
    // With an empty list nothing is selected and the picture stays empty.
    if (flb->count() == 0)
        return;
    // Selecting the first entry shows it (flbClick); it may be selected
    // already.
    if (flb->currentRow() == 0)
        flbClick();
    else
        flb->setCurrentRow(0);
}

void Tf_formular::flbClick()
{
    const int row = flb->currentRow();
    // No current row (-1, as after the list is cleared) leaves the picture as it is.
    if (flb->count() == 0 || row < 0)
        return;
    // IncludeTrailingSlash gives the same full path whether or not the folder ends in a slash.
    const QString path = IncludeTrailingSlash(flb->Directory()) + flb->item(row)->text();
    // The page shown always belongs to the entry selected: a page that
    // cannot be read leaves none.
    SetPicture(QImage());
    // QImageReader tells the format from the file; a null image means reading failed, errorString
    // gives the reason for the FileError, and the picture emptied above stays shown.
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw FileError::cannotRead(path, reader.errorString());
    SetPicture(picture);
}

void Tf_formular::SetPicture(const QImage &Picture)
{
    m_picture = Picture;
    // Changed makes Image1 redraw and refit from the new m_picture.
    Image1->Changed();
}

void Tf_formular::ToolButton1Click()
{
    // Closes the modal dialog as the close box does; the placement is saved later, in the
    // destructor.
    close();
}

void Tf_formular::FormDestroy()
{
    SaveWindowPos(this, AppConfigFile, QStringLiteral("Formular"));
}
