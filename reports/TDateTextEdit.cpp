#include "reports/TDateTextEdit.h"

#include "app/Utils.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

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

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    connect(m_edit, &QLineEdit::textChanged, this, &TDateTextEdit::changed);
    connect(m_button, &QToolButton::clicked, this, &TDateTextEdit::showCalendar);
}

QString TDateTextEdit::Text() const
{
    return m_edit->text();
}

void TDateTextEdit::SetText(const QString &Text)
{
    m_edit->setText(Text);
}

QDate TDateTextEdit::Date() const
{
    return StrToDate(m_edit->text());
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
    calendar->setSelectedDate(TryStrToDate(m_edit->text(), date) ? date : QDate::currentDate());
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    calendar->setFocus();
}
