#include "bookings/Tf_Beleg.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TComboBox.h"
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "app/UtilsHelp.h"
#include "bookings/Attachments.h"
#include "bookings/BelegCalc.h"
#include "bookings/BelegLists.h"
#include "bookings/BookingList.h"
#include "bookings/Categories.h"
#include "bookings/KatList.h"
#include "bookings/Payees.h"
#include "bookings/SortIndex.h"
#include "bookings/StorableFields.h"
#include "bookings/Splittbuchung.h"
#include "bookings/TFrame_Scanner.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_vorlage.h"
#include "bookings/Vorlagen.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"
#include "reports/TDateTextEdit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <memory>

namespace {

// The EÜR line combo is owner-drawn: its list items go to cbEURDrawItem,
// each a fixed 14 pixels high.
class EuerItemDelegate : public QStyledItemDelegate
{
public:
    explicit EuerItemDelegate(Tf_Beleg *Dialog)
        : QStyledItemDelegate(Dialog)
        , m_dialog(Dialog)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->setFont(option.font);
        Guarded([&] {
            m_dialog->cbEURDrawItem(painter, index.row(), option.rect,
                                    option.state.testFlag(QStyle::State_Selected));
        });
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 14);
    }

private:
    Tf_Beleg *m_dialog;
};

// An editable combo as the dialog's lists are: it takes what is typed
// without completing it from its items and without adding it to them.
void MakeEditable(QComboBox *Combo)
{
    Combo->setEditable(true);
    Combo->setInsertPolicy(QComboBox::NoInsert);
    Combo->setCompleter(nullptr);
}

QLabel *NewLabel(QWidget *parent, const char *Name, const QString &Text, QWidget *Buddy)
{
    auto *label = new QLabel(Text, parent);
    label->setObjectName(QLatin1String(Name));
    if (Buddy)
        label->setBuddy(Buddy);
    return label;
}

const QString SplitMark = QStringLiteral("Splittbuchung");

} // namespace

Tf_Beleg::Tf_Beleg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Beleg"));
    setWindowTitle(QStringLiteral("Beleg buchen"));
    CreateControls();
    FormCreate();
    // Bound only now, as the lists filled at creation change nothing yet.
    BindHandlers();
}

Tf_Beleg::~Tf_Beleg() = default;

void Tf_Beleg::CreateControls()
{
    // The title bar with the role text.
    pnTitle = new TPanel(this);
    pnTitle->setObjectName(QStringLiteral("pnTitle"));
    pnTitle->SetColor(QColor(232, 238, 246));
    pnTitle->setFixedHeight(34);
    lbType = new QLabel(QStringLiteral("Buchung"), pnTitle);
    lbType->setObjectName(QStringLiteral("lbType"));
    QFont bold = lbType->font();
    bold.setBold(true);
    lbType->setFont(bold);
    lbType->setProperty("HelpContext", 4);
    auto *titleLayout = new QHBoxLayout(pnTitle);
    titleLayout->setContentsMargins(12, 0, 12, 0);
    titleLayout->addWidget(lbType);
    auto *titleLine = new TPanel(this);
    titleLine->setObjectName(QStringLiteral("pnTitleLine"));
    titleLine->SetColor(QColor(160, 160, 160));
    titleLine->setFixedHeight(1);

    // The controls in tab order; the widgets of a row are laid out below.
    dtp = new TDateTextEdit(this);
    dtp->setObjectName(QStringLiteral("dtp"));

    cbKat = new TComboBox(this);
    cbKat->setObjectName(QStringLiteral("cbKat"));
    MakeEditable(cbKat);
    cbKat->setMaxVisibleItems(20);

    cbUKat = new TComboBox(this);
    cbUKat->setObjectName(QStringLiteral("cbUKat"));
    MakeEditable(cbUKat);
    cbUKat->setMaxVisibleItems(20);

    // The template dialog (bnVorlageClick).
    bnVorlage = new QPushButton(QStringLiteral("..."), this);
    bnVorlage->setObjectName(QStringLiteral("bnVorlage"));
    bnVorlage->setToolTip(QStringLiteral("Aus bisherigen Buchungen übernehmen"));
    bnVorlage->setAutoDefault(false);

    edBuchung = new TParagraphEdit(this);
    edBuchung->setObjectName(QStringLiteral("edBuchung"));

    cbEmpfaenger = new QComboBox(this);
    cbEmpfaenger->setObjectName(QStringLiteral("cbEmpfaenger"));
    MakeEditable(cbEmpfaenger);

    edBetrag = new QLineEdit(this);
    edBetrag->setObjectName(QStringLiteral("edBetrag"));
    edBetrag->setAlignment(Qt::AlignRight);

    cbMWStProz = new QComboBox(this);
    cbMWStProz->setObjectName(QStringLiteral("cbMWStProz"));
    MakeEditable(cbMWStProz);
    // Sorted as texts.
    cbMWStProz->addItems({QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("11"),
                          QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("19"),
                          QStringLiteral("6"), QStringLiteral("7")});
    cbMWStProz->setCurrentIndex(-1);

    edBeleg = new QLineEdit(this);
    edBeleg->setObjectName(QStringLiteral("edBeleg"));

    cbEUR = new QComboBox(this);
    cbEUR->setObjectName(QStringLiteral("cbEUR"));
    cbEUR->setItemDelegate(new EuerItemDelegate(this));
    cbEUR->setMaxVisibleItems(10);
    // Styles that open a read-only combo as a menu of every item ignore the
    // number of rows; this one scrolls a list of ten.
    cbEUR->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));

    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    bnOK->setEnabled(false);

    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));
    bnESC->setAutoDefault(false);

    bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
    bnHelp->setObjectName(QStringLiteral("bnHelp"));
    bnHelp->setAutoDefault(false);

    // The attachments window (bnAttClick).
    bnAtt = new QPushButton(QStringLiteral("Anlagen..."), this);
    bnAtt->setObjectName(QStringLiteral("bnAtt"));
    bnAtt->setAutoDefault(false);

    cbAFA = new QLineEdit(this);
    cbAFA->setObjectName(QStringLiteral("cbAFA"));
    cbAFA->setAlignment(Qt::AlignRight);

    Label8 = new QLabel(QStringLiteral(" ? "), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(bold);
    Label8->setProperty("HelpContext", 2);
    Label8->setCursor(Qt::PointingHandCursor);
    Label8->setToolTip(QStringLiteral("Hilfe zum gewählten EÜR-Bezugsfeld"));

    // The amounts stand under the amount and the rate they come from.
    lbNetto = new QLabel(QStringLiteral("0,00"), this);
    lbNetto->setObjectName(QStringLiteral("lbNetto"));
    lbNetto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbNetto->setContentsMargins(0, 0, 5, 0);
    lbUSt = new QLabel(QStringLiteral("0,00"), this);
    lbUSt->setObjectName(QStringLiteral("lbUSt"));
    lbUSt->setContentsMargins(4, 0, 0, 0);
    lbID = new QLabel(QStringLiteral("lbID"), this);
    lbID->setObjectName(QStringLiteral("lbID"));
    lbID->hide();

    lbBetrag = NewLabel(this, "lbBetrag", QStringLiteral("&Betrag (Brutto):"), edBetrag);

    QWidget::setTabOrder(dtp, cbKat);
    QWidget::setTabOrder(cbKat, cbUKat);
    QWidget::setTabOrder(cbUKat, bnVorlage);
    QWidget::setTabOrder(bnVorlage, edBuchung);
    QWidget::setTabOrder(edBuchung, cbEmpfaenger);
    QWidget::setTabOrder(cbEmpfaenger, edBetrag);
    QWidget::setTabOrder(edBetrag, cbMWStProz);
    QWidget::setTabOrder(cbMWStProz, edBeleg);
    QWidget::setTabOrder(edBeleg, cbEUR);
    QWidget::setTabOrder(cbEUR, bnOK);
    QWidget::setTabOrder(bnOK, bnESC);
    QWidget::setTabOrder(bnESC, bnHelp);
    QWidget::setTabOrder(bnHelp, bnAtt);
    QWidget::setTabOrder(bnAtt, cbAFA);

    // Two columns of label and field; the text, the payee and the EÜR
    // line take the whole width.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(7);
    fields->setColumnMinimumWidth(2, 10);
    fields->addWidget(NewLabel(this, "Label1", QStringLiteral("&Datum:"), dtp), 0, 0);
    fields->addWidget(dtp, 0, 1, Qt::AlignLeft);
    fields->addWidget(NewLabel(this, "Label2", QStringLiteral("Be&leg-Nr:"), edBeleg), 0, 3);
    fields->addWidget(edBeleg, 0, 4, 1, 2);
    fields->addWidget(NewLabel(this, "Label3", QStringLiteral("&Kategorie:"), cbKat), 1, 0);
    fields->addWidget(cbKat, 1, 1);
    fields->addWidget(NewLabel(this, "Label4", QStringLiteral("&Unterkategorie:"), cbUKat), 1, 3);
    fields->addWidget(cbUKat, 1, 4, 1, 2);
    auto *textLabel = NewLabel(this, "Label5", QStringLiteral("Buchungste&xt:"), edBuchung);
    fields->addWidget(textLabel, 2, 0, Qt::AlignTop);
    textLabel->setContentsMargins(0, 4, 0, 0);
    fields->addWidget(edBuchung, 2, 1, 1, 4);
    fields->addWidget(bnVorlage, 2, 5, Qt::AlignTop);
    fields->addWidget(NewLabel(this, "Label6", QStringLiteral("&Empfänger:"), cbEmpfaenger), 3, 0);
    fields->addWidget(cbEmpfaenger, 3, 1, 1, 4);
    fields->addWidget(lbBetrag, 4, 0);
    fields->addWidget(edBetrag, 4, 1, Qt::AlignLeft);
    fields->addWidget(NewLabel(this, "Label7", QStringLiteral("&MWSt in %:"), cbMWStProz), 4, 3);
    fields->addWidget(cbMWStProz, 4, 4, Qt::AlignLeft);
    fields->addWidget(NewLabel(this, "Label9", QStringLiteral("Netto:"), nullptr), 5, 0);
    fields->addWidget(lbNetto, 5, 1, Qt::AlignLeft);
    fields->addWidget(NewLabel(this, "Label10", QStringLiteral("MWSt:"), nullptr), 5, 3);
    fields->addWidget(lbUSt, 5, 4);
    fields->addWidget(NewLabel(this, "Label11", QStringLiteral("&EÜR-Bezugsfeld:"), cbEUR), 6, 0);
    fields->addWidget(cbEUR, 6, 1, 1, 4);
    fields->addWidget(Label8, 6, 5);
    fields->addWidget(NewLabel(this, "Label12", QStringLiteral("&AFA-Dauer (Anzahl):"), cbAFA), 7, 0);
    fields->addWidget(cbAFA, 7, 1, Qt::AlignLeft);

    dtp->setFixedWidth(110);
    edBetrag->setFixedWidth(110);
    lbNetto->setFixedWidth(110);
    cbAFA->setFixedWidth(110);
    cbMWStProz->setFixedWidth(70);
    cbKat->setFixedWidth(190);
    cbUKat->setFixedWidth(190);
    edBuchung->setFixedHeight(44);
    cbEUR->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bnVorlage->setFixedWidth(30);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bnHelp);
    buttons->addWidget(bnAtt);
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(14);
    body->addLayout(fields);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnTitle);
    layout->addWidget(titleLine);
    layout->addLayout(body);
    // A fixed size: what the layout needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tf_Beleg::FormCreate()
{
    // The EÜR lines, the line's number as the item's data; none chosen.
    for (const TEuerItem &item : EuerItems(EuerCategories))
        cbEUR->addItem(item.Text, item.Nr);
    cbEUR->setCurrentIndex(-1);

    // The common font.
    ApplyFormFont(this, false, QString());

    // The payees, sorted as the combo shows them.
    if (EmpfaengerList) {
        QStringList payees = *EmpfaengerList;
        SortComboItems(payees);
        cbEmpfaenger->addItems(payees);
    }
    cbEmpfaenger->setCurrentIndex(-1);

    // The main categories of the list and of the file's bookings;
    // MaxBookingID above every ID of the file. What the bookings give is
    // kept for the file (BelegLists) rather than read from every row.
    if (KatList)
        CleanKatList();
    if (KatList && DataList)
        cbKat->addItems(MainKategorien(*KatList, BelegLists().Kategorien()));
    cbKat->setCurrentIndex(-1);
    if (DataList)
        RaiseMaxBookingID(BelegLists(), MaxBookingID);

    // The date of the booking entered last, today at first.
    dtp->SetDate(LastDate.date());

    // The long names of the EÜR lines show whole in the open list.
    cbEUR->view()->setMinimumWidth(cbEUR->view()->sizeHintForColumn(0) + 24);
}

void Tf_Beleg::BindHandlers()
{
    Bind(edBuchung, &QPlainTextEdit::textChanged, this, &Tf_Beleg::edBuchungChange);
    Bind(cbKat, &QComboBox::editTextChanged, this, &Tf_Beleg::edBuchungChange);
    Bind(cbUKat, &QComboBox::editTextChanged, this, &Tf_Beleg::edBuchungChange);
    Bind(cbEmpfaenger, &QComboBox::editTextChanged, this, &Tf_Beleg::edBuchungChange);
    Bind(cbEUR, &QComboBox::currentIndexChanged, this, &Tf_Beleg::edBuchungChange);
    Bind(cbAFA, &QLineEdit::textChanged, this, &Tf_Beleg::edBuchungChange);
    Bind(cbMWStProz, &QComboBox::editTextChanged, this, &Tf_Beleg::cbMWStProzChange);
    Bind(edBetrag, &QLineEdit::textChanged, this, &Tf_Beleg::edBetragChange);
    Bind(cbKat, &TComboBox::CloseUp, this, &Tf_Beleg::cbKatCloseUp);
    Bind(bnOK, &QPushButton::clicked, this, &Tf_Beleg::bnOKClick);
    Bind(bnESC, &QPushButton::clicked, this, &Tf_Beleg::reject);
    Bind(bnHelp, &QPushButton::clicked, this, &Tf_Beleg::bnHelpClick);
    Bind(bnVorlage, &QPushButton::clicked, this, &Tf_Beleg::bnVorlageClick);
    Bind(bnAtt, &QPushButton::clicked, this, &Tf_Beleg::bnAttClick);
    // Key, focus and mouse events of single controls (eventFilter).
    // A combo box is the focus widget of its edit and hands the keys on.
    for (QObject *watched : {static_cast<QObject *>(edBuchung), static_cast<QObject *>(cbKat),
                             static_cast<QObject *>(cbUKat), static_cast<QObject *>(cbEmpfaenger),
                             static_cast<QObject *>(Label8)})
        watched->installEventFilter(this);
}

bool Tf_Beleg::IsSplitLine() const
{
    return windowTitle().contains(SplitMark);
}

bool Tf_Beleg::IsNewBooking() const
{
    return lbType->text().contains(QStringLiteral("Neu"));
}

QString Tf_Beleg::Betrag() const
{
    return UngroupedAmount(edBetrag->text());
}

// ---------------------------------------------------------------------------
// Entry

void Tf_Beleg::edBuchungChange()
{
    bnOK->setEnabled(!edBuchung->Text().isEmpty() && !edBetrag->text().isEmpty());
}

void Tf_Beleg::cbMWStProzChange()
{
    edBuchungChange();
    const TVatLabels labels = VatAfterRateChange(Betrag(), cbMWStProz->currentText(), lbNetto->text());
    lbUSt->setText(labels.USt);
    lbNetto->setText(labels.Netto);
}

void Tf_Beleg::edBetragChange()
{
    edBuchungChange();
    cbMWStProzChange();
    const TVatLabels labels = VatAfterAmountChange(Betrag(), cbMWStProz->currentText());
    lbUSt->setText(labels.USt);
    lbNetto->setText(labels.Netto);
}

void Tf_Beleg::edBuchungKeyUp(int Key)
{
    if (Key == Qt::Key_Backspace || Key == Qt::Key_Delete || !DataList)
        return;
    const int caret = edBuchung->CaretPos();
    const std::optional<QString> completed = BelegLists().Completion().Complete(edBuchung->Text());
    if (!completed)
        return;
    edBuchung->SetText(*completed);
    // Typing on replaces the completed rest.
    edBuchung->SelectToEnd(caret);
}

void Tf_Beleg::cbEmpfaengerKeyPress(QChar &Key)
{
    Key = FirstLetterKey(cbEmpfaenger->currentText(), Key);
}

void Tf_Beleg::cbKatKeyPress(QChar &Key)
{
    Key = FirstLetterKey(cbKat->currentText(), Key);
}

void Tf_Beleg::cbUKatKeyPress(QChar &Key)
{
    Key = FirstLetterKey(cbUKat->currentText(), Key);
}

void Tf_Beleg::cbKatCloseUp()
{
    const QString sub = cbUKat->currentText();
    cbUKat->clear();
    cbUKat->clearEditText();
    if (DataList && KatList)
        cbUKat->addItems(SubKategorien(BelegLists().Kategorien(), *KatList, cbKat->currentText()));
    // Adding items to an empty editable combo makes the first one current.
    cbUKat->setCurrentIndex(-1);
    if (!sub.isEmpty())
        cbUKat->setEditText(sub);
}

void Tf_Beleg::cbKatExit()
{
    // Also an empty text; CleanKatList removes it at the next creation. Not
    // a text the category file cannot hold: OK names its characters, and
    // until it is changed it goes into no list.
    const QString text = cbKat->currentText();
    if (KatList && !KatList->Contains(text) && UnstorableCharacters(text).isEmpty())
        KatList->Add(text);
}

void Tf_Beleg::cbUKatExit()
{
    const QString text = cbUKat->currentText();
    if (cbUKat->findText(text) >= 0)
        return;
    QStringList items;
    for (int i = 0; i < cbUKat->count(); ++i)
        items << cbUKat->itemText(i);
    items << text;
    SortComboItems(items);
    cbUKat->insertItem(int(items.indexOf(text)), text);
    // Inserting leaves the typed text as it is.
    cbUKat->setEditText(text);
}

void Tf_Beleg::cbEURDrawItem(QPainter *Canvas, int Index, const QRect &Rect, bool Selected)
{
    Canvas->fillRect(Rect, Selected ? QColor(128, 128, 128) : cbEUR->palette().color(QPalette::Base));
    Canvas->setPen(cbEUR->palette().color(QPalette::Text));
    Canvas->drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cbEUR->itemText(Index));
}

void Tf_Beleg::bnHelpClick()
{
    ShowHelp(QStringLiteral("Buchungsdialog.htm"));
}

void Tf_Beleg::Label8Click()
{
    if (cbEUR->currentIndex() < 0)
        return;
    ShowHelp(EuerHelpTopic(cbEUR->currentData().toInt()));
}

void Tf_Beleg::bnVorlageClick()
{
    const auto f_vorlage = std::make_unique<Tf_vorlage>(this);
    f_vorlage->BookingType = QStringLiteral("Ausgaben");
    if (Dialogs().ShowModal(f_vorlage.get()) != mrOK)
        return;
    const QString line = f_vorlage->SelectedLine();
    const auto field = [&line](int Token) { return GetToken(TemplateSep, line, Token); };

    // A single booking's text carries its line breaks as #2.
    edBuchung->SetText(DecodeBuchungstext(field(tplBuchungstext)));
    const QString kategorie = field(tplKategorie);
    if (!kategorie.isEmpty()) {
        cbKat->setEditText(GetToken(QLatin1Char(':'), kategorie, 1));
        cbUKat->setEditText(GetToken(QLatin1Char(':'), kategorie, 2));
    }
    // The split dialog locks the payee of the whole payment.
    if (cbEmpfaenger->isEnabled())
        cbEmpfaenger->setEditText(field(tplEmpfaenger));
    edBetrag->setText(field(tplBetrag));
    cbMWStProz->setEditText(field(tplMWStProz));
    const QString euer = field(tplEUER);
    if (!euer.isEmpty())
        cbEUR->setCurrentIndex(cbEUR->findText(euer));
    cbMWStProzChange();
}

void Tf_Beleg::bnAttClick()
{
    const auto window = std::make_unique<TFrame_Scanner>(this);
    window->BelegNr = edBeleg->text();
    window->BelegDatum = dtp->Text().isEmpty() ? DateToStr(QDate::currentDate()) : dtp->Text();
    window->SetPaths(SplitAttachmentList(AttachmentPaths));
    if (Dialogs().ShowModal(window.get()) == mrOK)
        AttachmentPaths = JoinAttachmentList(window->Paths());
}

// ---------------------------------------------------------------------------
// Storing

void Tf_Beleg::SettleNetto()
{
    lbNetto->setText(StoredNetto(Betrag(), cbMWStProz->currentText(), lbUSt->text(), lbNetto->text()));
}

bool Tf_Beleg::CheckStorableTexts()
{
    // A field the opener locked (the split dialog's date, voucher number
    // and payee) is the opener's to check.
    return CheckStorableFields({
        {cbKat, QStringLiteral("Kategorie"), cbKat->currentText()},
        {cbUKat, QStringLiteral("Unterkategorie"), cbUKat->currentText()},
        {edBuchung, QStringLiteral("Buchungstext"), edBuchung->Text()},
        {cbEmpfaenger, QStringLiteral("Empfänger"), cbEmpfaenger->currentText()},
        {edBeleg, QStringLiteral("Beleg-Nr"), edBeleg->text()},
        {cbAFA, QStringLiteral("AFA-Dauer"), cbAFA->text()},
    });
}

void Tf_Beleg::AddBillData()
{
    const QString betrag = Betrag();
    const QString rate = cbMWStProz->currentText();
    // Net and VAT add up to the gross as stored.
    SettleNetto();

    TBillValues values;
    values.Beleg = edBeleg->text();
    values.Datum = DateToStr(dtp->Date());
    values.Buchungstext = edBuchung->Text();
    values.Empfaenger = cbEmpfaenger->currentText();
    values.EUER = cbEUR->currentText();
    values.AfA = cbAFA->text();
    values.Netto = lbNetto->text();
    values.MWStProz = rate;
    values.MWSt = lbUSt->text();
    values.Kat = cbKat->currentText();
    values.UKat = cbUKat->currentText();
    values.Betrag = betrag;
    values.Bildliste = AttachmentPaths;
    values.ID = lbID->text();
    const bool newBooking = IsNewBooking();
    // Raises before anything changes.
    const QString row = BuildBillRow(*DataList, values, BalanceToday, newBooking, MaxBookingID);

    if (newBooking) {
        DataList->Data.append(row);
        m_storedRow = int(DataList->Data.size()) - 1;
        AfterStored([&] {
            if (!frm_Main)
                return;
            frm_Main->AddSortKey(SortField, row, m_storedRow);
            frm_Main->sgBill->SetRowCount(SortIndex->Count());
            SelectStoredBooking();
        });
    } else {
        EditedBillData = row;
    }
    SaveAfterStored();
}

void Tf_Beleg::bnOKClick()
{
    // A split line takes no date of its own: the split dialog checks its own.
    if (!IsSplitLine() && !dtp->IsDate()) {
        // A date that is no date stores nothing: the dialog stays open with
        // everything as entered.
        Dialogs().ShowMessage(QStringLiteral("Bitte geben Sie ein gültiges Datum ein."));
        dtp->setFocus();
        return;
    }
    // Nor does a text that the data file cannot hold, in any role: the
    // message names its characters, and the caret waits in the field.
    if (!CheckStorableTexts())
        return;
    // Nor an amount or a rate that is no number: the conversion error names
    // it as it was typed, and the caret waits in the field.
    QWidget *field = edBetrag;
    try {
        TypedAmount(edBetrag->text());
        field = cbMWStProz;
        CheckVatInput(Betrag(), cbMWStProz->currentText());
    } catch (const ConvertError &) {
        field->setFocus();
        throw;
    }
    if (IsSplitLine()) {
        // The split dialog reads the labels: net and VAT as stored.
        SettleNetto();
        done(mrOK);
        return;
    }

    // Until the booking is in DataList a failure ends the action here and
    // leaves the dialog open with everything as entered.
    m_storedRow = -1;
    m_saveFailure = nullptr;
    m_saved = false;
    m_failures.clear();
    AddBillData();
    if (!IsNewBooking() && !EditedBillData.isEmpty() && frm_Main) {
        const int row = SortIndex->Objects(GetListPos(frm_Main->sgBill->Row()));
        if (row < 0 || row >= DataList->Data.size())
            throw ListIndexError::outOfBounds(row);
        DataList->Data.replace(row, EditedBillData);
        m_storedRow = row;
    }

    // The booking is stored: whatever fails now is shown once the dialog
    // has closed, so that OK cannot store it a second time. A new booking
    // whose save in AddBillData succeeded is in the file already: nothing
    // has changed since, and the same bytes are not written twice.
    if (!(IsNewBooking() && m_saved))
        SaveAfterStored();
    if (frm_Main) {
        // The balances run along the dates (CalcMoney takes the date order
        // itself when the list shows another), then the list is sorted by
        // the user's field again, which holds the new booking in its place.
        AfterStored([] { frm_Main->CalcMoney(); });
        AfterStored([] { frm_Main->SetSortedList(SortField); });
        AfterStored([this] { SelectStoredBooking(); });
        // The position panel names the booking where it stands now.
        AfterStored([] { frm_Main->sgBillClick(); });
    }
    LastDate = QDateTime(dtp->Date(), QTime(0, 0));
    AfterStored([this] {
        if (EmpfaengerList && AddPayee(*EmpfaengerList, cbEmpfaenger->currentText()))
            SavePayeeFile();
    });

    done(mrOK);
    ReportAfterStored();
}

void Tf_Beleg::AfterStored(const std::function<void()> &Step)
{
    try {
        Step();
    } catch (...) {
        m_failures << std::current_exception();
    }
}

void Tf_Beleg::SaveAfterStored()
{
    // Only the last save counts: once it succeeds the file holds everything.
    m_saved = false;
    try {
        m_saved = SaveDataFile(CurrentFileName);
        m_saveFailure = nullptr;
    } catch (...) {
        m_saveFailure = std::current_exception();
    }
}

void Tf_Beleg::SelectStoredBooking()
{
    // By its row rather than by its ID or text, which need not be unique in
    // an older file.
    const int position = SortIndex->IndexOfObject(m_storedRow);
    if (frm_Main && position >= 0)
        frm_Main->sgBill->SetRow(GetListPos(position));
}

void Tf_Beleg::ReportAfterStored()
{
    QList<std::exception_ptr> failures = m_failures;
    if (m_saveFailure)
        failures.prepend(m_saveFailure);
    m_saveFailure = nullptr;
    m_failures.clear();
    for (const std::exception_ptr &failure : std::as_const(failures)) {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            TApplication::ShowCurrentException();
        }
    }
}

void Tf_Beleg::reject()
{
    done(mrCancel);
}

// ---------------------------------------------------------------------------
// Events

bool Tf_Beleg::KeyPressFilter(QObject *Combo, QEvent *Event, void (Tf_Beleg::*Handler)(QChar &))
{
    auto *key = static_cast<QKeyEvent *>(Event);
    if (key->text().size() != 1)
        return false;
    const QChar typed = key->text().at(0);
    QChar replaced = typed;
    Guarded([&] { (this->*Handler)(replaced); });
    if (replaced == typed)
        return false;
    // The handler changed the character: the combo gets it in place of the
    // one typed.
    QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(replaced),
                      key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(Combo, &changed);
    return true;
}

bool Tf_Beleg::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == edBuchung)
            m_textBeforeKey = edBuchung->Text();
        if (watched == cbEmpfaenger)
            return KeyPressFilter(watched, event, &Tf_Beleg::cbEmpfaengerKeyPress);
        if (watched == cbKat)
            return KeyPressFilter(watched, event, &Tf_Beleg::cbKatKeyPress);
        if (watched == cbUKat)
            return KeyPressFilter(watched, event, &Tf_Beleg::cbUKatKeyPress);
        break;
    case QEvent::KeyRelease:
        // Only a key that changed the text completes it: completing puts the
        // text anew, which would undo what Ctrl+A, Shift+End or the arrows
        // selected and glue the next typing onto the old text.
        if (watched == edBuchung && edBuchung->Text() != m_textBeforeKey) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            Guarded([&] { edBuchungKeyUp(key); });
        }
        break;
    case QEvent::FocusOut: {
        // Opening the combo's own list, or leaving the window, is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == cbKat)
            Guarded([this] { cbKatExit(); });
        else if (watched == cbUKat)
            Guarded([this] { cbUKatExit(); });
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == Label8 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && Label8->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Guarded([this] { Label8Click(); });
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_Beleg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The opener names the role in the caption after creating the dialog.
    if (event->type() == QEvent::WindowTitleChange && bnAtt)
        bnAtt->setVisible(!IsSplitLine());
}

void Tf_Beleg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the main window, whoever opened it.
    if (!m_centred && frm_Main && frm_Main->isVisible()) {
        QRect bounds = frameGeometry();
        bounds.moveCenter(frm_Main->frameGeometry().center());
        move(bounds.topLeft());
    }
    m_centred = true;
}
