/*
 * Builds and runs the dialog that asks for the period of bookings to print. The constructor
 * creates the labels, two date edits, a sunken note panel and the two buttons, lays them out,
 * centres the window and wires the buttons, then runs FormCreate through Guarded to fill the edits
 * from the globals PrintFrom and PrintTo. bnOKClick writes both edits back to those globals and
 * closes with mrOK; Abbrechen closes with mrCancel and leaves them untouched.
 */
#include "reports/Tf_Drucken.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "data/Globals.h"
#include "reports/TDateTextEdit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Sets the object name passed in, as the constructor does by hand for each other widget.
TDateTextEdit *newDateEdit(QWidget *parent, const char *name)
{
    auto *edit = new TDateTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

Tf_Drucken::Tf_Drucken(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Drucken"));
    setWindowTitle(QStringLiteral("Drucken"));
    setFixedSize(375, 215);

    Label1 = new QLabel(QStringLiteral("Drucke Buchungen im Zeitraum:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtVon = newDateEdit(this, "dtVon");
    Label2 = new QLabel(QStringLiteral("bis"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    dtBis = newDateEdit(this, "dtBis");

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetBevel(TPanel::bvLowered);
    Label3 = new QLabel(QStringLiteral("Der Ausdruck erfolgt in DIN-A4-Größe, Querformat. Ändern Sie hier noch bei "
                                       "Bedarf den Zeitraum, für den die Buchungen gedruckt werden sollen."),
                        Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    // The label's own palette is copied so only the text colour changes and every other role stays
    // as inherited.
    QPalette notePalette = Label3->palette();
    notePalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label3->setPalette(notePalette);
    auto *note = new QVBoxLayout(Panel1);
    note->setContentsMargins(8, 6, 8, 6);
    note->addWidget(Label3);

    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));

    auto *dates = new QHBoxLayout;
    // Both date edits get stretch factor 1, so they share any spare width equally while "bis"
    // keeps its natural width.
    dates->addWidget(dtVon, 1);
    dates->addWidget(Label2);
    dates->addWidget(dtBis, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Label1);
    layout->addLayout(dates);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    // The fixed 375x215 rectangle is centred on the available area; for 1920x1040 at 0,0 the
    // centre is (959,519), giving a top-left of (772,412). Without a primary screen the window
    // system places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), size());
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }

    Bind(bnOK, &QPushButton::clicked, this, &Tf_Drucken::bnOKClick);
    connect(bnESC, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Runs last because FormCreate needs dtVon and dtBis to exist.
    Guarded([this] { FormCreate(); });
}

void Tf_Drucken::FormCreate()
{
    ApplyFormFont(this, false, QString());
    dtVon->SetDate(PrintFrom);
    dtBis->SetDate(PrintTo);
}

void Tf_Drucken::bnOKClick()
{
    // Both edits are checked before either global is written, so a refused entry changes neither
    // date and the dialog stays open.
    if (!dtVon->IsDate() || !dtBis->IsDate()) {
        Dialogs().ShowMessage(QStringLiteral("Bitte geben Sie gültiges Datum ein!"));
        return;
    }
    PrintFrom = dtVon->Date();
    PrintTo = dtBis->Date();
    done(mrOK);
}
