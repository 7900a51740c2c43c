#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// The program's date edit: a line edit for the date as the user types it,
// with a button that opens a calendar. Unlike QDateEdit, which takes the
// typed digits section by section, it holds the text as typed: "15.03.2025",
// "15.3.2025", "15.03.25" and the digits alone, "15032025" or "150325", are
// all the same date, Tab leaves the field in one step, and a text that is
// no date (31.02.2010, an empty field) stays for the dialog to refuse with a
// message instead of being silently corrected. Leaving the field shows a
// date in the form dd.mm.yyyy. Coming into the field by any way but a click
// (the dialog opening on it, Tab, the calendar closing) selects the whole
// date, so that typing replaces it.
class TDateTextEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TDateTextEdit(QWidget *parent = nullptr);

    // The text as typed, as dd.mm.yyyy when it reads as a date: so every
    // reader of dates (IsValidDate, StrToDate) takes it.
    QString Text() const;
    void SetText(const QString &Text);
    // The text read as a date; a text that is no date raises ConvertError.
    QDate Date() const;
    // The date as dd.mm.yyyy.
    void SetDate(const QDate &Date);
    // Whether the text reads as a date.
    bool IsDate() const;

    // A typed text as dd.mm.yyyy when it reads as a date, else unchanged.
    // Besides the forms the program's date conversion reads (day, month
    // and year separated by '.'), a text of digits alone reads as ddmm,
    // ddmmyy or ddmmyyyy.
    static QString Normalised(const QString &Typed);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *CalendarButton() const { return m_button; }
    // The pop-up; created on first use.
    QCalendarWidget *Calendar();

signals:
    // Every change of the text, the program's own included.
    void changed();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void showCalendar();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
};
