#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Kategorien auswählen...": the categories of the evaluation mode
// "Auswahl...". The check list holds every entry of KatList; the entries
// named in KatAuswahl start checked. OK stores the checked entries in
// KatAuswahl (joined by #1, in list order); Cancel leaves it. Either way
// the dialog's placement is stored under "ChooseKat".
class Tf_ChooseKat : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_ChooseKat(QWidget *parent = nullptr);

    QListWidget *lbKat = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "&Ok", the default button
    QPushButton *BitBtn2 = nullptr;  // "Abbrechen", also Escape

    // The checked entries, in list order.
    QStringList CheckedEntries() const;

    void FormCreate();
    void BitBtn1Click();
    void FormCloseQuery();

    // Every way of closing the dialog passes here.
    void done(int result) override;
};
