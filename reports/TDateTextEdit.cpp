#include "reports/TDateTextEdit.h"

#include "app/Utils.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

TDateTextEdit::TDateTextEdit(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("qt_edit"));
    m_edit->setPlaceholderText(QStringLiteral("tt.mm.jjjj"));
    m_button->setObjectName(QStringLiteral("qt_calendarbutton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Kalender"));
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    connect(m_edit, &QLineEdit::textChanged, this, &TDateTextEdit::changed);
    // What was typed shows as the date it was read as.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        const QString shown = Normalised(m_edit->text());
        if (shown != m_edit->text())
            m_edit->setText(shown);
    });
    connect(m_button, &QToolButton::clicked, this, &TDateTextEdit::showCalendar);
}

bool TDateTextEdit::eventFilter(QObject *Watched, QEvent *Event)
{
    // The line edit itself selects its text only for Tab and shortcuts; a
    // dialog opening on the date would leave the cursor at its end, and the
    // date typed first would be appended to the preset one. A click keeps
    // placing the cursor where it falls.
    if (Watched == m_edit && Event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(Event)->reason() != Qt::MouseFocusReason)
        m_edit->selectAll();
    return QWidget::eventFilter(Watched, Event);
}

QString TDateTextEdit::Normalised(const QString &Typed)
{
    QString text = Typed.trimmed();
    const bool digitsOnly = !text.isEmpty()
                            && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                                   return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                               });
    // ddmm, ddmmyy, ddmmyyyy; one or two digits are a day of the current
    // month, as the conversion reads them anyway.
    if (digitsOnly && (text.size() == 4 || text.size() == 6 || text.size() == 8)) {
        text = text.left(2) + QLatin1Char('.') + text.mid(2, 2)
               + (text.size() > 4 ? QLatin1Char('.') + text.mid(4) : QString());
    }
    QDate date;
    return TryStrToDate(text, date) ? DateToStr(date) : Typed;
}

QString TDateTextEdit::Text() const
{
    return Normalised(m_edit->text());
}

bool TDateTextEdit::IsDate() const
{
    QDate date;
    return TryStrToDate(Text(), date);
}

void TDateTextEdit::SetText(const QString &Text)
{
    m_edit->setText(Text);
}

QDate TDateTextEdit::Date() const
{
    return StrToDate(Text());
}

void TDateTextEdit::SetDate(const QDate &Date)
{
    m_edit->setText(DateToStr(Date));
}

QCalendarWidget *TDateTextEdit::Calendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("qt_calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &Date) {
            SetDate(Date);
            m_calendar->hide();
            m_edit->setFocus();
        });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &Date) {
            SetDate(Date);
            m_calendar->hide();
            m_edit->setFocus();
        });
    }
    return m_calendar;
}

void TDateTextEdit::showCalendar()
{
    QCalendarWidget *calendar = Calendar();
    // The calendar opens on the date typed, or on today.
    QDate date;
    calendar->setSelectedDate(TryStrToDate(Text(), date) ? date : QDate::currentDate());
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    calendar->setFocus();
}
