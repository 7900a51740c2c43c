/*
 * Builds the CSV export dialog: a file-name edit, two radio buttons for the field separator, and
 * Starten and Abbrechen buttons. The constructor lays them out, gives the edit the focus and wires
 * the buttons; FormCreate, run through Guarded, only applies the form font. BitBtn1Click checks
 * the typed name, derives the file name through CsvFileName, hands it with the globals DataList,
 * SortIndex and DownSort to ExportCsv, reports the count it returns and closes with mrOK.
 */
#include "reports/Tf_Export.h"

#include "reports/CsvExport.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

Tf_Export::Tf_Export(QWidget *parent)
    : QDialog(parent)
{
    // A dialog with an owner is centred on it when shown.
    setObjectName(QStringLiteral("f_Export"));
    setWindowTitle(QStringLiteral("Datensätze exportieren..."));
    setFixedSize(429, 210);

    Label1 = new QLabel(QStringLiteral("Dateiname:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edFile = new QLineEdit(this);
    edFile->setObjectName(QStringLiteral("edFile"));
    Label1->setBuddy(edFile);
    Label2 = new QLabel(QStringLiteral("Trennung der Datensätze durch:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Both radio buttons share one parent, so checking one unchecks the other; starting with rbTab
    // checked means exactly one is always set.
    rbSemi = new QRadioButton(QStringLiteral("Semikola"), this);
    rbSemi->setObjectName(QStringLiteral("rbSemi"));
    rbTab = new QRadioButton(QStringLiteral("Tabulator"), this);
    rbTab->setObjectName(QStringLiteral("rbTab"));
    rbTab->setChecked(true);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Starten"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *separators = new QHBoxLayout;
    separators->addWidget(rbSemi);
    separators->addWidget(rbTab);
    separators->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Label1);
    layout->addWidget(edFile);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addLayout(separators);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Set before the dialog is shown, so typing can start in the file name at once.
    edFile->setFocus();

    Bind(BitBtn1, &QPushButton::clicked, this, &Tf_Export::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    Guarded([this] { FormCreate(); });
}

void Tf_Export::FormCreate()
{
    ApplyFormFont(this, false, QString());
}

void Tf_Export::BitBtn1Click()
{
    // Only rbSemi is read: a checked rbSemi gives ';', anything else gives a tab.
    const QChar sep = rbSemi->isChecked() ? QLatin1Char(';') : QLatin1Char('\t');

    const QString typed = edFile->text();
    if (typed.isEmpty()) {
        Dialogs().ShowMessage(QStringLiteral("Bitte geben Sie einen Dateinamen an."));
        return;
    }
    // Whether the folder exists shows when the file is written.
    if (!typed.contains(QLatin1Char('/')) && !typed.contains(QLatin1Char('\\'))) {
        Dialogs().ShowMessage(QStringLiteral("Bitte geben Sie einen Dateipfad an."));
        return;
    }

    // A failed write reaches the error box and the dialog stays open; the
    // file of that name, if any, is left as it was.
    const QString fileName = CsvFileName(typed);
    // DataList and SortIndex are dereferenced, so both must point to live objects when Starten is
    // pressed.
    const int written = ExportCsv(fileName, *DataList, *SortIndex, DownSort, sep);
    // The message names fileName, the result of CsvFileName, so it shows the name actually passed
    // to ExportCsv rather than the typed text.
    Dialogs().ShowMessage(QStringLiteral("Es wurden ") + QString::number(written) + QStringLiteral(" Buchungen nach ")
                          + fileName + QStringLiteral(" exportiert."));
    done(mrOK);
}
