#pragma once

#include <QComboBox>

// A combo box that reports when its drop-down list closes (the toolkit's
// OnCloseUp), whether an item was chosen or not.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    void hidePopup() override;

signals:
    // The list was open and has just closed.
    void CloseUp();
};
