/*
 * Provides a modal text prompt with an editable combo box, and the three free functions that show
 * it. Each function builds a dialog on the stack with the main window as owner and lets Prepare
 * set the title, prompt, starting text and folder button. It then adds its own help topic or extra
 * text and hands the dialog to Run, which returns the entry only when the dialog ended with mrOK.
 * Visibility is settled late: FormShow sets the help button from HelpTopic at show time, and
 * Prepare narrows the dialog when it hides the folder button. An event filter catches Enter in the
 * entry and presses on the label.
 */
#include "app/TqvInput.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/UtilsHelp.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fixed size before any narrowing. HideDirButton takes 35 pixels off the width, giving 468 x
// 240.
constexpr int DialogWidth = 503;
constexpr int DialogHeight = 240;

// The header's picture: a pencil over a line of text.
QPixmap EditPicture()
{
    // Drawn onto a transparent 24 x 24 pixmap: first the grey baseline near the bottom, then the
    // pencil. The pencil's coordinates are centred at (12, 11) and turned 45 degrees
    // counter-clockwise, so its tip points down-left toward the line.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(QPen(QColor(120, 120, 120), 1.5));
    canvas.drawLine(QPointF(2, 21.5), QPointF(22, 21.5));

    canvas.translate(12, 11);
    canvas.rotate(-45);
    canvas.setPen(QPen(QColor(70, 70, 70), 1));
    canvas.setBrush(QColor(245, 190, 40));
    // The body runs from x -7 to 5 and the reddish end from 5 to 8; the pale tip triangle reaches
    // from -7 out to -11. All parts are 5 pixels thick.
    canvas.drawRect(QRectF(-7, -2.5, 12, 5));
    canvas.setBrush(QColor(230, 120, 120));
    canvas.drawRect(QRectF(5, -2.5, 3, 5));
    QPainterPath tip;
    tip.moveTo(-7, -2.5);
    tip.lineTo(-11, 0);
    tip.lineTo(-7, 2.5);
    tip.closeSubpath();
    canvas.setBrush(QColor(240, 220, 180));
    canvas.drawPath(tip);
    return picture;
}

// Creates a push button with a caption and an object name; callers set default or visibility
// themselves.
QPushButton *NewButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    return button;
}

// The dialog as all three entry functions prepare it.
void Prepare(TqvInput &Dialog, const QString &Caption, const QString &Prompt, const QString &Value,
             bool ShowDir)
{
    Dialog.setWindowTitle(Caption);
    Dialog.lbPrompt->setText(Prompt);
    // setEditText puts Value into the entry without adding it to the history list.
    Dialog.edInput->setEditText(Value);
    // Only the hide path changes the size; a shown folder button keeps the full 503-pixel width.
    if (ShowDir)
        Dialog.bnDir->show();
    else
        Dialog.HideDirButton();
}

bool Run(TqvInput &Dialog, QString &Value)
{
    // Any other result, such as Abbrechen, Escape or the close box, returns false before Value is
    // touched.
    if (Dialogs().ShowModal(&Dialog) != mrOK)
        return false;
    // currentText is the combo box's edited text, which need not be a history entry.
    Value = Dialog.edInput->currentText();
    return true;
}

} // namespace

TqvInput::TqvInput(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("qvInput"));
    setWindowTitle(QStringLiteral("Bearbeiten..."));
    // CustomizeWindowHint with only the title, system menu and close hints leaves out the minimize
    // and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Arial is set first; ApplyFormFont in FormCreate runs later and may replace it.
    setFont(QFont(QStringLiteral("Arial")));
    setFixedSize(DialogWidth, DialogHeight);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetColor(QColor(255, 255, 255));
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(EditPicture());
    Image1->setFixedSize(24, 24);
    lbPrompt = new QLabel(Panel1);
    lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
    lbPrompt->setWordWrap(true);
    lbPrompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(12, 10, 12, 10);
    header->setSpacing(12);
    header->addWidget(Image1, 0, Qt::AlignTop);
    header->addWidget(lbPrompt, 1);
    Bevel1 = new TPanel(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFixedHeight(1);
    Bevel1->SetColor(QColor(160, 160, 160));

    lbInput = new QLabel(QStringLiteral("Eingabe:"), this);
    lbInput->setObjectName(QStringLiteral("lbInput"));
    // The hand cursor marks the label as clickable: a press on it opens PopupMenu1 through the
    // event filter.
    lbInput->setCursor(Qt::PointingHandCursor);
    edInput = new QComboBox(this);
    edInput->setObjectName(QStringLiteral("edInput"));
    edInput->setEditable(true);
    // The history is what the caller puts in; typing adds nothing to it.
    edInput->setInsertPolicy(QComboBox::NoInsert);
    lbInput->setBuddy(edInput);
    bnDir = new QToolButton(this);
    bnDir->setObjectName(QStringLiteral("bnDir"));
    bnDir->setText(QStringLiteral("..."));
    // The fixed 25-pixel width is what HideDirButton subtracts; the button stays hidden until
    // Prepare shows it.
    bnDir->setFixedSize(25, 23);
    bnDir->hide();
    lbMoreInfo = new QLabel(this);
    lbMoreInfo->setObjectName(QStringLiteral("lbMoreInfo"));
    lbMoreInfo->setWordWrap(true);
    lbMoreInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    bnOK = NewButton(this, "bnOK", QStringLiteral("&Ok"));
    bnOK->setDefault(true);
    bnESC = NewButton(this, "bnESC", QStringLiteral("Abbrechen"));
    bnHelp = NewButton(this, "bnHelp", QStringLiteral("&Hilfe"));
    // Hidden until FormShow finds a help topic.
    bnHelp->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AlleListeneintrgelschen1 = PopupMenu1->addAction(QStringLiteral("Alle Listeneinträge löschen"));
    AlleListeneintrgelschen1->setObjectName(QStringLiteral("AlleListeneintrgelschen1"));
    AktuellenListeneintraglschen1 = PopupMenu1->addAction(QStringLiteral("Aktuellen Listeneintrag löschen"));
    AktuellenListeneintraglschen1->setObjectName(QStringLiteral("AktuellenListeneintraglschen1"));

    auto *entry = new QGridLayout;
    entry->setContentsMargins(12, 0, 12, 0);
    entry->setHorizontalSpacing(6);
    entry->setVerticalSpacing(4);
    entry->addWidget(lbInput, 0, 0, 1, 2);
    entry->addWidget(edInput, 1, 0);
    entry->addWidget(bnDir, 1, 1);
    entry->addWidget(lbMoreInfo, 2, 0, 1, 2);
    // Row 2 (lbMoreInfo) takes the spare height and column 0 (edInput) the spare width, so bnDir
    // keeps its fixed size.
    entry->setRowStretch(2, 1);
    entry->setColumnStretch(0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 10);
    // bnHelp sits at the left; the stretch pushes Ok and Abbrechen to the right.
    buttons->addWidget(bnHelp);
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(Panel1);
    layout->addWidget(Bevel1);
    layout->addLayout(entry, 1);
    layout->addLayout(buttons);

    // Ok and Abbrechen end the dialog directly with mrOK and mrCancel; Run compares the result
    // against mrOK.
    connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(bnESC, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Bind(bnHelp, &QPushButton::clicked, this, &TqvInput::bnHelpClick);
    Bind(bnDir, &QToolButton::clicked, this, &TqvInput::bnDirClick);
    Bind(AlleListeneintrgelschen1, &QAction::triggered, this, &TqvInput::AlleListeneintrgelschen1Click);
    Bind(AktuellenListeneintraglschen1, &QAction::triggered, this,
         &TqvInput::AktuellenListeneintraglschen1Click);
    // The filter sees presses on the label and keys in the entry before those widgets do;
    // eventFilter handles both.
    lbInput->installEventFilter(this);
    edInput->installEventFilter(this);

    // FormCreate runs once every control exists.
    Guarded([this] { FormCreate(); });
}

void TqvInput::HideDirButton()
{
    bnDir->hide();
    // Example: 503 - 25 - 10 = 468 wide, height unchanged. A second call would narrow the dialog
    // again; Prepare calls it once per dialog.
    setFixedSize(width() - bnDir->width() - 10, height());
}

void TqvInput::FormCreate()
{
    ApplyFormFont(this, false, QString());
}

void TqvInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base class on every show, so a HelpTopic set after construction but before
    // Run is still seen.
    Guarded([this] { FormShow(); });
}

void TqvInput::FormShow()
{
    bnHelp->setVisible(!HelpTopic.isEmpty());
}

bool TqvInput::event(QEvent *Event)
{
    // The base class handles the event first and its result is returned unchanged; FormActivate
    // only runs in addition.
    const bool result = QDialog::event(Event);
    // Every activation checks, not only the first. Example: a dialog at y 30 moves to 130 and
    // stays there; one at y -80 moves to 20, then to 120 on its next activation.
    if (Event->type() == QEvent::WindowActivate)
        Guarded([this] { FormActivate(); });
    return result;
}

void TqvInput::FormActivate()
{
    // Clear of a panel or menu bar at the top of the screen.
    if (y() <= 50)
        move(x(), y() + 100);
}

void TqvInput::bnHelpClick()
{
    ShowHelp(HelpTopic);
}

void TqvInput::bnDirClick()
{
    // A plain case-sensitive substring test on the prompt text. The "//" stays in sdirInitialDir
    // for later clicks on this dialog.
    if (lbPrompt->text().contains(QLatin1String("Netz")))
        sdirInitialDir = QStringLiteral("//");
    // An empty result leaves the entry as it was. A chosen folder replaces only the entry's text,
    // not the history.
    const QString folder = Dialogs().FolderName(QString(), sdirInitialDir);
    if (!folder.isEmpty())
        edInput->setEditText(folder);
}

bool TqvInput::eventFilter(QObject *Watched, QEvent *Event)
{
    // Any mouse button opens the menu, and the press still passes on to the label, since the base
    // filter is called afterwards.
    if (Watched == lbInput && Event->type() == QEvent::MouseButtonPress)
        Guarded([this] { lbInputMouseDown(); });
    // An editable combo box keeps Enter to itself; here it confirms the
    // entry, as the default button answers Enter everywhere else.
    if (Watched == edInput && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        // Return and keypad Enter alike; other keys pass on to the combo box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bnOK->click();
            // Returning true consumes the key, so the combo box does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TqvInput::lbInputMouseDown()
{
    // The menu opens at the label's lower left corner, one pixel below it, in screen coordinates.
    PopupMenu1->popup(lbInput->mapToGlobal(QPoint(0, lbInput->height() + 1)));
}

void TqvInput::AlleListeneintrgelschen1Click()
{
    // An empty list has nothing to delete.
    if (edInput->count() == 0)
        return;
    // The entry itself stays as typed.
    const QString text = edInput->currentText();
    // clear also empties the edit text, which is why the text is saved and put back.
    edInput->clear();
    edInput->setEditText(text);
}

void TqvInput::AktuellenListeneintraglschen1Click()
{
    // Needs a current list entry. Text typed without choosing an entry gives index -1, and nothing
    // is removed.
    if (edInput->count() == 0 || edInput->currentIndex() < 0)
        return;
    const QString text = edInput->currentText();
    edInput->removeItem(edInput->currentIndex());
    // Example: with A, B, C in the list and B current, B is removed. setCurrentIndex(-1) keeps a
    // neighbour's text from showing, and setEditText puts "B" back, so the entry keeps B while the
    // list holds A and C.
    edInput->setCurrentIndex(-1);
    edInput->setEditText(text);
}

void TqvInput::reject()
{
    done(mrCancel);
}

bool InputDialog(const QString &Caption, const QString &Prompt, QString &Value, bool ShowDir)
{
    // The dialog lives on the stack and is destroyed when the function returns; frm_Main is its
    // parent.
    TqvInput dialog(frm_Main);
    Prepare(dialog, Caption, Prompt, Value, ShowDir);
    return Run(dialog, Value);
}

bool InputDialogHelp(const QString &Caption, const QString &Prompt, QString &Value, bool ShowDir,
                     const QString &HelpTopic)
{
    TqvInput dialog(frm_Main);
    Prepare(dialog, Caption, Prompt, Value, ShowDir);
    // Set after Prepare and before Run; FormShow reads it when the dialog is shown.
    dialog.HelpTopic = HelpTopic;
    return Run(dialog, Value);
}

bool InputDialogInfo(const QString &Caption, const QString &Prompt, const QString &MoreInfo, bool ShowDir,
                     QString &Value)
{
    TqvInput dialog(frm_Main);
    Prepare(dialog, Caption, Prompt, Value, ShowDir);
    // Only this function fills lbMoreInfo; elsewhere the label stays empty but keeps its grid row.
    dialog.lbMoreInfo->setText(MoreInfo);
    return Run(dialog, Value);
}
