#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QScrollArea;
class QSplitter;
class QToolBar;
class QToolButton;
class TPanel;

// "Anlagen": the receipt attachments of one booking, a modal window. Files
// lists the links (full paths of picture files), the selected one is shown
// at the zoom chosen in cbZoom; links are added and removed here, and a file
// opens in the desktop's own program. Files on disk are never touched.
//
// Caller protocol: create it, set BelegNr and BelegDatum, add the paths of
// the attachment list to Files in order (SetPaths), show it modally; on
// mrOK take Paths() and store them (JoinAttachmentList); free it. On Cancel
// the caller changes nothing.
//
// The picture lives in the program-wide SourceBitmap and ZoomBitmap
// (bookings/Attachments.h), which outlive the window. The placement is kept
// under "Scann"; the zoom always starts at "Ganze Seite".
class TFrame_Scanner : public QDialog
{
    Q_OBJECT

public:
    explicit TFrame_Scanner(QWidget *parent = nullptr);
    ~TFrame_Scanner() override;

    // Tool bar: "Übernehmen" (OK), "Abbrechen", "Hilfe".
    QToolBar *ToolBar1 = nullptr;
    QToolButton *bnToolOK = nullptr;
    QToolButton *bnToolESC = nullptr;
    QToolButton *ToolButton1 = nullptr;

    // The bar under it. The scanning controls and the rotation buttons are
    // hidden.
    TPanel *PnTools = nullptr;
    QToolButton *sbNewScanFile = nullptr; // "&Neu scannen"
    QFrame *Bevel1 = nullptr;
    QToolButton *bnQuelle = nullptr;      // "Quelle"
    QFrame *Bevel2 = nullptr;
    QToolButton *bnAdd = nullptr;         // adds a link
    QToolButton *s100 = nullptr;          // "100%"
    QToolButton *sbreit = nullptr;        // "Fensterbreite"
    QToolButton *sganz = nullptr;         // "Ganze Seite"
    QComboBox *cbZoom = nullptr;
    QToolButton *sbRotateLeft = nullptr;
    QToolButton *sbRotateRight = nullptr;

    // The middle: the list, the splitter and the picture.
    QWidget *PnBack = nullptr;
    QSplitter *Splitter1 = nullptr;
    QListWidget *Files = nullptr;         // the working list of paths
    QScrollArea *ScrollPic = nullptr;
    QWidget *PaintBoxPic = nullptr;

    // The bar at the bottom: the selected file's folder, and the size text.
    TPanel *PnPicOptions = nullptr;
    QLabel *lbPixelInfo = nullptr;

    // The pop-up menu of Files.
    QMenu *PopFiles = nullptr;
    QAction *mnu_openFile = nullptr;      // "Öffnen"
    QAction *mnu_OpenWith = nullptr;      // "Öffnen mit...", hidden
    QAction *mnu_FileCopy = nullptr;      // "Kopieren", hidden
    QAction *mnu_Rename = nullptr;        // "Umbenennen..."
    QAction *pop_NewLink = nullptr;       // "Neue Verknüpfung"
    QAction *Verknpfunglsen1 = nullptr;   // "Verknüpfung lösen"
    QAction *mnu_Delete = nullptr;        // "Löschen"

    // The filter of the open dialog OD1.
    static const QString OD1Filter;

    // Set by the caller; nothing in the window reads them.
    QString BelegNr;
    QString BelegDatum;

    // Where the zoomed picture is drawn on the paint box. Its width and
    // height are the zoomed picture's: right = left + width.
    QRect ZoomRect;
    // While set, the picture is not painted; the next zoom scrolls to the
    // top left and clears it.
    bool SuppressPaint = false;

    // The scanning code's own picture and file name (always empty).
    QImage ScanBitmap;
    QString ScanFileName;

    // The paths of Files, in order; SetPaths fills Files with them.
    QStringList Paths() const;
    void SetPaths(const QStringList &Paths);

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FilesClick();
    void FilesDrawItem(QPainter *Canvas, int Index, const QRect &Rect, bool Selected);
    void cbZoomClick();
    void s100Click();
    void sbreitClick();
    void sganzClick();
    void PnBackResize();
    void PaintBoxPicPaint(QPainter *Canvas);
    void pop_NewLinkClick();
    void Verknpfunglsen1Click();
    void mnu_openFileClick();
    void bnToolOKClick();
    void bnToolESCClick();
    // "Umbenennen...", "Löschen", "Hilfe", "Öffnen mit...", "Kopieren":
    // nothing.
    void mnu_RenameClick();
    void mnu_DeleteClick();
    void ToolButton1Click();
    void mnu_OpenWithClick();
    void mnu_FileCopyClick();
    // The empty handler of the hidden "&Neu scannen".
    void sbNewScanFileClick();
    // The hidden "Quelle": chooses the scanner, and names what failed.
    void bnQuelleClick();

    // Reads a shown picture file into SourceBitmap and sets the size text;
    // any other file empties both pictures, and the size text says why
    // (PictureFaultText).
    void LoadPicture(const QString &Path);
    // Sizes the paint box for the zoom mode, sets ZoomRect and fills
    // ZoomBitmap. Nothing while the window is hidden or Bitmap is empty.
    void ZoomPicture(const QImage &Bitmap);

    // Writes ScanBitmap to ScanFileName; nothing calls it.
    void SaveImage();

    // Escape and the close box: Cancel, as "Abbrechen".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void BindHandlers();
    void SetZoomItem(const QString &Text);
    // Places the paint box in the scroll box and sizes the scroll box's
    // client to cover it.
    void PlacePaintBox();

    bool m_placed = false; // a stored placement was applied
    int m_rowAtPress = -1; // Files' current row when the last press began
};
