#include "bookings/Tf_Search.h"

#include "app/FormFont.h"
#include "app/TApplication.h"
#include "app/TDrawItemDelegate.h"
#include "app/TPanel.h"
#include "app/TResizeWatcher.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "app/WindowPos.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/Suche.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <utility>

Tf_Search *f_Search = nullptr;

namespace {

const QString PlacementKey = QStringLiteral("f_Search");
constexpr int ItemHeight = 20;

struct TSection
{
    const char *Title;
    int Width;
};
const TSection Sections[] = {{"Buchungstext", 450}, {"Datum", 100}, {"Summe", 100}};

QPushButton *NewButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    // Enter belongs to the search field: no button is the default.
    button->setAutoDefault(false);
    return button;
}

bool IsEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

bool IsNavigationKey(int Key)
{
    switch (Key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

Tf_Search::Tf_Search(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Search"));
    setWindowTitle(QStringLiteral("Suchen..."));
    // A sizeable window with its own task-bar entry, minimise and maximise
    // buttons included.
    setWindowFlags(Qt::Window);
    // The program ends when the main window closes, whether this window is
    // open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(697, 406);
    CreateControls();
    BindHandlers();
    Guarded([this] { FormCreate(); });
}

Tf_Search::~Tf_Search()
{
    Guarded([this] { FormDestroy(); });
    if (f_Search == this)
        f_Search = nullptr;
}

void Tf_Search::CreateControls()
{
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetBevel(TPanel::bvRaised);
    Label1 = new QLabel(QStringLiteral("Suche &nach:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    edFind = new QLineEdit(Panel1);
    edFind->setObjectName(QStringLiteral("edFind"));
    Label1->setBuddy(edFind);
    Label2 = new QLabel(QStringLiteral("In:"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbSearchType = new QComboBox(Panel1);
    cbSearchType->setObjectName(QStringLiteral("cbSearchType"));
    cbSearchType->addItems({QStringLiteral("Einnahmen"), QStringLiteral("Ausgaben")});
    cbSearchType->setCurrentIndex(1);
    Label2->setBuddy(cbSearchType);
    bnStart = NewButton(Panel1, "bnStart", QStringLiteral("&Starten"));
    Button2 = NewButton(Panel1, "Button2", QStringLiteral("&Zurücksetzen"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 6, 8, 6);
    top->setSpacing(6);
    top->addWidget(Label1);
    top->addWidget(edFind, 1);
    top->addSpacing(6);
    top->addWidget(Label2);
    top->addWidget(cbSearchType);
    top->addSpacing(6);
    top->addWidget(bnStart);
    top->addWidget(Button2);

    // The header and the list share one frame, so that the sections stand
    // exactly above the columns the list draws.
    auto *listFrame = new QFrame(this);
    listFrame->setObjectName(QStringLiteral("pnList"));
    listFrame->setFrameShape(QFrame::StyledPanel);
    listFrame->setFrameShadow(QFrame::Sunken);

    hc1 = new QHeaderView(Qt::Horizontal, listFrame);
    hc1->setObjectName(QStringLiteral("hc1"));
    auto *titles = new QStandardItemModel(0, int(std::size(Sections)), hc1);
    for (int i = 0; i < int(std::size(Sections)); ++i)
        titles->setHeaderData(i, Qt::Horizontal, QString::fromLatin1(Sections[i].Title));
    hc1->setModel(titles);
    hc1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hc1->setSectionsMovable(false);
    hc1->setSectionsClickable(false);
    hc1->setHighlightSections(false);
    hc1->setStretchLastSection(false);
    hc1->setSectionResizeMode(QHeaderView::Interactive);
    hc1->setMinimumSectionSize(0);
    for (int i = 0; i < int(std::size(Sections)); ++i)
        hc1->resizeSection(i, Sections[i].Width);

    lbfind = new QListWidget(listFrame);
    lbfind->setObjectName(QStringLiteral("lbfind"));
    lbfind->setFrameShape(QFrame::NoFrame);
    lbfind->setSelectionMode(QAbstractItemView::SingleSelection);
    lbfind->setUniformItemSizes(true);
    lbfind->setItemDelegate(new TDrawItemDelegate(
        lbfind, ItemHeight, [this](QPainter *Canvas, int Index, const QRect &Rect, bool Selected) {
            lbfindDrawItem(Canvas, Index, Rect, Selected);
        }));
    auto *list = new QVBoxLayout(listFrame);
    list->setContentsMargins(1, 1, 1, 1);
    list->setSpacing(0);
    list->addWidget(hc1);
    list->addWidget(lbfind, 1);

    lbSumme = new QLabel(QStringLiteral("Summe:"), this);
    lbSumme->setObjectName(QStringLiteral("lbSumme"));
    lbSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbResult = new QLabel(QStringLiteral("Gefunden: 0"), this);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    lbResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bnOK = NewButton(this, "bnOK", QStringLiteral("OK"));
    bnESC = NewButton(this, "bnESC", QStringLiteral("Abbrechen"));

    auto *labels = new QVBoxLayout;
    labels->setSpacing(2);
    labels->addWidget(lbSumme);
    labels->addWidget(lbResult);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(bnOK);
    bottom->addWidget(bnESC);
    bottom->addStretch(1);
    bottom->addLayout(labels);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(Panel1);
    layout->addWidget(listFrame, 1);
    layout->addLayout(bottom);
}

void Tf_Search::BindHandlers()
{
    Bind(bnStart, &QPushButton::clicked, this, &Tf_Search::bnStartClick);
    Bind(Button2, &QPushButton::clicked, this, &Tf_Search::Button2Click);
    Bind(bnOK, &QPushButton::clicked, this, &Tf_Search::bnOKClick);
    Bind(bnESC, &QPushButton::clicked, this, &Tf_Search::bnESCClick);
    Bind(lbfind, &QListWidget::itemClicked, this, &Tf_Search::lbfindClick);
    new TResizeWatcher(hc1, [this] { hc1Resize(); });
    // The list draws its columns at the sections: a section the user drags
    // redraws it.
    connect(hc1, &QHeaderView::sectionResized, lbfind->viewport(), qOverload<>(&QWidget::update));
    // The amounts are drawn by the type as it reads at drawing time: all of
    // them at once, not item by item as the pointer passes over them.
    connect(cbSearchType, &QComboBox::currentIndexChanged, lbfind->viewport(), qOverload<>(&QWidget::update));
    edFind->installEventFilter(this);
    lbfind->installEventFilter(this);
}

bool Tf_Search::eventFilter(QObject *Watched, QEvent *Event)
{
    const bool press = Event->type() == QEvent::KeyPress;
    const bool release = Event->type() == QEvent::KeyRelease;
    if (!press && !release)
        return QDialog::eventFilter(Watched, Event);
    const auto *key = static_cast<QKeyEvent *>(Event);

    if (Watched == edFind) {
        if (IsEnterKey(key->key())) {
            // A key held down starts one search, when it comes up.
            if (key->isAutoRepeat())
                return QDialog::eventFilter(Watched, Event);
            if (press) {
                m_enterPressedInFind = true;
                return QDialog::eventFilter(Watched, Event);
            }
            // Only the release of an Enter pressed here: the Enter that
            // closes an error box of the search comes up here too, and
            // would run the search, and the box, again.
            if (!std::exchange(m_enterPressedInFind, false))
                return QDialog::eventFilter(Watched, Event);
        }
        if (release)
            Guarded([&] { edFindKeyUp(key->key()); });
    } else if (Watched == lbfind && release && IsNavigationKey(key->key())) {
        // Moving through the hits with the keyboard selects as a click does.
        Guarded([this] { lbfindClick(); });
    }
    return QDialog::eventFilter(Watched, Event);
}

void Tf_Search::FormCreate()
{
    // The stored placement with its state, else the centre of the screen.
    if (!LoadWindowPos(this, AppConfigFile, PlacementKey, true)) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect bounds(QPoint(0, 0), size());
            bounds.moveCenter(screen->availableGeometry().center());
            move(bounds.topLeft());
        }
    }
    ApplyFormFont(this, false, QString());
    // A header of its own sizes itself by its font; no view does it here.
    hc1->setFixedHeight(hc1->sizeHint().height());
}

void Tf_Search::FormDestroy()
{
    SaveWindowPos(this, AppConfigFile, PlacementKey);
}

void Tf_Search::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tf_Search::FormShow()
{
    edFind->setFocus();
}

void Tf_Search::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void Tf_Search::FormResize()
{
    lbfind->viewport()->update();
}

void Tf_Search::hc1Resize()
{
    hc1->resizeSection(0, qMax(0, hc1->width() - hc1->sectionSize(1) - hc1->sectionSize(2)));
}

void Tf_Search::edFindKeyUp(int Key)
{
    if (IsEnterKey(Key))
        bnStartClick();
}

void Tf_Search::bnStartClick()
{
    lbfind->clear();
    TSearchHits hits;
    const auto listHits = [&] {
        QStringList items;
        items.reserve(hits.Rows.size());
        for (const int row : std::as_const(hits.Rows))
            items.append(QString::number(row));
        lbfind->addItems(items);
    };
    try {
        if (DataList)
            FindBookings(*DataList, edFind->text(), cbSearchType->currentText(), hits);
    } catch (...) {
        listHits();
        throw;
    }
    listHits();
    lbResult->setText(SearchCountText(int(hits.Rows.size())));
    lbSumme->setText(SearchSumText(hits.Sum));
}

void Tf_Search::lbfindDrawItem(QPainter *Canvas, int Index, const QRect &ARect, bool Selected)
{
    Q_UNUSED(Selected);
    Canvas->fillRect(ARect, Canvas->brush());
    if (Index < 0 || Index >= lbfind->count() || !DataList)
        return;
    int row = 0;
    if (!TryStrToInt(lbfind->item(Index)->text(), row))
        return;

    // Read at drawing time: switching the type redraws the amounts of the
    // listed hits from the other field.
    const QString amountField = SearchAmountField(cbSearchType->currentText());
    struct TColumnText
    {
        QString Text;
        int Left;
    };
    const TColumnText columns[] = {
        {DataList->GetValue(QStringLiteral("Buchungstext"), row), ARect.left() + 2},
        {DataList->GetValue(QStringLiteral("Datum"), row), ARect.left() + hc1->sectionPosition(1)},
        {DataList->GetValue(amountField, row), ARect.left() + hc1->sectionPosition(2)},
    };
    const QFontMetrics metrics(Canvas->font());
    const int baseline = ARect.top() + 1 + metrics.ascent();
    for (int section = 0; section < int(std::size(columns)); ++section)
        Canvas->drawText(QPoint(columns[section].Left, baseline),
                         Ellipsize(hc1->sectionSize(section), metrics, columns[section].Text));
}

void Tf_Search::lbfindClick()
{
    const QListWidgetItem *item = lbfind->currentItem();
    if (lbfind->count() == 0 || !item || !frm_Main)
        return;
    int row = 0;
    if (!TryStrToInt(item->text(), row))
        return;
    // Every DataList row stands once in SortIndex; the display row showing
    // position p is GetListPos(p), as the mapping is its own inverse.
    const int position = SortIndex->IndexOfObject(row);
    if (position < 0)
        return;
    const int display = GetListPos(position);
    if (display < 0 || display >= frm_Main->sgBill->RowCount())
        return;
    frm_Main->sgBill->SetRow(display);
    frm_Main->sgBillClick();
}

void Tf_Search::Button2Click()
{
    lbfind->clear();
}

void Tf_Search::bnOKClick()
{
    close();
}

void Tf_Search::bnESCClick()
{
    close();
}
