#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QStackedWidget;
class QTreeWidget;
class TIniFile;
class TPanel;

// "Optionen...": the settings the user may change, each page of nb1 shown
// through the page list TreeView1. The dialog reads the settings file when
// it is created and writes it on OK; program-wide variables change with the
// file. Whatever way it closes, the page shown last is remembered under
// Options/LastOption, so the next opening starts there.
//
// Of the five pages only "Allgemein", "Drucker" and "Verzeichnisse" have an
// entry in the page list; "Oberflächendesign" and "Währung" are kept with
// their controls, which the dialog still reads and writes, but the user
// never reaches them.
class Tfrm_Options : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_Options(QWidget *parent = nullptr);

    TPanel *pnRegister = nullptr;        // the white header "  Register "
    QTreeWidget *TreeView1 = nullptr;    // the page list
    QStackedWidget *nb1 = nullptr;       // the pages, each with its "Caption"

    // "Allgemein"
    QWidget *tsAllgemein = nullptr;
    QLabel *lbDarstellung = nullptr;     // "Darstellung", bold
    QCheckBox *cbShowEmpf = nullptr;     // "Empfänger in Buchungsliste anzeigen"
    QLabel *lbShowEmpfInfo = nullptr;

    // "Drucker"
    QWidget *tsDrucker = nullptr;
    QLabel *lbPrinter = nullptr;         // "Standarddrucker"
    QComboBox *cbPrinter = nullptr;      // the printer names, a drop-down list
    QLabel *lbPrinterInfo = nullptr;

    // "Oberflächendesign" (never shown)
    QWidget *tsDesign = nullptr;
    QLabel *lbMenuDesign = nullptr;      // "Menüdesign"
    QComboBox *cbMenuDesign = nullptr;
    QLabel *lbFuncDesign = nullptr;      // "Design Funktionsleiste"
    QComboBox *cbFuncDesign = nullptr;
    QPushButton *bnChangeDesign = nullptr; // "Übernehmen"
    QLabel *lbDesignInfo = nullptr;

    // "Währung" (never shown)
    QWidget *tsWaehrung = nullptr;
    QLabel *lbWaehrung = nullptr;        // "Kürzel für Währung:"
    QLineEdit *edWaehrung = nullptr;
    QLabel *lbWaehrungInfo = nullptr;

    // "Verzeichnisse"
    QWidget *tsVerzeichnisse = nullptr;
    QLabel *lbOrdner = nullptr;          // "Standard-Ablagepfad der Belegdateien"
    QLineEdit *edOrdner = nullptr;
    QPushButton *Button1 = nullptr;      // "Suchen": the folder dialog oDir

    QPushButton *bnOK = nullptr;         // "&Ok", the default button
    QPushButton *bnESC = nullptr;        // "Abbrechen", also Escape

    // The page of nb1 with that caption, or nullptr.
    QWidget *FindPage(const QString &Caption) const;
    QString ActivePageCaption() const;

    void FormCreate();
    void TreeView1Change();
    void bnOKClick();
    void FormCloseQuery();
    void Button1Click();
    void bnChangeDesignClick();

    // Bound to no control.
    void SpeedButton1Click();
    void rbNofileClick();
    // Runs the open dialog OD1 and ignores its answer.
    void bnFindBDFClick();
    // The owner drawing of a list of font names: the item's rectangle
    // filled, then, unless Index is -1, the item's text written at its top
    // left corner in the font of that name ("Arial" for item 0).
    void cbScreenFontsDrawItem(QPainter &Canvas, const QStringList &Items, int Index,
                               const QRect &ARect);

    // Every way of closing the dialog passes here.
    void done(int result) override;

private:
    // The parts of FormCreate, in its order. The printer named in the
    // settings made current, and cbPrinter filled with the current one
    // chosen.
    void FillPrinterList();
    // The page list's entry named by Options/LastOption selected.
    void ShowLastPage(const TIniFile &Ini);
    // The other controls from the settings.
    void ReadSettings(const TIniFile &Ini);

    // A value that would break the settings file's lines: a message names
    // its field, which is shown with the focus. True when there is one.
    bool RefuseLineBreaks();
};

// Would apply a menu and a tool-bar design; the program has none to apply.
void SetDesign(const QString &MenuDesign, const QString &FuncDesign);
