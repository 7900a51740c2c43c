/*
 * Builds the fixed-size dialog for choosing a date range: a dark blue note at the top, the two
 * free-text date fields side by side under their captions, and Help, OK and Cancel at the bottom,
 * centred on the primary screen. The change handlers are bound before FormCreate puts today into
 * both fields, so any change signal from those calls already reaches them. MaskEdit1Change moves
 * the end forward while EndDateChosen is false, and any change of the end field sets that flag.
 * OKBtnClick closes with mrOK only when both texts are dates and the start is not after the end;
 * Cancel closes with mrCancel without checks.
 */
#include "reports/Tf_Zeitbereich.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Utils.h"
#include "reports/TDateTextEdit.h"

#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The result is exactly IsValidDate's, so OKBtnClick accepts whatever that function accepts.
bool IsValidDatum(const QString &Text)
{
    return IsValidDate(Text);
}

Tf_Zeitbereich::Tf_Zeitbereich(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Zeitbereich"));
    setWindowTitle(QStringLiteral("Zeitbereich auswählen..."));
    setFont(QFont(QStringLiteral("Arial")));
    // The size is fixed, so the user cannot resize the dialog, and the layouts below only share
    // out 498 by 342 pixels.
    setFixedSize(498, 342);

    Label1 = new QLabel(QStringLiteral("Anfangsdatum"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MaskEdit1 = new TDateTextEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    Label1->setBuddy(MaskEdit1);
    Label2 = new QLabel(QStringLiteral("Enddatum"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MaskEdit2 = new TDateTextEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    Label2->setBuddy(MaskEdit2);

    Label3 = new QLabel(QStringLiteral("Bitte wählen Sie einen Zeitraum aus der Auswahl oder geben Sie direkt "
                                       "Anfangs- und Enddatum ein (Format: tt.mm.jjjj). Beispiel: 22.02.1997 "
                                       "und 01.06.1997. "),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    // The dark blue is set through the palette, so the label keeps the dialog's font and only its
    // text colour changes.
    QPalette notePalette = Label3->palette();
    notePalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label3->setPalette(notePalette);

    OKBtn = new QPushButton(QStringLiteral("&Ok"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK runs OKBtnClick when Enter is pressed in a date field; Help is
    // kept from becoming the default while it has focus.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Hilfe"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);

    // Row 0 holds the two captions and row 1 the fields under them: the start on the left, the end
    // on the right.
    auto *dates = new QGridLayout;
    dates->setHorizontalSpacing(24);
    dates->setVerticalSpacing(4);
    dates->addWidget(Label1, 0, 0);
    dates->addWidget(MaskEdit1, 1, 0);
    dates->addWidget(Label2, 0, 1);
    dates->addWidget(MaskEdit2, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    // The stretch keeps Help at the left edge and pushes OK and Cancel to the right.
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addWidget(Label3);
    layout->addLayout(dates);
    // The free height goes between the date fields and the buttons, so the buttons stay at the
    // bottom.
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Centred on the screen, not on the owner.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // A rectangle of the dialog's size is centred on the screen's available area, and its top
        // left corner becomes the position; with no primary screen the window system places the
        // dialog.
        QRect bounds(QPoint(0, 0), size());
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }

    Bind(MaskEdit1, &TDateTextEdit::changed, this, &Tf_Zeitbereich::MaskEdit1Change);
    Bind(MaskEdit2, &TDateTextEdit::changed, this, &Tf_Zeitbereich::MaskEdit2Change);
    Bind(OKBtn, &QPushButton::clicked, this, &Tf_Zeitbereich::OKBtnClick);
    // Cancel has no handler of its own: it closes with mrCancel at once and checks no dates.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Bind(HelpBtn, &QPushButton::clicked, this, &Tf_Zeitbereich::HelpBtnClick);

    // FormCreate runs only after every control exists and every handler is bound.
    Guarded([this] { FormCreate(); });
}

void Tf_Zeitbereich::FormCreate()
{
    // The flag is reset before the dates are set, so the end can follow the start until it is
    // changed.
    EndDateChosen = false;
    const QDate today = QDate::currentDate();
    // The start is set first, while the end field is still empty; setting the end afterwards gives
    // it today in any case.
    MaskEdit1->SetDate(today);
    MaskEdit2->SetDate(today);
}

void Tf_Zeitbereich::MaskEdit1Change()
{
    if (EndDateChosen)
        return;
    // While the end date was never set, it follows a start after it; a
    // text that is no date yet (the user still typing) moves nothing, and
    // an empty end date counts as before every start.
    QDate start;
    if (!TryStrToDate(MaskEdit1->Text(), start))
        return;
    QDate end;
    // If setting MaskEdit2 here raises its change signal, MaskEdit2Change marks the end as chosen,
    // and later starts no longer move it.
    if (!TryStrToDate(MaskEdit2->Text(), end) || end < start)
        MaskEdit2->SetDate(start);
}

void Tf_Zeitbereich::MaskEdit2Change()
{
    // Every change of the end field counts as a choice, including one that MaskEdit1Change makes
    // through SetDate; only FormCreate clears the flag again.
    EndDateChosen = true;
}

void Tf_Zeitbereich::OKBtnClick()
{
    // Both texts are checked before either is converted, so Date() below only reads texts that are
    // dates; after the message the dialog stays open.
    if (!IsValidDatum(MaskEdit1->Text()) || !IsValidDatum(MaskEdit2->Text())) {
        Dialogs().ShowMessage(QStringLiteral("Bitte geben Sie gültiges Datum ein!"));
        return;
    }
    // Equal dates pass, so a range of one day is allowed; only a start after the end is refused.
    if (MaskEdit1->Date() > MaskEdit2->Date()) {
        Dialogs().ShowMessage(QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!"));
        return;
    }
    // The caller reads both Date() values after this result.
    done(mrOK);
}

// Clicking Help leaves the dialog as it is.
void Tf_Zeitbereich::HelpBtnClick()
{
}

void Tf_Zeitbereich::MaskEdit2CloseUp()
{
}
