// Receipt attachments: the attachments window opened from the booking list
// and from the booking dialog, its list, its picture and its zoom, and the
// links stored in the data file.
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "bookings/Attachments.h"
#include "bookings/TFrame_Scanner.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QChar S(3);

class AnlagenTest : public MainWindowFixture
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
};

} // namespace

// The window lists the links, shows the first; OK without a change stores
// the same text and saves the file.
TEST_F(AnlagenTest, ListShownAndStoredAgain)
{
    const QString a = picture("a.jpg", {640, 480}, "JPEG");
    const QString b = picture("b.bmp", {1024, 768}, "BMP");
    start(a + S + b);
    // The file on disk is stale from here on: only a save brings it back.
    TestEnvironment::writeFile(dataFile(), "veraltet");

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
    EXPECT_NE(TestEnvironment::readFile(dataFile()), "veraltet");
    EXPECT_EQ(storedList(), a + S + b);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Removing both links leaves the picture as it was and stores the empty
// text; the files stay on disk.
TEST_F(AnlagenTest, RemovingBothLinks)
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
TEST_F(AnlagenTest, NoAndCancelChangeNothing)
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
TEST_F(AnlagenTest, AddingTheSameFileTwice)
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

    EXPECT_EQ(dialogs.lastFilter, "Grafikdateien (*.bmp;*.jpg)|*.bmp;*.jpg;*jpeg");
    EXPECT_EQ(storedList(), a + S + c + S + c);
}

// A name the data file cannot keep as it is is not linked.
TEST_F(AnlagenTest, NameTheFileCannotKeep)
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

// Only ".bmp" and ".jpg" files, in any case, are shown; any other link
// empties the picture and leaves the size text.
TEST_F(AnlagenTest, WhichFilesAreShown)
{
    const QString shown = picture("SCAN.JPG", {50, 40}, "JPEG");
    const QString jpeg = picture("scan.jpeg", {60, 40}, "JPEG");
    const QString txt = picture("scan.JPG.txt", {70, 40}, "JPEG");
    TestEnvironment::writeFile(belege() + "/kaputt.jpg", "kein Bild");
    start(JoinAttachmentList({shown, jpeg, txt, belege() + "/kaputt.jpg", belege() + "/fehlt.jpg"}));

    answer([&](TFrame_Scanner *f) {
        EXPECT_EQ(f->lbPixelInfo->text(), "50 x 40 Pixel");
        EXPECT_EQ(SourceBitmap.size(), QSize(50, 40));
        for (int row = 1; row < f->Files->count(); ++row) {
            SCOPED_TRACE(f->Files->item(row)->text().toStdString());
            select(f, row);
            EXPECT_TRUE(SourceBitmap.isNull());
            EXPECT_TRUE(ZoomBitmap.isNull());
            EXPECT_EQ(f->lbPixelInfo->text(), "50 x 40 Pixel");
            EXPECT_EQ(f->PnPicOptions->Caption(), " " + belege());
        }
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The paint box: 10 pixels from the left when wider than the scroll box,
// else centred; always 2 from the top. The zoom buttons choose their item.
TEST_F(AnlagenTest, ZoomAndPlacement)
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

        // A typed zoom counts once the zoom runs again; a text that is no
        // number shows the picture at its own size.
        f->cbZoom->setEditText("50%");
        f->cbZoomClick();
        EXPECT_EQ(f->PaintBoxPic->size(), QSize(50, 40));
        f->cbZoom->setEditText("abc");
        f->cbZoomClick();
        EXPECT_EQ(f->PaintBoxPic->size(), QSize(100, 80));
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
}

// A window opened with no link empties the shared pictures.
TEST_F(AnlagenTest, WindowWithoutLinks)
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
TEST_F(AnlagenTest, EmptyListOpensNothing)
{
    startProgram();
    window()->mnu_AttClick();
    window()->sbAtt->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// "Öffnen" and a double click open the selected file, or the first, with
// the desktop's opener.
TEST_F(AnlagenTest, OpeningAFile)
{
    env.unsetEnv("GNOME_DESKTOP_SESSION_ID");
    env.unsetEnv("KDE_FULL_SESSION");
    env.setEnv("DESKTOP_SESSION", "gnome");
    const QString a = picture("a b.jpg", {16, 16}, "JPEG");
    const QString b = picture("b.jpg", {16, 16}, "JPEG");
    start(a + S + b);

    answer([&](TFrame_Scanner *f) {
        f->mnu_openFile->trigger();
        select(f, 1);
        emit f->Files->itemDoubleClicked(f->Files->item(1));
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
}

// The window's fixed parts: the scanning controls and the items without
// function are hidden; the source button names the missing library.
TEST_F(AnlagenTest, HiddenScanningControls)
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
        EXPECT_EQ(f->cbZoom->toolTip(), "Vergrößerungsfaktor wählen ");

        f->bnQuelleClick();
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
    EXPECT_EQ(dialogs.messages(), QStringList({"Die Datei eztw32.dll konnte nicht gefunden werden!"}));
}

// The placement persists under "Scann"; the zoom always starts at
// "Ganze Seite".
TEST_F(AnlagenTest, PlacementPersists)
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
TEST_F(AnlagenTest, FromTheBookingDialog)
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

// Look at it.
TEST_F(AnlagenTest, DISABLED_Grab)
{
    const QString a = picture("Quittung Bürobedarf März 2011 mit langem Namen.jpg", {1240, 1754}, "JPEG");
    const QString b = picture("b.bmp", {1024, 768}, "BMP");
    start(a + S + b);
    answer([&](TFrame_Scanner *f) {
        f->grab().save("/tmp/x4_scanner.png");
        f->bnToolESC->click();
    });
    window()->mnu_AttClick();
}
