// Receipt attachments: the attachments window opened from the booking list
// and from the booking dialog, its list, its picture and its zoom, and the
// links stored in the data file.
#include "app/QtPlatformDialogs.h"
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "bookings/Attachments.h"
#include "bookings/TFrame_Scanner.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "bookings/TBillGrid.h"
#include "bookings/TBillModel.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/THeaderGrid.h"
#include "data/qv_csv.h"
#include "tests/bookings/PictureFiles.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QChar S(3);

class AttachmentsWindowTest : public MainWindowFixture
{
protected:
    QString dataFile() const { return documents() + "/Quittoria.qto"; }
    QString belege() const { return env.root() + "/Belege"; }

    // A picture file in the receipt folder.
    QString picture(const QString &Name, QSize Size, const char *Format)
    {
        QImage image(Size, QImage::Format_RGB888);
        image.fill(QColor(200, 30, 30));
        const QString path = belege() + "/" + Name;
        TestEnvironment::writeFile(path, QByteArray());
        EXPECT_TRUE(image.save(path, Format)) << Name.toStdString();
        return path;
    }

    // One booking with these links, selected in the list.
    void start(const QString &Bildliste)
    {
        writeDataFile(dataFile(), {row({{"Beleg", "7"}, {"Datum", "03.02.2011"}, {"Buchungstext", "Toner"},
                                        {"Aus", "30,00"}, {"ID", "2"}, {"Bildliste", Bildliste}})});
        startProgram();
        window()->sgBill->SetRow(0);
    }

    // The Bildliste of the booking as the data file holds it.
    QString storedList() const
    {
        TcsvList file(QChar(1), QChar(8));
        EXPECT_TRUE(file.LoadFromFile(dataFile(), DefaultFieldList));
        return file.GetValue("Bildliste", 0);
    }

    // Queues the answer for the next attachments window: shown, worked by
    // Work, answered with its result.
    void answer(std::function<void(TFrame_Scanner *)> Work, bool Front = false)
    {
        const std::function<int(QDialog *)> run = [Work](QDialog *Shown) {
            auto *frame = qobject_cast<TFrame_Scanner *>(Shown);
            EXPECT_TRUE(frame) << "not the attachments window";
            if (!frame)
                return int(mrCancel);
            frame->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
            Work(frame);
            return frame->result();
        };
        if (Front)
            dialogs.modalAnswers.prepend(run);
        else
            dialogs.modalAnswers.append(run);
    }

    static void select(TFrame_Scanner *f, int Row) { f->Files->setCurrentRow(Row); }

    // Whether the booking list draws the attachment mark in the booking's
    // Beleg cell.
    bool attachmentMark() const
    {
        for (int col = 0; col < window()->sghc1->columnCount(); ++col)
            if (window()->sghc1->Title(col) == "Beleg") {
                TBillModel *model = window()->sgBill->Model();
                return model->data(model->index(0, col), TBillModel::AttachmentRole).toBool();
            }
        ADD_FAILURE() << "no column Beleg";
        return false;
    }
};

} // namespace

// The window lists the links, shows the first; OK without a change stores
// the same text and saves the file.
TEST_F(AttachmentsWindowTest, ListShownAndStoredAgain)
{
    const QString a = picture("a.jpg", {640, 480}, "JPEG");
    const QString b = picture("b.bmp", {1024, 768}, "BMP");
    start(a + S + b);
    // The file on disk is dated back from here on: only a save brings its
    // time forward. (Its content stays, else the save would rightly refuse
    // to write over a file that another program has changed.)
    const QDateTime past(QDate(2000, 1, 1), QTime(12, 0));
    {
        QFile file(dataFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }

    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->windowTitle(), "Anlagen");
        EXPECT_EQ(f->BelegNr, "7");
        EXPECT_EQ(f->BelegDatum, "03.02.2011");
        EXPECT_EQ(f->Paths(), QStringList({a, b}));
        EXPECT_EQ(f->Files->currentRow(), 0);
        EXPECT_TRUE(f->Files->item(0)->isSelected());
        EXPECT_EQ(f->cbZoom->currentText(), "Ganze Seite");
        EXPECT_EQ(f->lbPixelInfo->text(), "640 x 480 Pixel");
        EXPECT_EQ(f->PnPicOptions->Caption(), " " + belege());
        EXPECT_EQ(SourceBitmap.size(), QSize(640, 480));
        EXPECT_FALSE(ZoomBitmap.isNull());
        EXPECT_EQ(ZoomBitmap.size(), f->ZoomRect.size());

        select(f, 1);
        EXPECT_EQ(f->lbPixelInfo->text(), "16M, 1024 x 768 Pixel");
        EXPECT_EQ(SourceBitmap.size(), QSize(1024, 768));
        f->bnToolOK->click();
    });
    window()->sbAtt->click();

    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(DataList->GetValue("Bildliste", 0), a + S + b);
    EXPECT_GT(QFileInfo(dataFile()).lastModified(), past);
    EXPECT_EQ(storedList(), a + S + b);
    EXPECT_TRUE(dialogs.errors().isEmpty());
    // The shared pictures outlive the window with the last one shown.
    EXPECT_EQ(SourceBitmap.size(), QSize(1024, 768));
}

// Removing both links leaves the picture as it was and stores the empty
// text; the files stay on disk.
TEST_F(AttachmentsWindowTest, RemovingBothLinks)
{
    const QString a = picture("a.jpg", {640, 480}, "JPEG");
    const QString b = picture("b.bmp", {1024, 768}, "BMP");
    start(a + S + b);

    answer([&](TFrame_Scanner *f) {
        dialogs.boxAnswers = {mrYes, mrYes};
        f->Verknpfunglsen1->trigger();
        EXPECT_EQ(f->Paths(), QStringList({b}));
        EXPECT_EQ(SourceBitmap.size(), QSize(640, 480));
        EXPECT_EQ(f->PnPicOptions->Caption(), " " + belege());
        // No item took the place of the one removed.
        EXPECT_EQ(f->Files->currentRow(), -1);
        f->Verknpfunglsen1->trigger();
        EXPECT_EQ(f->Paths(), QStringList({b}));

        select(f, 0);
        f->Verknpfunglsen1->trigger();
        EXPECT_TRUE(f->Paths().isEmpty());
        EXPECT_EQ(SourceBitmap.size(), QSize(1024, 768));
        f->Verknpfunglsen1->trigger();
        f->bnToolOK->click();
    });
    window()->mnu_Att->trigger();

    EXPECT_EQ(dialogs.messages(), QStringList({"Verknüpfung wirklich entfernen?", "Verknüpfung wirklich entfernen?"}));
    EXPECT_EQ(DataList->GetValue("Bildliste", 0), "");
    EXPECT_EQ(storedList(), "");
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
}

// "No" keeps the link; "Abbrechen" drops every change of the window and
// writes nothing.
TEST_F(AttachmentsWindowTest, NoAndCancelChangeNothing)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    const QString c = picture("c.jpg", {64, 48}, "JPEG");
    start(a);
    const QByteArray before = TestEnvironment::readFile(dataFile());

    answer([&](TFrame_Scanner *f) {
        dialogs.boxAnswers = {mrNo, mrCancel};
        f->Verknpfunglsen1->trigger();
        f->Verknpfunglsen1->trigger();
        EXPECT_EQ(f->Paths(), QStringList({a}));
        dialogs.fileAnswers = {c};
        f->bnAdd->click();
        EXPECT_EQ(f->Paths(), QStringList({a, c}));
        f->bnToolESC->click();
        EXPECT_EQ(f->result(), mrCancel);
    });
    window()->mnu_AttClick();

    EXPECT_EQ(DataList->GetValue("Bildliste", 0), a);
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), before);
}

// The same file added twice is listed twice; each time it becomes the only
// selected item and is shown.
TEST_F(AttachmentsWindowTest, AddingTheSameFileTwice)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    const QString c = picture("c.bmp", {32, 16}, "BMP");
    start(a);

    answer([&](TFrame_Scanner *f) {
        dialogs.fileAnswers = {c, "", c};
        f->bnAdd->click();
        f->pop_NewLink->trigger(); // cancelled
        f->pop_NewLink->trigger();
        EXPECT_EQ(f->Paths(), QStringList({a, c, c}));
        EXPECT_EQ(f->Files->currentRow(), 2);
        EXPECT_EQ(f->Files->selectedItems().size(), 1);
        EXPECT_EQ(f->lbPixelInfo->text(), "16M, 32 x 16 Pixel");
        EXPECT_EQ(SourceBitmap.size(), QSize(32, 16));
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();

    EXPECT_EQ(dialogs.lastFilter, "Grafikdateien (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|Alle Dateien (*)|*");
    EXPECT_EQ(storedList(), a + S + c + S + c);
}

// A receipt that is no picture is chosen through the dialog's second
// filter: linked and stored like a picture, shown as no picture, opened
// with the desktop's program.
TEST_F(AttachmentsWindowTest, ReceiptThatIsNoPicture)
{
    env.unsetEnv("GNOME_DESKTOP_SESSION_ID");
    env.unsetEnv("KDE_FULL_SESSION");
    env.setEnv("DESKTOP_SESSION", "gnome");
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    const QString pdf = belege() + "/Rechnung.pdf";
    TestEnvironment::writeFile(pdf, "%PDF-1.4\n");
    start(a);

    answer([&](TFrame_Scanner *f) {
        dialogs.fileAnswers = {pdf};
        f->pop_NewLink->trigger();
        // What the file dialog offers: the pictures, and every file.
        EXPECT_EQ(QtPlatformDialogs::QtFilter(dialogs.lastFilter),
                  "Grafikdateien (*.bmp *.jpg *.jpeg *.png);;Alle Dateien (*)");
        EXPECT_EQ(f->Paths(), QStringList({a, pdf}));
        EXPECT_EQ(f->Files->currentRow(), 1);
        EXPECT_EQ(SourceBitmap.size(), QSize(0, 0));
        EXPECT_EQ(f->lbPixelInfo->text(), "Keine Vorschau für „.pdf“-Dateien.");
        f->mnu_openFile->trigger();
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();

    ASSERT_EQ(dialogs.started.size(), 1);
    EXPECT_EQ(dialogs.started.at(0).arguments, QStringList({pdf}));
    EXPECT_EQ(storedList(), a + S + pdf);
}

// A name the data file cannot keep as it is is not linked.
TEST_F(AttachmentsWindowTest, NameTheFileCannotKeep)
{
    start(QString());
    answer([&](TFrame_Scanner *f) {
        dialogs.fileAnswers = {belege() + "/zwei\nZeilen.jpg"};
        f->bnAdd->click();
        EXPECT_TRUE(f->Paths().isEmpty());
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().at(0).contains("kann nicht verknüpft werden"));
    EXPECT_EQ(storedList(), "");
}

// Only ".bmp", ".jpg" and ".png" files, in any case, are shown. Any other
// link empties the picture, and the size text of the receipt before gives
// way to the reason: a kind of file not shown, a file that is no picture, a
// missing file.
TEST_F(AttachmentsWindowTest, WhichFilesAreShown)
{
    struct Case
    {
        QString path;
        QSize shown; // 0 x 0: no picture
        QString text;
    };
    TestEnvironment::writeFile(belege() + "/kaputt.jpg", "kein Bild");
    TestEnvironment::writeFile(belege() + "/Rechnung.pdf", "%PDF-1.4");
    const Case cases[] = {
        {picture("SCAN.JPG", {50, 40}, "JPEG"), {50, 40}, "50 x 40 Pixel"},
        {picture("scan.jpeg", {60, 40}, "JPEG"), {0, 0}, "Keine Vorschau für „.jpeg“-Dateien."},
        {picture("Beleg.png", {30, 20}, "PNG"), {30, 20}, "30 x 20 Pixel"},
        {picture("scan.JPG.txt", {70, 40}, "JPEG"), {0, 0}, "Keine Vorschau für „.txt“-Dateien."},
        {picture("Beleg.PNG", {31, 20}, "PNG"), {31, 20}, "31 x 20 Pixel"},
        {belege() + "/Rechnung.pdf", {0, 0}, "Keine Vorschau für „.pdf“-Dateien."},
        {picture("ohne Endung", {32, 20}, "PNG"), {0, 0}, "Keine Vorschau für Dateien ohne Endung."},
        {belege() + "/kaputt.jpg", {0, 0}, "Die Datei ist kein lesbares Bild."},
        {belege() + "/fehlt.jpg", {0, 0}, "Die Datei fehlt."},
        {belege() + "/fehlt.png", {0, 0}, "Die Datei fehlt."},
    };
    QStringList paths;
    for (const Case &c : cases)
        paths << c.path;
    start(JoinAttachmentList(paths));

    answer([&](TFrame_Scanner *f) {
        // Moving down key by key, as a user goes through the list.
        for (int row = 0; row < f->Files->count(); ++row) {
            SCOPED_TRACE(f->Files->item(row)->text().toStdString());
            if (row > 0)
                QTest::keyClick(f->Files, Qt::Key_Down);
            ASSERT_EQ(f->Files->currentRow(), row);
            EXPECT_EQ(SourceBitmap.size(), cases[row].shown);
            EXPECT_EQ(ZoomBitmap.isNull(), cases[row].shown.isEmpty());
            EXPECT_EQ(f->lbPixelInfo->text(), cases[row].text);
            EXPECT_EQ(f->PnPicOptions->Caption(), " " + belege());
        }
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
    // A link to a file that is missing or shows nothing stays a link.
    EXPECT_EQ(storedList(), JoinAttachmentList(paths));
}

// A click on a receipt loads it, also when it is the current one already:
// a file that was missing and is back shows at once, one that went away
// says so. "Öffnen" on a missing file says it is missing and starts no
// opener.
TEST_F(AttachmentsWindowTest, AClickLoadsTheClickedReceipt)
{
    env.setEnv("DESKTOP_SESSION", "gnome");
    const QString a = belege() + "/a.jpg";
    const QString b = picture("b.jpg", {32, 24}, "JPEG");
    start(a + S + b);

    answer([&](TFrame_Scanner *f) {
        const auto click = [f](int Row) {
            QTest::mouseClick(f->Files->viewport(), Qt::LeftButton, {},
                              f->Files->visualItemRect(f->Files->item(Row)).center());
        };
        EXPECT_EQ(f->Files->currentRow(), 0);
        EXPECT_TRUE(SourceBitmap.isNull());
        EXPECT_EQ(f->lbPixelInfo->text(), "Die Datei fehlt.");

        f->mnu_openFile->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().at(0),
                  "Die Datei „" + a + "“ fehlt. Sie wurde vielleicht verschoben, umbenannt oder gelöscht.");
        EXPECT_TRUE(dialogs.started.isEmpty());

        picture("a.jpg", {40, 30}, "JPEG");
        click(0);
        EXPECT_EQ(f->Files->currentRow(), 0);
        EXPECT_EQ(SourceBitmap.size(), QSize(40, 30));
        EXPECT_EQ(f->lbPixelInfo->text(), "40 x 30 Pixel");
        EXPECT_FALSE(ZoomBitmap.isNull());

        click(1);
        EXPECT_EQ(SourceBitmap.size(), QSize(32, 24));
        ASSERT_TRUE(QFile::remove(b));
        click(1);
        EXPECT_TRUE(SourceBitmap.isNull());
        EXPECT_TRUE(ZoomBitmap.isNull());
        EXPECT_EQ(f->lbPixelInfo->text(), "Die Datei fehlt.");
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A file moved away after it was linked shows no picture and says it is
// missing; its link stays until the user removes it, and nothing on disk is
// touched.
TEST_F(AttachmentsWindowTest, MovedFileKeepsItsLink)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    const QString b = picture("b.jpg", {32, 24}, "JPEG");
    start(a + S + b);
    ASSERT_TRUE(QDir().mkpath(env.root() + "/Archiv"));
    ASSERT_TRUE(QFile::rename(a, env.root() + "/Archiv/a.jpg"));

    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->Files->currentRow(), 0);
        EXPECT_TRUE(SourceBitmap.isNull());
        EXPECT_EQ(f->lbPixelInfo->text(), "Die Datei fehlt.");
        select(f, 1);
        EXPECT_EQ(SourceBitmap.size(), QSize(32, 24));
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(storedList(), a + S + b);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(env.root() + "/Archiv/a.jpg"));
    EXPECT_TRUE(QFile::exists(b));
}

// The size text of BMP files of every depth, made byte by byte, and of a
// JPEG file. A depth the reader cannot read is no picture.
TEST_F(AttachmentsWindowTest, SizeTextOfEachDepth)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *text;
    };
    const Case cases[] = {
        {"d1.bmp", PictureFiles::Bmp({11, 7}, 1), "2F, 11 x 7 Pixel"},
        {"d4.bmp", PictureFiles::Bmp({12, 7}, 4), "16F, 12 x 7 Pixel"},
        {"d8.bmp", PictureFiles::Bmp({13, 7}, 8), "256F, 13 x 7 Pixel"},
        {"d16.bmp", PictureFiles::Bmp({14, 7}, 16), "16k, 14 x 7 Pixel"},
        {"d24.bmp", PictureFiles::Bmp({1024, 768}, 24), "16M, 1024 x 768 Pixel"},
        {"d32.bmp", PictureFiles::Bmp({16, 7}, 32), "16M+, 16 x 7 Pixel"},
        {"d2.bmp", PictureFiles::Bmp({17, 7}, 2), "Die Datei ist kein lesbares Bild."},
        {"foto.jpg", PictureFiles::Jpeg({640, 480}), "640 x 480 Pixel"},
    };
    QStringList paths;
    for (const Case &c : cases) {
        paths << belege() + "/" + c.name;
        TestEnvironment::writeFile(paths.last(), c.bytes);
    }
    start(JoinAttachmentList(paths));

    answer([&](TFrame_Scanner *f) {
        for (int row = 0; row < f->Files->count(); ++row) {
            SCOPED_TRACE(cases[row].name);
            select(f, row);
            EXPECT_EQ(f->lbPixelInfo->text(), cases[row].text);
        }
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
}

// A picture too large to hold, whether a real scan or a damaged header,
// shows no picture, and the size text says it is too large; no message. A
// zoom too large to make leaves the view empty.
TEST_F(AttachmentsWindowTest, HugePicturesShowNothing)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    const QString scan = belege() + "/scan.bmp";
    TestEnvironment::writeFile(scan, PictureFiles::Bmp({5, 1}, 1, QSize(20000, 20000)));
    const QString damaged = belege() + "/kaputt.jpg";
    TestEnvironment::writeFile(damaged, PictureFiles::Jpeg({16, 16}, QSize(60000, 60000)));
    start(JoinAttachmentList({a, scan, damaged}));

    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->lbPixelInfo->text(), "64 x 48 Pixel");
        for (const int row : {1, 2}) {
            SCOPED_TRACE(row);
            select(f, row);
            EXPECT_TRUE(SourceBitmap.isNull());
            EXPECT_TRUE(ZoomBitmap.isNull());
            EXPECT_EQ(f->lbPixelInfo->text(), "Das Bild ist zu groß für die Vorschau (mehr als 67 Millionen Pixel).");
        }

        select(f, 0);
        f->cbZoom->setEditText("500000%");
        f->cbZoomClick();
        EXPECT_EQ(f->PaintBoxPic->size(), QSize(320000, 240000));
        EXPECT_TRUE(ZoomBitmap.isNull());
        f->PaintBoxPic->repaint();
        f->s100->click();
        EXPECT_EQ(ZoomBitmap.size(), QSize(64, 48));
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(storedList(), JoinAttachmentList({a, scan, damaged}));
}

// Names with blanks, quotes, umlauts, the euro sign or a leading '-' are
// stored, listed, shown and opened as they are; a relative name that
// begins with '-' reaches the opener as a file, not as an option.
TEST_F(AttachmentsWindowTest, OddNamesAsThemselves)
{
    env.unsetEnv("GNOME_DESKTOP_SESSION_ID");
    env.unsetEnv("KDE_FULL_SESSION");
    env.setEnv("DESKTOP_SESSION", "gnome");
    const QStringList names = {"Belege 2011/Quittung \"Müller\" & Söhne.jpg", "Belege 2011/O'Brien 5 €.jpg",
                               "Belege 2011/-Beleg.jpg", "Belege 2011/--help.jpg"};
    QStringList paths;
    for (const QString &name : names)
        paths << picture(name, {20, 10}, "JPEG");
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(env.cwd() + "/-relativ.jpg", "JPEG"));
    paths << "-relativ.jpg";
    start(paths.first());

    answer([&](TFrame_Scanner *f) {
        // Added one by one through the open dialog.
        for (int i = 1; i < paths.size(); ++i) {
            dialogs.fileAnswers = {paths.at(i)};
            f->bnAdd->click();
        }
        EXPECT_EQ(f->Paths(), paths);
        for (int row = 0; row < paths.size(); ++row) {
            SCOPED_TRACE(paths.at(row).toStdString());
            select(f, row);
            EXPECT_EQ(f->Files->item(row)->text(), paths.at(row));
            EXPECT_EQ(SourceBitmap.size(), row < 4 ? QSize(20, 10) : QSize(30, 10));
            f->mnu_openFile->trigger();
        }
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();

    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(storedList(), JoinAttachmentList(paths));
    ASSERT_EQ(dialogs.started.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(dialogs.started.at(i).program, "gnome-open");
        EXPECT_EQ(dialogs.started.at(i).arguments, QStringList({i < 4 ? paths.at(i) : "./-relativ.jpg"}));
    }
}

// The attachment mark of the booking list follows the links stored.
TEST_F(AttachmentsWindowTest, MarkFollowsTheLinks)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    start(QString());
    EXPECT_FALSE(attachmentMark());

    answer([&](TFrame_Scanner *f) {
        dialogs.fileAnswers = {a};
        f->bnAdd->click();
        f->bnToolOK->click();
    });
    window()->sbAtt->click();
    EXPECT_TRUE(attachmentMark());
    EXPECT_EQ(storedList(), a);

    answer([&](TFrame_Scanner *f) {
        dialogs.boxAnswers = {mrYes};
        f->Verknpfunglsen1->trigger();
        f->bnToolOK->click();
    });
    window()->mnu_Att->trigger();
    EXPECT_FALSE(attachmentMark());
    EXPECT_EQ(storedList(), "");
}

// The paint box: 10 pixels from the left when wider than the scroll box,
// else centred; always 2 from the top. The zoom buttons choose their item.
TEST_F(AttachmentsWindowTest, ZoomAndPlacement)
{
    const QString wide = picture("breit.jpg", {2000, 300}, "JPEG");
    const QString small = picture("klein.jpg", {100, 80}, "JPEG");
    start(wide + S + small);

    answer([&](TFrame_Scanner *f) {
        const QSize box = f->ScrollPic->size();
        EXPECT_EQ(f->PaintBoxPic->size(), ZoomLayout("Ganze Seite", {2000, 300}, box).PaintBox);

        struct Case {
            QToolButton *button;
            const char *item;
            int row;
            QSize size;
            int left;
        };
        const Case cases[] = {
            {f->s100, "100%", 0, {2000, 300}, 10},
            {f->s100, "100%", 1, {100, 80}, (box.width() - 100) / 2},
            {f->sbreit, "Fensterbreite", 1, ZoomLayout("Fensterbreite", {100, 80}, box).PaintBox,
             (box.width() - (box.width() - 60)) / 2},
            {f->sganz, "Ganze Seite", 1, {100, 80}, (box.width() - 100) / 2},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.item);
            select(f, c.row);
            c.button->click();
            EXPECT_EQ(f->cbZoom->currentText(), c.item);
            EXPECT_EQ(f->PaintBoxPic->size(), c.size);
            EXPECT_EQ(f->PaintBoxPic->pos(), QPoint(c.left, 2));
            EXPECT_EQ(f->ZoomRect, QRect(QPoint(0, 0), c.size));
            EXPECT_EQ(ZoomBitmap.size(), c.size);
        }

        // A smaller window fits the picture again.
        f->sganz->click();
        f->resize(600, 400);
        QApplication::processEvents();
        ASSERT_NE(f->ScrollPic->size(), box);
        EXPECT_EQ(f->PaintBoxPic->size(), ZoomLayout("Ganze Seite", {100, 80}, f->ScrollPic->size()).PaintBox);
        EXPECT_EQ(f->PaintBoxPic->pos(), QPoint((f->ScrollPic->width() - f->PaintBoxPic->width()) / 2, 2));

        // A zoom typed into the box counts with Enter, an item's text and
        // any other alike; a text that is no number shows the picture at
        // its own size.
        struct Typed {
            const char *text;
            QSize size;
        };
        const Typed typed[] = {{"50%", {50, 40}}, {"30%", {30, 24}}, {"abc", {100, 80}}, {"250", {250, 200}}};
        QLineEdit *edit = f->cbZoom->lineEdit();
        for (const Typed &t : typed) {
            SCOPED_TRACE(t.text);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, t.text);
            EXPECT_NE(f->PaintBoxPic->size(), t.size) << "zoomed before Enter";
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(f->cbZoom->currentText(), t.text);
            EXPECT_EQ(f->PaintBoxPic->size(), t.size);
            EXPECT_TRUE(f->isVisible());
        }
        // Until Enter, the box's own text counts again at the next zoom.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "10%");
        f->PnBackResize();
        EXPECT_EQ(f->PaintBoxPic->size(), QSize(10, 8));
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
}

// A window opened with no link empties the shared pictures.
TEST_F(AttachmentsWindowTest, WindowWithoutLinks)
{
    start(QString());
    SourceBitmap = QImage(10, 10, QImage::Format_RGB32);
    ZoomBitmap = QImage(10, 10, QImage::Format_RGB32);
    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->Files->count(), 0);
        EXPECT_TRUE(SourceBitmap.isNull());
        EXPECT_TRUE(ZoomBitmap.isNull());
        EXPECT_EQ(f->lbPixelInfo->text(), "Pixel");
        // Commands that need an item do nothing.
        f->mnu_openFile->trigger();
        f->Verknpfunglsen1->trigger();
        f->bnToolOK->click();
    });
    window()->mnu_AttClick();
    EXPECT_TRUE(dialogs.started.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Without a booking there is nothing to open the window for.
TEST_F(AttachmentsWindowTest, EmptyListOpensNothing)
{
    startProgram();
    window()->mnu_AttClick();
    window()->sbAtt->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// "Öffnen" and a double click open the selected file, or the first, with
// the desktop's opener. An opener that starts and then ends with an error
// (no viewer installed) is reported, naming the file, when it ends: while
// the window is open or after.
TEST_F(AttachmentsWindowTest, OpeningAFile)
{
    env.unsetEnv("GNOME_DESKTOP_SESSION_ID");
    env.unsetEnv("KDE_FULL_SESSION");
    env.setEnv("DESKTOP_SESSION", "gnome");
    const QString a = picture("a b.jpg", {16, 16}, "JPEG");
    const QString b = picture("b.jpg", {16, 16}, "JPEG");
    start(a + S + b);

    const QString hint = " Vielleicht ist kein passendes Anzeigeprogramm installiert.";
    answer([&](TFrame_Scanner *f) {
        f->mnu_openFile->trigger();
        ASSERT_EQ(dialogs.started.size(), 1);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        dialogs.started[0].failed(3);
        EXPECT_EQ(dialogs.messages(),
                  QStringList{"„" + a + "“ konnte nicht geöffnet werden: Das Programm „gnome-open“ endete mit dem "
                              "Fehler 3." + hint});
        dialogs.shown.clear();
        const QPoint second = f->Files->visualItemRect(f->Files->item(1)).center();
        QTest::mouseClick(f->Files->viewport(), Qt::LeftButton, {}, second);
        EXPECT_EQ(f->Files->currentRow(), 1);
        QTest::mouseDClick(f->Files->viewport(), Qt::LeftButton, {}, second);
        f->Files->setCurrentRow(-1);
        f->mnu_openFile->trigger();
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();

    ASSERT_EQ(dialogs.started.size(), 3);
    const QStringList opened = {a, b, a};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogs.started.at(i).program, "gnome-open");
        EXPECT_EQ(dialogs.started.at(i).arguments, QStringList({opened.at(i)}));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
    dialogs.started[1].failed(-1);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"„" + b + "“ konnte nicht geöffnet werden: Das Programm „gnome-open“ brach ab." + hint});
}

// The window's fixed parts: the scanning controls and the items without
// function are hidden; the source button names the missing library.
TEST_F(AttachmentsWindowTest, HiddenScanningControls)
{
    start(QString());
    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->size(), QSize(841, 541));
        for (QWidget *hidden : {static_cast<QWidget *>(f->sbNewScanFile), static_cast<QWidget *>(f->bnQuelle),
                                static_cast<QWidget *>(f->sbRotateLeft), static_cast<QWidget *>(f->sbRotateRight),
                                static_cast<QWidget *>(f->Bevel1), static_cast<QWidget *>(f->Bevel2)})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_FALSE(f->mnu_OpenWith->isVisible());
        EXPECT_FALSE(f->mnu_FileCopy->isVisible());
        EXPECT_TRUE(f->mnu_Rename->isVisible());
        EXPECT_TRUE(f->mnu_Delete->isVisible());
        EXPECT_EQ(f->cbZoom->width(), 122);
        EXPECT_EQ(f->PnPicOptions->height(), 22);
        EXPECT_GE(f->Files->width(), 150);
        EXPECT_EQ(f->s100->toolTip(), "Bild in Originalgröße (100%) anzeigen");
        EXPECT_EQ(f->sbreit->toolTip(), "Bild in Fensterbreite anzeigen");
        EXPECT_EQ(f->sganz->toolTip(), "Bild als Ganzseitendarstellung");
        EXPECT_EQ(f->cbZoom->toolTip(), "Vergrößerungsfaktor wählen ");
        EXPECT_EQ(f->bnQuelle->toolTip(), "Eingabequelle wählen");
        EXPECT_EQ(f->sbNewScanFile->toolTip(), "Neues Bild scannen");
        EXPECT_EQ(f->sbRotateLeft->toolTip(), "Bild um 90% nach links drehen (Taste L)");
        EXPECT_EQ(f->sbRotateRight->toolTip(), "Bild um 90% nach rechts drehen (Taste R)");
        EXPECT_EQ(f->lbPixelInfo->text(), "Pixel");
        EXPECT_EQ(f->Files->selectionMode(), QAbstractItemView::ExtendedSelection);

        QStringList zoom;
        for (int i = 0; i < f->cbZoom->count(); ++i)
            zoom << f->cbZoom->itemText(i);
        EXPECT_EQ(zoom, QStringList({"10%", "25%", "50%", "75%", "100%", "150%", "200%", "Fensterbreite",
                                     "Ganze Seite"}));
        EXPECT_EQ(f->cbZoom->currentText(), "Ganze Seite");

        // The pop-up menu in order, separators as empty texts; the items
        // without function do nothing.
        QStringList items;
        for (const QAction *item : f->PopFiles->actions())
            items << (item->isSeparator() ? QString() : item->text());
        EXPECT_EQ(items, QStringList({"Öffnen", "Öffnen mit...", "", "Kopieren", "Umbenennen...", "",
                                      "Neue Verknüpfung", "Verknüpfung lösen", "", "Löschen"}));
        QStringList tools;
        for (QAction *item : f->ToolBar1->actions())
            tools << (item->isSeparator() ? QString()
                                          : f->ToolBar1->widgetForAction(item)->property("text").toString());
        EXPECT_EQ(tools, QStringList({"Übernehmen", "", "Abbrechen", "", "Hilfe"}));
        for (QAction *idle : {f->mnu_Rename, f->mnu_Delete, f->mnu_OpenWith, f->mnu_FileCopy})
            idle->trigger();
        f->ToolButton1->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.texts("open").size(), 0);

        f->bnQuelleClick();
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
    EXPECT_EQ(dialogs.messages(), QStringList({"Die Datei eztw32.dll konnte nicht gefunden werden!"}));
}

// The placement persists under "Scann"; the zoom always starts at
// "Ganze Seite".
TEST_F(AttachmentsWindowTest, PlacementPersists)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    start(a);
    QRect placed;
    answer([&](TFrame_Scanner *f) {
        f->setGeometry(30, 40, 700, 500);
        placed = f->geometry();
        f->s100->click();
        f->bnToolESC->click();
    });
    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->geometry(), placed);
        EXPECT_EQ(f->cbZoom->currentText(), "Ganze Seite");
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
    window()->mnu_AttClick();
    const QString value = settingsValue(readSettings(), GetHostName() + ":WinPos", "Scann");
    EXPECT_EQ(value, QString("%1^%2^%3^%4^1^").arg(placed.left()).arg(placed.top())
                         .arg(placed.left() + placed.width()).arg(placed.top() + placed.height()));
}

// The booking dialog edits its own copy of the list; it reaches the
// booking only with the dialog's OK.
TEST_F(AttachmentsWindowTest, FromTheBookingDialog)
{
    const QString a = picture("a.jpg", {64, 48}, "JPEG");
    const QString c = picture("c.jpg", {64, 48}, "JPEG");
    start(a);

    const auto viaDialog = [&](bool ConfirmBooking) {
        dialogs.modalAnswers.append([&, ConfirmBooking](QDialog *Shown) {
            auto *f = qobject_cast<Tf_Beleg *>(Shown);
            EXPECT_TRUE(f);
            if (!f)
                return int(mrCancel);
            f->show();
            EXPECT_EQ(f->AttachmentPaths, a);
            answer(
                [&](TFrame_Scanner *s) {
                    EXPECT_EQ(s->parent(), f);
                    EXPECT_EQ(s->BelegNr, "7");
                    EXPECT_EQ(s->BelegDatum, "03.02.2011");
                    EXPECT_EQ(s->Paths(), QStringList({a}));
                    dialogs.fileAnswers = {c};
                    s->bnAdd->click();
                    s->bnToolOK->click();
                },
                true);
            f->bnAtt->click();
            EXPECT_EQ(f->AttachmentPaths, a + S + c);
            // A second visit that is cancelled keeps what the first stored.
            answer(
                [&](TFrame_Scanner *s) {
                    EXPECT_EQ(s->Paths(), QStringList({a, c}));
                    s->Verknpfunglsen1->trigger();
                    s->bnToolESC->click();
                },
                true);
            dialogs.boxAnswers = {mrYes};
            f->bnAtt->click();
            EXPECT_EQ(f->AttachmentPaths, a + S + c);
            (ConfirmBooking ? f->bnOK : f->bnESC)->click();
            return f->result();
        });
        window()->sbEdit->click();
    };

    viaDialog(false);
    EXPECT_EQ(DataList->GetValue("Bildliste", 0), a);
    EXPECT_EQ(storedList(), a);
    viaDialog(true);
    EXPECT_EQ(DataList->GetValue("Bildliste", 0), a + S + c);
    EXPECT_EQ(storedList(), a + S + c);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A new expense gets the receipts linked in its booking dialog.
TEST_F(AttachmentsWindowTest, NewExpenseWithAReceipt)
{
    const QString c = picture("c.jpg", {64, 48}, "JPEG");
    start(QString());
    dialogs.modalAnswers.append([&](QDialog *Shown) {
        auto *f = qobject_cast<Tf_Beleg *>(Shown);
        EXPECT_TRUE(f);
        if (!f)
            return int(mrCancel);
        f->show();
        EXPECT_TRUE(f->bnAtt->isVisible());
        f->edBuchung->setFocus();
        QTest::keyClicks(f->edBuchung, "Papier");
        f->edBetrag->setFocus();
        QTest::keyClicks(f->edBetrag, "5,00");
        answer(
            [&](TFrame_Scanner *s) {
                EXPECT_TRUE(s->Paths().isEmpty());
                dialogs.fileAnswers = {c};
                s->bnAdd->click();
                s->bnToolOK->click();
            },
            true);
        f->bnAtt->click();
        f->bnOK->click();
        return f->result();
    });
    window()->sbOut->click();

    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(DataList->GetValue("Buchungstext", 1), "Papier");
    EXPECT_EQ(DataList->GetValue("Bildliste", 1), c);
    TcsvList file(QChar(1), QChar(8));
    ASSERT_TRUE(file.LoadFromFile(dataFile(), DefaultFieldList));
    EXPECT_EQ(file.GetValue("Bildliste", 1), c);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
}

namespace {

// A photographed till receipt: a strip of paper on a dark desk, printed in
// a monospaced font. 1240 x 1754 pixels, an A4 page at 150 dpi.
QImage receipt()
{
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.fill(QColor(70, 60, 50));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(620, 877);
    painter.rotate(-2);
    painter.translate(-360, -800);
    painter.fillRect(QRect(0, 0, 720, 1600), QColor(250, 248, 240));
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const char *const lines[] = {
        "     Bürobedarf Müller GmbH", "   Hauptstraße 12, 10115 Berlin", "     USt-IdNr. DE123456789", "",
        "Quittung Nr. 2011-0347", "Datum: 03.02.2011  10:42", "--------------------------------",
        "Toner HP 85A        1 x   21,85", "Kopierpapier A4     2 x    2,50", "Ordner breit        1 x    1,06",
        "--------------------------------", "Summe netto              25,21", "MwSt 19 %                 4,79",
        "================================", "Gesamt EUR               30,00", "", "Bar                      50,00",
        "Rückgeld                 20,00", "", "   Vielen Dank für Ihren Einkauf!"};
    int y = 80;
    for (const char *line : lines) {
        painter.drawText(40, y, QString::fromUtf8(line));
        y += 48;
    }
    return image;
}

} // namespace

// The window as a user sees it with a receipt: the first link selected and
// drawn by name, the receipt fitted into the view and centred, the folder
// and the size text in the bottom bar. The grab is kept in the folder
// QUITTORIA_GRABS names, when set, to be looked at.
TEST_F(AttachmentsWindowTest, LooksRightWithAReceipt)
{
    const QString a = belege() + "/Quittung Bürobedarf Müller März 2011 Toner und Papier.jpg";
    TestEnvironment::writeFile(a, QByteArray());
    ASSERT_TRUE(receipt().save(a, "JPEG", 90));
    const QString b = picture("Kassenbon.bmp", {1024, 768}, "BMP");
    start(a + S + b);

    answer([&](TFrame_Scanner *f) {
        QApplication::processEvents();
        const QImage shot = f->grab().toImage();
        const QString folder = qEnvironmentVariable("QUITTORIA_GRABS");
        if (!folder.isEmpty())
            shot.save(folder + "/Anlagen.png");

        // The receipt, fitted and never enlarged, centred, 2 pixels down.
        const QSize box = f->ScrollPic->size();
        const QSize fitted = ZoomLayout("Ganze Seite", {1240, 1754}, box).PaintBox;
        EXPECT_EQ(f->PaintBoxPic->size(), fitted);
        EXPECT_EQ(f->PaintBoxPic->pos(), QPoint((box.width() - fitted.width()) / 2, 2));
        const QPoint origin = f->PaintBoxPic->mapTo(f, QPoint(0, 0));
        int differing = 0;
        for (int y = 0; y < fitted.height(); y += 7)
            for (int x = 0; x < fitted.width(); x += 7)
                differing += shot.pixel(origin + QPoint(x, y)) != ZoomBitmap.pixel(x, y);
        EXPECT_EQ(differing, 0) << "the window shows ZoomBitmap as it is";
        // The paper is light, its print dark, the desk around it darker.
        const QPoint middle = origin + QPoint(fitted.width() / 2, fitted.height() / 2);
        EXPECT_GT(qGray(shot.pixel(middle + QPoint(0, -fitted.height() / 3))), 100);
        int print = 0;
        for (int x = 0; x < fitted.width(); ++x)
            for (int y = fitted.height() / 10; y < fitted.height() / 5; ++y)
                print += qGray(shot.pixel(origin + QPoint(x, y))) < 90 && x > fitted.width() / 5
                         && x < fitted.width() * 4 / 5;
        EXPECT_GT(print, 50) << "the receipt's print";
        // Left of the picture, the view's own background.
        EXPECT_EQ(QColor(shot.pixel(origin + QPoint(-5, fitted.height() / 2))), QColor(192, 192, 192));

        // The first item selected, the second not, each showing its name
        // 22 pixels in.
        const QRect first = f->Files->visualItemRect(f->Files->item(0));
        const QPoint inList = f->Files->viewport()->mapTo(f, first.topLeft());
        const QColor highlight = f->Files->palette().color(QPalette::Highlight);
        EXPECT_EQ(QColor(shot.pixel(inList + QPoint(5, first.height() / 2))), highlight);
        const QRect second = f->Files->visualItemRect(f->Files->item(1));
        const QPoint inSecond = f->Files->viewport()->mapTo(f, second.topLeft());
        EXPECT_NE(QColor(shot.pixel(inSecond + QPoint(5, second.height() / 2))), highlight);
        int name = 0;
        for (int x = 0; x < 22; ++x)
            for (int y = 2; y < second.height(); ++y)
                name += QColor(shot.pixel(inSecond + QPoint(x, y))) != QColor(shot.pixel(inSecond + QPoint(5, 2)));
        EXPECT_EQ(name, 0) << "nothing left of the name";
        EXPECT_EQ(first.height(), 22);

        EXPECT_EQ(f->PnPicOptions->Caption(), " " + belege());
        EXPECT_EQ(f->lbPixelInfo->text(), "1240 x 1754 Pixel");
        EXPECT_FALSE(f->ScrollPic->verticalScrollBar()->isVisible());

        // The window's width: the receipt runs on below, to be scrolled.
        f->sbreit->click();
        QApplication::processEvents();
        const QImage wide = f->grab().toImage();
        if (!folder.isEmpty())
            wide.save(folder + "/Anlagen-Fensterbreite.png");
        EXPECT_EQ(f->PaintBoxPic->geometry(), QRect(30, 2, box.width() - 60, 1754 + (box.width() - 1300) * 1754 / 1240));
        EXPECT_TRUE(f->ScrollPic->verticalScrollBar()->isVisible());
        EXPECT_FALSE(f->ScrollPic->horizontalScrollBar()->isVisible());
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
}
