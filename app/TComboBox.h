#pragma once

#include <QComboBox>

// A combo box that reports when its drop-down list closes (the toolkit's
// OnCloseUp), whether an item was chosen or not. When an item is chosen the
// combo shows it before the list closes, so the close-up handler reads the
// choice, as the toolkit's does.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    void hidePopup() override;

signals:
    // The list was open and has just closed.
    void CloseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_chosen = -1; // the item the input being handled chooses
};
