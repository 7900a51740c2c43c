#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

// A table of properties and their values, filled by its caller: "Info über
// Verzeichnispfade..." shows the program's folders and settings file in it.
// Its cells can be edited, which changes nothing outside the dialog.
//
// The grid's title row (row 0) is its header; Cells and SetCells count the
// rows with it, as the caller writes them: row 0 the titles, rows 1 to 9
// the body.
class Tf_MoreInfo : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_MoreInfo(QWidget *parent = nullptr);

    QTableWidget *ve = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *bnOK = nullptr; // "OK"
    QMenu *PopupMenu1 = nullptr; // the grid's context menu
    QAction *Verzeichnisanzeigen1 = nullptr; // "Verzeichnis anzeigen"

    // The grid's rows counted with its title row: 10.
    int RowCount() const;
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &Text);

    void FormCreate();
    // Does nothing.
    void Verzeichnisanzeigen1Click();
};
