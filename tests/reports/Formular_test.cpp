// The tax-form viewer: the page files EUR2010*.jpg of the resources folder,
// the page shown, and the window's placement.
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "data/Globals.h"
#include "reports/FormPages.h"
#include "reports/TFileListBox.h"
#include "reports/TStretchImage.h"
#include "reports/Tf_formular.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FormularTest : public MainWindowFixture
{
protected:
    // The resources folder lies in the temporary world; start-up computes
    // it from the user name, so it is set once the program runs.
    QString resources() const { return env.root() + "/Resources"; }

    void start()
    {
        startProgram();
        ResourcesDir = resources();
    }

    void page(const QString &Name, QSize Size, const char *Format = "JPEG")
    {
        QImage image(Size, QImage::Format_RGB32);
        image.fill(Qt::white);
        TestEnvironment::writeFile(resources() + "/" + Name, QByteArray());
        ASSERT_TRUE(image.save(resources() + "/" + Name, Format)) << Name.toStdString();
    }

    // Opens the viewer from the menu; Work sees it shown.
    void open(std::function<void(Tf_formular *)> Work)
    {
        dialogs.modalAnswers.append([Work](QDialog *Shown) {
            auto *f = qobject_cast<Tf_formular *>(Shown);
            EXPECT_TRUE(f) << "not the viewer";
            if (!f)
                return int(mrCancel);
            f->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
            Work(f);
            return f->result();
        });
        window()->MenuItem5->trigger();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    }

    static QStringList items(const Tf_formular *f)
    {
        QStringList names;
        for (int i = 0; i < f->flb->count(); ++i)
            names << f->flb->item(i)->text();
        return names;
    }

    QString placement() const
    {
        return settingsValue(readSettings(), GetHostName() + ":WinPos", "Formular");
    }
};

} // namespace

// Only the files named EUR2010*.jpg are listed, in name order, and the
// first is shown on opening; a click shows another.
TEST_F(FormularTest, ListsTheFormPages)
{
    start();
    page("EUR2010_2.jpg", {200, 300});
    page("EUR2010_1.jpg", {100, 150});
    page("EUR2009_1.jpg", {10, 10});
    page("Anlage.jpg", {10, 10});
    page("EUR2010_3.png", {10, 10}, "PNG");
    page("eur2010_4.jpg", {10, 10});
    page("EUR2010_5.jpg.bak", {10, 10});

    open([&](Tf_formular *f) {
        EXPECT_EQ(f->windowTitle(), "Formular-Ansichten...");
        EXPECT_EQ(f->flb->Directory(), resources());
        EXPECT_EQ(f->flb->Mask(), "EUR2010*.jpg");
        EXPECT_EQ(items(f), QStringList({"EUR2010_1.jpg", "EUR2010_2.jpg"}));
        EXPECT_EQ(f->flb->currentRow(), 0);
        EXPECT_EQ(f->Picture().size(), QSize(100, 150));
        EXPECT_EQ(f->flb->width(), 160);
        // The viewer keeps the toolkit's fonts.
        EXPECT_EQ(f->flb->font(), QApplication::font(f->flb));

        f->flb->setCurrentRow(1);
        EXPECT_EQ(f->Picture().size(), QSize(200, 300));
        f->ToolButton1->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Without the resources folder, or without a page in it, the viewer opens
// empty and says nothing.
TEST_F(FormularTest, NoPages)
{
    start();
    open([&](Tf_formular *f) {
        EXPECT_EQ(f->flb->count(), 0);
        EXPECT_TRUE(f->Picture().isNull());
        f->flbClick();
        f->ToolButton1->click();
    });
    page("Anlage.jpg", {10, 10});
    open([&](Tf_formular *f) {
        EXPECT_EQ(f->flb->count(), 0);
        EXPECT_TRUE(f->Picture().isNull());
        f->ToolButton1->click();
    });
    EXPECT_EQ(dialogs.shown.size(), 2); // the two windows, no message
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A page that cannot be read is an error; the window stays open and shows
// no page until a readable one is chosen.
TEST_F(FormularTest, UnreadablePage)
{
    start();
    page("EUR2010_1.jpg", {100, 150});
    TestEnvironment::writeFile(resources() + "/EUR2010_2.jpg", "kein Bild");

    open([&](Tf_formular *f) {
        EXPECT_EQ(f->Picture().size(), QSize(100, 150));
        f->flb->setCurrentRow(1);
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors().at(0).contains(resources() + "/EUR2010_2.jpg"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->Picture().isNull());
        f->flb->setCurrentRow(0);
        EXPECT_EQ(f->Picture().size(), QSize(100, 150));
        f->ToolButton1->click();
    });
    EXPECT_EQ(dialogs.errors().size(), 1);
}

// Without a stored placement the viewer opens maximised; closing and
// reopening brings back the last placement.
TEST_F(FormularTest, PlacementPersists)
{
    start();
    open([&](Tf_formular *f) {
        EXPECT_TRUE(f->isMaximized());
        f->ToolButton1->click();
    });
    EXPECT_TRUE(placement().endsWith("^3^")) << placement().toStdString();
    open([&](Tf_formular *f) {
        EXPECT_TRUE(f->isMaximized());
        f->showNormal();
        // Within the tests' screen of 800 x 600 pixels.
        f->setGeometry(120, 60, 600, 500);
        f->ToolButton1->click();
    });
    EXPECT_EQ(placement(), "120^60^720^560^1^");
    open([&](Tf_formular *f) {
        EXPECT_FALSE(f->isMaximized());
        EXPECT_EQ(f->geometry(), QRect(120, 60, 600, 500));
        f->ToolButton1->click();
    });
    EXPECT_EQ(placement(), "120^60^720^560^1^");
}

// The pages the build draws, shown as the user sees them: the first on
// opening, fitted into the picture's area with its proportions and centred.
TEST_F(FormularTest, ShowsTheDrawnPagesFittedAndCentred)
{
    InitEuerTables();
    start();
    WriteFormPages(resources());
    open([&](Tf_formular *f) {
        EXPECT_EQ(items(f), QStringList({"EUR2010_Seite1.jpg", "EUR2010_Seite2.jpg"}));
        EXPECT_EQ(f->Picture().size(), FormPageSize);
        f->showNormal();
        f->resize(799, 553);
        QApplication::processEvents();

        const QImage shown = f->Image1->grab().toImage();
        const int width = shown.width();
        const int height = shown.height();
        ASSERT_GT(width, height) << "a window wider than the page is tall";
        // The page's white edge along the top row: as high as the area, as
        // wide as its proportions give, with equal margins beside it.
        const auto paper = [&](int x, int y) { return qGray(shown.pixel(x, y)) >= 250; };
        int left = 0;
        while (left < width && !paper(left, 2))
            ++left;
        int right = width - 1;
        while (right > left && !paper(right, 2))
            --right;
        const int pageWidth = qRound(height * double(FormPageSize.width()) / FormPageSize.height());
        EXPECT_NEAR(right - left + 1, pageWidth, 2);
        EXPECT_NEAR(left, width - 1 - right, 2);
        EXPECT_TRUE(paper(width / 2, height - 3));
        EXPECT_FALSE(paper(left / 2, height / 2)) << "no page beside it";

        // The keys move through the list, and each page shows at once.
        f->flb->setFocus();
        QTest::keyClick(f->flb, Qt::Key_Down);
        EXPECT_EQ(f->flb->currentRow(), 1);
        EXPECT_EQ(f->Picture().size(), FormPageSize);
        f->ToolButton1->click();
    });
    EXPECT_TRUE(dialogs.errors().isEmpty());
}
