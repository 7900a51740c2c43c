#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TPanel;

// A text prompt with a history list, an optional folder button and an
// optional help button ("Bearbeiten..."). Opened through InputDialog,
// InputDialogHelp and InputDialogInfo below.
//
// The history is edInput's drop-down list; nothing fills or stores it, the
// popup menu of the label "Eingabe:" only empties it.
class TqvInput : public QDialog
{
    Q_OBJECT

public:
    explicit TqvInput(QWidget *parent = nullptr);

    TPanel *Panel1 = nullptr;      // the white header
    QLabel *Image1 = nullptr;      // its 24 x 24 picture
    QLabel *lbPrompt = nullptr;
    TPanel *Bevel1 = nullptr;      // the line under the header
    QLabel *lbInput = nullptr;     // "Eingabe:"; any mouse button opens PopupMenu1
    QComboBox *edInput = nullptr;  // the entry; its list the history
    QToolButton *bnDir = nullptr;  // "...": a folder into edInput; hidden by default
    QLabel *lbMoreInfo = nullptr;
    QPushButton *bnOK = nullptr;   // "&Ok", the default button
    QPushButton *bnESC = nullptr;  // "Abbrechen", also Escape
    QPushButton *bnHelp = nullptr; // "&Hilfe", shown only with a help topic
    QMenu *PopupMenu1 = nullptr;
    QAction *AlleListeneintrgelschen1 = nullptr;      // "Alle Listeneinträge löschen"
    QAction *AktuellenListeneintraglschen1 = nullptr; // "Aktuellen Listeneintrag löschen"

    // The help page bnHelp opens; empty: no help button.
    QString HelpTopic;
    // The start folder of the folder dialog sdir; bnDirClick sets "//" for a
    // prompt about the network, and leaves it otherwise.
    QString sdirInitialDir;

    // Hides the folder button and makes the dialog narrower by its width
    // and 10 pixels.
    void HideDirButton();

    void FormCreate();
    void FormShow();
    // A dialog whose top is at most 50 pixels moves 100 pixels down.
    void FormActivate();
    void bnHelpClick();
    void bnDirClick();
    void lbInputMouseDown();
    void AlleListeneintrgelschen1Click();
    void AktuellenListeneintraglschen1Click();

    // Escape and the close box: mrCancel, as "Abbrechen".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

// Each shows a TqvInput owned by the main window with Caption and Prompt,
// Value in the entry and the folder button when ShowDir is set. True with
// Value := the entry when the user pressed "&Ok"; false, Value unchanged,
// otherwise.
bool InputDialog(const QString &Caption, const QString &Prompt, QString &Value, bool ShowDir);
// As InputDialog, with the help button for HelpTopic.
bool InputDialogHelp(const QString &Caption, const QString &Prompt, QString &Value, bool ShowDir,
                     const QString &HelpTopic);
// As InputDialog, with MoreInfo below the entry.
bool InputDialogInfo(const QString &Caption, const QString &Prompt, const QString &MoreInfo, bool ShowDir,
                     QString &Value);
