#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// A date edit whose text is free: a line edit in the form dd.mm.yyyy with a
// button that opens a calendar. Unlike QDateEdit it can hold a text that is
// no date (31.02.2010, an empty field), so that a dialog can check what the
// user typed and say what is wrong instead of having it silently corrected.
class TDateTextEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TDateTextEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &Text);
    // The text read as a date; a text that is no date raises ConvertError.
    QDate Date() const;
    // The date as dd.mm.yyyy.
    void SetDate(const QDate &Date);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *CalendarButton() const { return m_button; }
    // The pop-up; created on first use.
    QCalendarWidget *Calendar();

signals:
    // Every change of the text, the program's own included.
    void changed();

private:
    void showCalendar();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
};
