// Receipt attachments without a window: the list in Bildliste, which files
// are shown, the size text, the zoom arithmetic and the scanning helpers.
#include "bookings/Attachments.h"
#include "bookings/Twain.h"

#include "data/Errors.h"
#include "tests/bookings/PictureFiles.h"
#include "tests/support/TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QChar S(3);

QString joined(std::initializer_list<const char *> Parts)
{
    QStringList parts;
    for (const char *part : Parts)
        parts << QString::fromUtf8(part);
    return parts.join(S);
}

QImage filled(int Width, int Height, QImage::Format Format = QImage::Format_RGB32)
{
    QImage image(Width, Height, Format);
    image.fill(Qt::white);
    return image;
}

} // namespace

// The list read and built again: empty tokens stay in the list read, but
// never as a token of their own in the list built.
TEST(Attachments, ListRoundTrip)
{
    struct Case {
        QString stored;
        QStringList paths;
        QString rebuilt;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"/b/a.jpg", {"/b/a.jpg"}, "/b/a.jpg"},
        {joined({"/b/a.jpg", "/b/b.bmp"}), {"/b/a.jpg", "/b/b.bmp"}, joined({"/b/a.jpg", "/b/b.bmp"})},
        {joined({"/b/a.jpg", "/b/a.jpg"}), {"/b/a.jpg", "/b/a.jpg"}, joined({"/b/a.jpg", "/b/a.jpg"})},
        // Hand-edited: a separator at the end opens no token, one at the
        // start and two side by side stand around an empty path.
        {joined({"a", ""}), {"a"}, "a"},
        {joined({"a", "", "b"}), {"a", "", "b"}, joined({"a", "b"})},
        {joined({"", "a"}), {"", "a"}, "a"},
        {QStringLiteral("/Belege/Quittung März 2011.jpg"), {"/Belege/Quittung März 2011.jpg"},
         QStringLiteral("/Belege/Quittung März 2011.jpg")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(SplitAttachmentList(c.stored), c.paths);
        EXPECT_EQ(JoinAttachmentList(c.paths), c.rebuilt);
    }
}

// A list of any length is read in one walk.
TEST(Attachments, ALongListIsReadInOneWalk)
{
    const QStringList paths
        = SplitAttachmentList((QStringLiteral("/b/a.jpg") + S).repeated(299999) + QStringLiteral("/b/z.jpg"));
    ASSERT_EQ(paths.size(), 300000);
    EXPECT_EQ(paths.first(), QStringLiteral("/b/a.jpg"));
    EXPECT_EQ(paths.last(), QStringLiteral("/b/z.jpg"));
}

// A path is linked only when the data file keeps it as it is.
TEST(Attachments, StorablePaths)
{
    struct Case {
        QString path;
        bool storable;
    };
    const Case cases[] = {
        {"/home/u/Belege/Quittung Müller & Söhne (2).jpg", true},
        {"/home/u/Belege/Beleg 5 €.bmp", true},
        {"/home/u/Belege/a\nb.jpg", false},       // a new row of the file
        {QString("/a") + QChar(1) + "b.jpg", false}, // the field separator
        {QString("/a") + QChar(3) + "b.jpg", false}, // the list's separator
        {QString("/a") + QChar(8) + "b.jpg", false}, // the value separator
        {"/home/u/Belege/領収書.jpg", false},      // not in Windows-1252
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CanStoreAttachmentPath(c.path), c.storable);
    }
}

// Only existing ".bmp", ".jpg" and ".png" files are shown, the extension
// taken from the file name in any case; any other says why.
TEST(Attachments, ShownPictures)
{
    TestEnvironment env;
    const QString folder = env.root() + "/Belege.2011";
    struct Case {
        const char *name;
        bool create;
        const char *extension;
        TPictureFault fault;
    };
    const Case cases[] = {
        {"scan.jpg", true, ".jpg", TPictureFault::None},
        {"SCAN.JPG", true, ".jpg", TPictureFault::None},
        {"Scan.Bmp", true, ".bmp", TPictureFault::None},
        {"scan.png", true, ".png", TPictureFault::None},
        {"SCAN.PNG", true, ".png", TPictureFault::None},
        {"scan.jpeg", true, ".jpeg", TPictureFault::NotShown},
        {"scan.JPG.txt", true, ".txt", TPictureFault::NotShown},
        {"scan", true, "", TPictureFault::NotShown}, // the '.' of the folder does not count
        {"fehlt.jpg", false, ".jpg", TPictureFault::Missing},
        {"fehlt.pdf", false, ".pdf", TPictureFault::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + c.name;
        if (c.create)
            TestEnvironment::writeFile(path, "x");
        EXPECT_EQ(PictureExtension(path), c.extension);
        EXPECT_EQ(PictureFileFault(path), c.fault);
        EXPECT_EQ(IsShownPicture(path), c.fault == TPictureFault::None);
    }
    // A folder is no picture file, whatever its name.
    ASSERT_TRUE(QDir().mkpath(folder + "/Ordner.jpg"));
    EXPECT_FALSE(IsShownPicture(folder + "/Ordner.jpg"));

    EXPECT_EQ(PictureFaultText(TPictureFault::None, ".jpg"), "");
    EXPECT_EQ(PictureFaultText(TPictureFault::Missing, ".jpg"), "Die Datei fehlt.");
    EXPECT_EQ(PictureFaultText(TPictureFault::NotShown, ".pdf"), "Keine Vorschau für „.pdf“-Dateien.");
    EXPECT_EQ(PictureFaultText(TPictureFault::NotShown, ""), "Keine Vorschau für Dateien ohne Endung.");
    EXPECT_EQ(PictureFaultText(TPictureFault::Unreadable, ".jpg"), "Die Datei ist kein lesbares Bild.");
    EXPECT_EQ(PictureFaultText(TPictureFault::TooLarge, ".bmp"),
              "Das Bild ist zu groß für die Vorschau (mehr als 67 Millionen Pixel).");
}

TEST(Attachments, SizeTexts)
{
    struct Case {
        const char *extension;
        int bits;
        int width;
        int height;
        const char *text;
    };
    const Case cases[] = {
        {".bmp", 24, 1024, 768, "16M, 1024 x 768 Pixel"},
        {".bmp", 1, 10, 20, "2F, 10 x 20 Pixel"},
        {".bmp", 4, 10, 20, "16F, 10 x 20 Pixel"},
        {".bmp", 8, 10, 20, "256F, 10 x 20 Pixel"},
        {".bmp", 16, 10, 20, "16k, 10 x 20 Pixel"},
        {".bmp", 32, 10, 20, "16M+, 10 x 20 Pixel"},
        {".bmp", 2, 10, 20, ", 10 x 20 Pixel"},  // no depth text
        {".bmp", -1, 10, 20, ", 10 x 20 Pixel"}, // header not read
        {".jpg", 24, 640, 480, "640 x 480 Pixel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PictureSizeText(c.extension, c.bits, c.width, c.height), c.text);
    }
    EXPECT_EQ(PictureFolderCaption("/home/u/Belege/a.jpg"), " /home/u/Belege");
    EXPECT_EQ(PictureFolderCaption("/a.jpg"), " ");
    EXPECT_EQ(PictureFolderCaption("a.jpg"), " ");
}

// The depth comes from the file's header, not from the picture as loaded
// (which is 32 bits whatever the file holds).
TEST(Attachments, BmpDepthFromHeader)
{
    TestEnvironment env;
    struct Case {
        QImage::Format format;
        int colours; // of the palette; 0 for none
        int bits;
    };
    const Case cases[] = {
        {QImage::Format_RGB888, 0, 24},
        {QImage::Format_RGB32, 0, 24},
        {QImage::Format_Indexed8, 256, 8},
        {QImage::Format_Indexed8, 16, 4},
        {QImage::Format_Mono, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        QImage image(1024, 768, c.format);
        if (c.colours > 0) {
            image.setColorCount(c.colours);
            for (int i = 0; i < c.colours; ++i)
                image.setColor(i, qRgb(i, i, i));
            image.fill(0);
        } else {
            image.fill(Qt::white);
        }
        const QString path = env.root() + QString("/d%1.bmp").arg(c.bits);
        ASSERT_TRUE(image.save(path, "BMP"));
        EXPECT_EQ(BmpBitsPerPixel(path), c.bits);
    }

    // The old OS/2 header keeps the count at another place.
    QByteArray os2(26, '\0');
    os2[0] = 'B';
    os2[1] = 'M';
    os2[14] = 12;
    os2[24] = 4;
    TestEnvironment::writeFile(env.root() + "/os2.bmp", os2);
    EXPECT_EQ(BmpBitsPerPixel(env.root() + "/os2.bmp"), 4);

    // The depths Qt's writer never makes, from files made byte by byte.
    for (const int bits : {1, 2, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const QString path = env.root() + QString("/h%1.bmp").arg(bits);
        TestEnvironment::writeFile(path, PictureFiles::Bmp({5, 3}, bits));
        EXPECT_EQ(BmpBitsPerPixel(path), bits);
    }

    TestEnvironment::writeFile(env.root() + "/kein.bmp", "kein Bild");
    EXPECT_EQ(BmpBitsPerPixel(env.root() + "/kein.bmp"), -1);
    EXPECT_EQ(BmpBitsPerPixel(env.root() + "/fehlt.bmp"), -1);
}

// Pictures are read as 32-bit pixels whatever the file's depth; a file
// that is no picture reads as no picture, and one whose header announces a
// picture larger than the limit too, before a pixel is allocated, with the
// reason.
TEST(Attachments, ReadPicture)
{
    TestEnvironment env;
    struct Case {
        const char *name;
        QByteArray bytes;
        QSize size; // empty: no picture
        TPictureFault fault = TPictureFault::None;
    };
    const Case cases[] = {
        {"d1.bmp", PictureFiles::Bmp({5, 3}, 1), {5, 3}},
        {"d4.bmp", PictureFiles::Bmp({5, 3}, 4), {5, 3}},
        {"d8.bmp", PictureFiles::Bmp({5, 3}, 8), {5, 3}},
        {"d16.bmp", PictureFiles::Bmp({5, 3}, 16), {5, 3}},
        {"d24.bmp", PictureFiles::Bmp({5, 3}, 24), {5, 3}},
        {"d32.bmp", PictureFiles::Bmp({5, 3}, 32), {5, 3}},
        {"a.jpg", PictureFiles::Jpeg({640, 480}), {640, 480}},
        {"a.png", PictureFiles::Encoded({30, 20}, "PNG"), {30, 20}},
        {"kein.jpg", "kein Bild", {}, TPictureFault::Unreadable},
        {"leer.bmp", "", {}, TPictureFault::Unreadable},
        // A 1-bit scan of 20,000 x 20,000 pixels: 50 MB as read, 1.6 GB as
        // shown. The file holds a single row; the header decides.
        {"scan.bmp", PictureFiles::Bmp({5, 1}, 1, QSize(20000, 20000)), {}, TPictureFault::TooLarge},
        // A colour scan of an A4 page at 600 dpi (139 MB as shown) is no
        // picture too large.
        {"a4.jpg", PictureFiles::Jpeg({16, 16}, QSize(4960, 7016)), {4960, 7016}},
        {"a3.jpg", PictureFiles::Jpeg({16, 16}, QSize(7016, 9920)), {}, TPictureFault::TooLarge},
        {"voll.bmp", PictureFiles::Bmp({8200, 8200}, 1), {}, TPictureFault::TooLarge},
        // Damaged headers announcing huge pictures.
        {"kaputt.bmp", PictureFiles::Bmp({5, 3}, 24, QSize(100000, 100000)), {}, TPictureFault::TooLarge},
        {"kaputt.jpg", PictureFiles::Jpeg({16, 16}, QSize(60000, 60000)), {}, TPictureFault::TooLarge},
        // A BMP header whose height counts rows from the top down.
        {"oben.bmp", PictureFiles::Bmp({5, 3}, 24, QSize(5, -3)), {5, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = env.root() + "/" + c.name;
        TestEnvironment::writeFile(path, c.bytes);
        TPictureFault fault = TPictureFault::Missing;
        const QImage picture = ReadPicture(path, &fault);
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(picture.isNull(), c.size.isEmpty());
        if (!picture.isNull()) {
            EXPECT_EQ(picture.size(), c.size);
            EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        }
    }
    EXPECT_TRUE(ReadPicture(env.root() + "/fehlt.jpg").isNull());

    EXPECT_TRUE(PictureFits({8192, 8192}));
    EXPECT_FALSE(PictureFits({8192, 8193}));
    EXPECT_FALSE(PictureFits({20000, 20000}));
    EXPECT_FALSE(PictureFits({-1, -1}));
}

TEST(Attachments, ZoomPercent)
{
    struct Case {
        const char *text;
        int percent;
    };
    const Case cases[] = {
        {"50%", 50}, {"150%", 150}, {"%75", 75}, {" 25%", 25}, {"-50%", -50},
        {"abc", 100}, {"", 100}, {"50%%", 100}, {"12,5%", 100}, {"Ganze Seite", 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZoomPercent(c.text), c.percent);
    }
}

// The paint box for each zoom mode; the picture is drawn over the whole of
// it.
TEST(Attachments, ZoomLayout)
{
    struct Case {
        const char *mode;
        QSize picture;
        QSize scrollBox;
        QSize paintBox;
        bool scrollBars;
    };
    const Case cases[] = {
        {"Ganze Seite", {2480, 3508}, {654, 445}, {308, 435}, false},
        // The fitted 644 x 429 would enlarge it.
        {"Ganze Seite", {300, 200}, {654, 445}, {300, 200}, false},
        // Wider than the box, lower than it: reduced.
        {"Ganze Seite", {1288, 200}, {654, 445}, {644, 100}, false},
        // A scroll box narrower than its margin divides by nothing.
        {"Ganze Seite", {2480, 3508}, {5, 5}, {1, 1}, false},
        {"Fensterbreite", {1000, 500}, {654, 445}, {594, 237}, true},
        {"Fensterbreite", {500, 1000}, {654, 445}, {594, 1188}, true},
        {"Fensterbreite", {500, 500}, {654, 445}, {594, 594}, true},
        {"Fensterbreite", {1000, 500}, {40, 445}, {0, 0}, true}, // below 0 becomes 0
        {"50%", {1001, 601}, {654, 445}, {501, 301}, true},
        {"150%", {1001, 601}, {654, 445}, {1501, 901}, true},
        {"100%", {1001, 601}, {654, 445}, {1001, 601}, true},
        {"abc", {1001, 601}, {654, 445}, {1001, 601}, true},
        {"10%", {29, 29}, {654, 445}, {3, 3}, true},
        // Exactly, free of the rounding of 0,29 as a binary fraction.
        {"200%", {29, 29}, {654, 445}, {58, 58}, true},
        {"-50%", {1001, 601}, {654, 445}, {0, 0}, true},
        {"2147483647%", {2480, 3508}, {654, 445}, {MaxPaintBoxSize, MaxPaintBoxSize}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.picture.width()));
        const TZoomLayout layout = ZoomLayout(c.mode, c.picture, c.scrollBox);
        EXPECT_EQ(layout.PaintBox, c.paintBox);
        EXPECT_EQ(layout.ScrollBars, c.scrollBars);
        EXPECT_EQ(layout.ZoomRect, QRect(QPoint(0, 0), c.paintBox));
    }
}

TEST(Attachments, Placement)
{
    struct Case {
        int paintBox;
        int scrollBox;
        int left;
    };
    const Case cases[] = {
        {700, 654, 10}, {655, 654, 10}, {654, 654, 0}, {300, 654, 177}, {301, 654, 176}, {0, 654, 327},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paintBox);
        EXPECT_EQ(PaintBoxLeft(c.paintBox, c.scrollBox), c.left);
    }
    EXPECT_EQ(PaintBoxTop, 2);
    // Halves go to the even offset.
    EXPECT_EQ(CenteredRect({5, 7}, {2, 2}), QRect(2, 2, 2, 2));
    EXPECT_EQ(CenteredRect({7, 9}, {2, 2}), QRect(2, 4, 2, 2));
}

// An enlarged picture repeats its pixels, a reduced one averages them; one
// too large to make stays empty rather than taking all memory.
TEST(Attachments, StretchBitmap)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixelColor(0, 0, Qt::red);
    source.setPixelColor(1, 0, Qt::blue);
    const QImage zoomed = StretchBitmap(source, {4, 2});
    ASSERT_EQ(zoomed.size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(zoomed.pixelColor(0, y), QColor(Qt::red));
        EXPECT_EQ(zoomed.pixelColor(1, y), QColor(Qt::red));
        EXPECT_EQ(zoomed.pixelColor(2, y), QColor(Qt::blue));
        EXPECT_EQ(zoomed.pixelColor(3, y), QColor(Qt::blue));
    }
    // Every other column of stripes dropped would leave red alone.
    QImage stripes(8, 2, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            stripes.setPixelColor(x, y, x % 2 ? Qt::blue : Qt::red);
    const QImage reduced = StretchBitmap(stripes, {4, 1});
    ASSERT_EQ(reduced.size(), QSize(4, 1));
    for (int x = 0; x < 4; ++x) {
        const QColor c = reduced.pixelColor(x, 0);
        EXPECT_TRUE(c.red() > 64 && c.blue() > 64) << x << ": " << c.name().toStdString();
    }
    EXPECT_TRUE(StretchBitmap(source, {0, 5}).isNull());
    EXPECT_TRUE(StretchBitmap(QImage(), {4, 2}).isNull());
    // "5000%" of a scanned page.
    EXPECT_TRUE(StretchBitmap(source, ZoomLayout("5000%", {2480, 3508}, {654, 445}).PaintBox).isNull());

    QImage picture = filled(3, 3);
    EmptyBitmap(&picture);
    EXPECT_TRUE(picture.isNull());
    EmptyBitmap(nullptr);
}

// The TWAIN library is not on this machine: it is not found, and nothing is
// called. A library without its functions gives -98.
TEST(Attachments, TwainLibrary)
{
    EXPECT_EQ(CallTwain(TwainSelectImageSource, QString(), 0), -99);
    EXPECT_EQ(CallTwain(TwainAcquireToFileName, "/tmp/scan.jpg", 0), -99);
    EXPECT_EQ(CallTwainLibrary("libm.so.6", TwainSelectImageSource, QString(), 0), -98);
    EXPECT_EQ(CallTwainLibrary("libm.so.6", TwainAcquireToFileName, "/tmp/scan.jpg", 0), -98);
    EXPECT_EQ(CallTwainLibrary("libm.so.6", "TWAIN_Unbekannt", QString(), 0), -98);

    struct Case {
        int result;
        const char *message;
    };
    const Case cases[] = {
        {0, ""},
        {-99, "Die Datei eztw32.dll konnte nicht gefunden werden!"},
        {-98, "Die Funktion konnte nicht ausgeführt werden!"},
        {5, "Fehler 5 aufgetreten."},
        {-1, "Fehler -1 aufgetreten."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TwainResultMessage(c.result), c.message);
}

TEST(Attachments, SaveScanImage)
{
    TestEnvironment env;
    struct Case {
        const char *name;
        QByteArray start; // empty: no file written
    };
    const Case cases[] = {
        {"scan.jpg", "\xFF\xD8"},
        {"SCAN.JPEG", "\xFF\xD8"},
        {"scan.bmp", "BM"},
        {"scan.jpg.bmp", "\xFF\xD8"}, // ".jpg" comes first
        {"scan.png", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = env.root() + "/" + c.name;
        SaveScanImage(filled(8, 8), path);
        if (c.start.isEmpty())
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_TRUE(TestEnvironment::readFile(path).startsWith(c.start));
    }
    EXPECT_THROW(SaveScanImage(filled(8, 8), env.root() + "/fehlt/scan.jpg"), FileError);
}
