/*
 * Builds the fixed-size dialog for choosing a year and a period: a white header with the prompt,
 * the year spin box and the period combo side by side, and OK and Cancel. Each button closes the
 * dialog at once through done with its fixed result, so the caller reads dtYear2 and lbQuartal2
 * after mrOK, and nothing here checks them. The caller sets SelectedYear before showing, and every
 * show event runs FormShow, which writes it into dtYear2 through SetYearText. FormCreate does
 * nothing.
 */
#include "reports/Tf_time.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/Balance.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Tf_time::Tf_time(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_time"));
    setWindowTitle(QStringLiteral("Anderen Berechnungszeitraum wählen..."));
    setFixedSize(323, 183);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetColor(QColor(255, 255, 255));
    Panel1->setFixedHeight(44);
    Label3 = new QLabel(QStringLiteral("Bitte wählen Sie ein Jahr und einen Zeitbereich."), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(12, 0, 12, 0);
    header->addWidget(Label3);

    Label1 = new QLabel(QStringLiteral("Jahr:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtYear2 = new QSpinBox(this);
    dtYear2->setObjectName(QStringLiteral("dtYear2"));
    // The range bounds every year that can be shown; the preset value is replaced by FormShow on
    // each show.
    dtYear2->setRange(1980, 3000);
    dtYear2->setValue(2011);
    Label1->setBuddy(dtYear2);

    Label2 = new QLabel(QStringLiteral("Zeitbereich:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lbQuartal2 = new QComboBox(this);
    lbQuartal2->setObjectName(QStringLiteral("lbQuartal2"));
    lbQuartal2->setEditable(false);
    lbQuartal2->setMaxVisibleItems(20);
    // Index 0 stays selected until the caller presets another index.
    lbQuartal2->addItems(PeriodItems());
    lbQuartal2->setCurrentIndex(0);
    Label2->setBuddy(lbQuartal2);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(2);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(dtYear2, 1, 0);
    fields->addWidget(Label2, 0, 1);
    fields->addWidget(lbQuartal2, 1, 1);
    // The columns share the width 2 to 3, so the period combo is wider than the year.
    fields->setColumnStretch(0, 2);
    fields->setColumnStretch(1, 3);

    // Every button comes from this helper, which ties its click straight to done with a fixed
    // result; result is captured by value, so each button keeps its own.
    auto newButton = [this](const char *name, const QString &caption, int result) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    bnOK = newButton("bnOK", QStringLiteral("&Ok"), mrOK);
    bnEsc = newButton("bnEsc", QStringLiteral("Abbrechen"), mrCancel);
    bnOK1 = newButton("bnOK1", QStringLiteral("&Ok"), mrOK);
    bnEsc1 = newButton("bnEsc1", QStringLiteral("Abbrechen"), mrCancel);
    bnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnEsc);
    // The second row of buttons is part of the design but never shown.
    auto *hiddenButtons = new QHBoxLayout;
    hiddenButtons->addStretch(1);
    hiddenButtons->addWidget(bnOK1);
    hiddenButtons->addWidget(bnEsc1);
    bnOK1->hide();
    bnEsc1->hide();

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->addLayout(fields);
    body->addStretch(1);
    body->addLayout(buttons);
    body->addLayout(hiddenButtons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addLayout(body, 1);

    // FormCreate runs after every control exists.
    Guarded([this] { FormCreate(); });
}

void Tf_time::SetYearText(const QString &Year)
{
    // Example: an empty text gives the current year; "abc" makes StrToIntDef return its default,
    // the value dtYear2 shows already, so the field stays as it was; a number above 3000 is
    // clamped by the spin box to 3000.
    if (Year.isEmpty())
        dtYear2->setValue(QDate::currentDate().year());
    else
        dtYear2->setValue(StrToIntDef(Year, dtYear2->value()));
}

void Tf_time::FormCreate()
{
}

void Tf_time::FormShow()
{
    // The year is applied on every show, so a SelectedYear set after construction still reaches
    // the field.
    SetYearText(SelectedYear);
}

void Tf_time::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs for each show event, spontaneous ones included, so restoring a minimised dialog
    // writes SelectedYear into dtYear2 again.
    Guarded([this] { FormShow(); });
}
