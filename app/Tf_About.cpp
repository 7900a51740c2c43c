/*
 * Builds the about dialog: a drawn program picture, the product name in bold, a build line between
 * two one-pixel black rules, and an OK button, all at a fixed size. The constructor creates and
 * lays out the controls, then runs FormCreate, which applies the form font and fills in the texts.
 * paintEvent lets the dialog paint itself first and then calls FormPaint on top.
 */
#include "app/Tf_About.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "data/Globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The program's picture: a receipt with a euro sign.
QPixmap ProgramPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    canvas.setRenderHint(QPainter::Antialiasing);

    // The slip, its lower edge torn off in teeth.
    QPainterPath slip;
    slip.moveTo(12, 4);
    slip.lineTo(52, 4);
    slip.lineTo(52, 56);
    // x walks down from 52 in steps of 5 while y alternates between 60 and 56. This gives the
    // points (47,60), (42,56), (37,60) and so on to (12,56), so closeSubpath runs straight up the
    // left edge back to (12,4).
    for (int x = 52, up = 1; x > 12; x -= 5, up = 1 - up)
        slip.lineTo(x - 5, up ? 60 : 56);
    slip.closeSubpath();
    canvas.setPen(QPen(QColor(90, 90, 90), 1.5));
    canvas.setBrush(QColor(255, 255, 255));
    canvas.drawPath(slip);

    // Lines of text and the total.
    canvas.setPen(QPen(QColor(160, 160, 160), 2));
    // Four grey lines are drawn, at y 12, 18, 24 and 30.
    for (int y = 12; y <= 30; y += 6)
        canvas.drawLine(18, y, 46, y);
    canvas.setPen(QPen(QColor(60, 60, 60), 2));
    canvas.drawLine(30, 37, 46, 37);

    // The euro sign on a round blue stamp.
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor(40, 90, 170));
    // The circle and the euro text share the same 18-pixel square at (16,38), so AlignCenter puts
    // the sign in the middle of the stamp.
    canvas.drawEllipse(QRectF(16, 38, 18, 18));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    canvas.setFont(font);
    canvas.setPen(QColor(255, 255, 255));
    canvas.drawText(QRectF(16, 38, 18, 18), Qt::AlignCenter, QStringLiteral("\u20AC"));
    return picture;
}

// A background in two colours would be painted here; the box shows none.
void PaintBackground(QPainter &Canvas, const QRect &Rect, const QColor &From, const QColor &To)
{
    Q_UNUSED(Canvas);
    Q_UNUSED(Rect);
    Q_UNUSED(From);
    Q_UNUSED(To);
}

TPanel *NewLine(QWidget *Parent, const char *Name)
{
    auto *line = new TPanel(Parent);
    line->setObjectName(QLatin1String(Name));
    // Fixed at one pixel high and filled black through SetColor, the panel reads as a horizontal
    // rule. Its width comes from the layout it is placed in.
    line->setFixedHeight(1);
    line->SetColor(QColor(0, 0, 0));
    return line;
}

} // namespace

Tf_About::Tf_About(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_About"));
    setWindowTitle(QStringLiteral("Info über..."));
    // A fixed border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ProgramPicture());
    Image1->setFixedSize(64, 64);

    ProductName = new QLabel(this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    // ApplyFormFont keeps a label's style and sets the size 8 + 4.
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    ProductName->setProperty("HelpContext", 4);
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Panel1 = NewLine(this, "Panel1");
    Panel2 = NewLine(this, "Panel2");
    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    // As the default button, bnOK is clicked by Enter, which ends the dialog with mrOK.
    bnOK->setDefault(true);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(ProductName);
    texts->addWidget(Panel1);
    texts->addWidget(Label7);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(Panel2);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // mrOK becomes the dialog's result, which exec returns.
    connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOK); });

    // FormCreate runs last, once every control it sets a font or a text on exists.
    Guarded([this] { FormCreate(); });
}

void Tf_About::FormCreate()
{
    ApplyFormFont(this, false, QString());
    ProductName->setText(QStringLiteral("EÜR - Quittoria 2011"));
    Label7->setText(QStringLiteral("(Build: ") + BuildStamp + QStringLiteral(", Version ") + QStringLiteral("1.0")
                    + QStringLiteral(")"));
}

void Tf_About::paintEvent(QPaintEvent *event)
{
    // The base paint runs first, so anything FormPaint draws lies over the dialog's own
    // background.
    QDialog::paintEvent(event);
    QPainter canvas(this);
    Guarded([&] { FormPaint(canvas); });
}

void Tf_About::FormPaint(QPainter &Canvas)
{
    PaintBackground(Canvas, rect(), QColor(166, 202, 240), QColor(255, 255, 255));
}
