/*
 * Builds a dialog with a check list of every KatList entry and pre-checks those named in
 * KatAuswahl. OK writes the checked names back to KatAuswahl before closing. Every close passes
 * through done, which first stores the window placement. FormCreate runs once from the
 * constructor, after the widgets exist, because it fills lbKat and applies the placement and font
 * to them.
 */
#include "reports/Tf_ChooseKat.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Utils.h"
#include "app/WindowPos.h"
#include "bookings/KatList.h"
#include "data/Globals.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tf_ChooseKat::Tf_ChooseKat(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_ChooseKat"));
    setWindowTitle(QStringLiteral("Kategorien auswählen..."));
    // This is only the initial size; a stored placement loaded in FormCreate replaces it.
    resize(573, 394);

    lbKat = new QListWidget(this);
    lbKat->setObjectName(QStringLiteral("lbKat"));
    lbKat->setSelectionMode(QAbstractItemView::SingleSelection);
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lbKat, 1);
    layout->addLayout(buttons);

    Bind(BitBtn1, &QPushButton::clicked, this, &Tf_ChooseKat::BitBtn1Click);
    // Cancel closes without touching KatAuswahl, but still passes through done, which saves the
    // placement.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    Guarded([this] { FormCreate(); });
}

void Tf_ChooseKat::FormCreate()
{
    // Resizable: a plain dialog is; its size grip shows it.
    setSizeGripEnabled(true);

    // The stored placement, else the centre of the screen.
    if (!LoadWindowPos(this, AppConfigFile, QStringLiteral("ChooseKat"), true)) {
        // primaryScreen is null when no screen is known, and then the dialog stays where Qt puts
        // it.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect bounds(QPoint(0, 0), size());
            bounds.moveCenter(screen->availableGeometry().center());
            move(bounds.topLeft());
        }
    }

    // Every category, none checked.
    for (int i = 0; i < KatList->Count(); ++i) {
        // Items follow KatList's order, which is the order CheckedEntries and so KatAuswahl later
        // use.
        auto *item = new QListWidgetItem(KatList->Strings(i), lbKat);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    // The choice confirmed last; a part that is no longer a category is
    // dropped without a word.
    if (!KatAuswahl.isEmpty()) {
        // This separator must be the character BitBtn1Click joins with, or no stored name would
        // match.
        const QChar sep(1);
        // Tokens are counted from 1. A name that occurs twice in the list has only its first item
        // checked.
        for (int part = 1; part <= CountTokens(sep, KatAuswahl); ++part) {
            const QString name = GetToken(sep, KatAuswahl, part);
            for (int i = 0; i < lbKat->count(); ++i) {
                if (lbKat->item(i)->text() == name) {
                    lbKat->item(i)->setCheckState(Qt::Checked);
                    break;
                }
            }
        }
    }

    // The common font.
    ApplyFormFont(this, false, QString());
}

QStringList Tf_ChooseKat::CheckedEntries() const
{
    QStringList checked;
    for (int i = 0; i < lbKat->count(); ++i)
        if (lbKat->item(i)->checkState() == Qt::Checked)
            checked << lbKat->item(i)->text();
    return checked;
}

void Tf_ChooseKat::BitBtn1Click()
{
    // With nothing checked KatAuswahl becomes empty, and the next opening starts with every entry
    // unchecked.
    KatAuswahl = JoinStrings(CheckedEntries(), QChar(1));
    done(mrOK);
}

void Tf_ChooseKat::FormCloseQuery()
{
    SaveWindowPos(this, AppConfigFile, QStringLiteral("ChooseKat"));
}

// Escape reaches here too, since QDialog::reject calls done. The placement is therefore saved on
// every way out, before the dialog closes.
void Tf_ChooseKat::done(int result)
{
    Guarded([this] { FormCloseQuery(); });
    QDialog::done(result);
}
