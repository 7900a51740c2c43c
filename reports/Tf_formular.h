#pragma once

#include <QDialog>
#include <QImage>

class QFrame;
class QToolBar;
class QToolButton;
class TFileListBox;
class TPanel;
class TStretchImage;

// "Formular-Ansichten...": the pages of the official EÜR form as pictures,
// so that the report's line numbers and field codes can be compared with
// the form. flb lists the page files of a folder, Image1 shows the selected
// one, fitted into the window with its proportions and centred.
//
// Caller protocol: create it, set flb's folder and pattern, read the list
// (flb->UpdateFileList()), show it modally, free it. The placement is kept
// under "Formular"; without one the window opens maximised. It keeps its own
// fonts (no ApplyFormFont).
class Tf_formular : public QDialog
{
    Q_OBJECT

public:
    explicit Tf_formular(QWidget *parent = nullptr);
    ~Tf_formular() override;

    TPanel *Panel1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr; // "Schließen"
    QFrame *Shape1 = nullptr;           // the line under the tool bar
    TFileListBox *flb = nullptr;
    TStretchImage *Image1 = nullptr;

    // The page shown; empty while none is.
    const QImage &Picture() const { return m_picture; }

    void FormCreate();
    void FormShow();
    // Shows the selected page. A file that cannot be read as a picture
    // raises FileError; the picture is then empty.
    void flbClick();
    void ToolButton1Click();
    void FormDestroy();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void SetPicture(const QImage &Picture);

    QImage m_picture;
};
