// The tax form's pages that the build draws for the form viewer: the lines
// they list, how they are split, and the files written.
#include "reports/FormPages.h"

#include "data/Errors.h"
#include "data/Globals.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

class FormPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { InitEuerTables(); }

    TestEnvironment env;
};

TFormLine line(const char *Zeile, const char *Kennzahl, const char *Text, bool Total = false)
{
    return {QString::fromUtf8(Zeile), QString::fromUtf8(Kennzahl), QString::fromUtf8(Text), Total};
}

} // namespace

// Every expense line of the report with its line number, field code and
// text, in the report's order, and the totals line last. Lines without a
// code keep an empty one.
TEST_F(FormPagesTest, LinesAsTheReportListsThem)
{
    const QList<TFormLine> lines = FormLines();
    ASSERT_EQ(lines.size(), 35);
    struct Case
    {
        int index;
        TFormLine expected;
    };
    const Case cases[] = {
        {0, line("21", "190", "BAG-P Berufsgruppen § 3 Nr. 26/a ESTG")},
        {8, line("31", "134", "Sonderabschreibung § 7 g EStG")},
        {11, line("34", "137", "Auflösung Sammelposten § 6 A 2a EStG")},
        {23, line("46", "", "Rücklagen, stille Reserven / Ausgleichsposten")},
        {30, line("53", "", "Gewerbesteuer")},
        {33, line("56", "176", "Mindestens abziehbare Kraftfahrzeugskosten")},
        {34, line("57", "199", "Summe über alles:", true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(lines.at(c.index).Zeile, c.expected.Zeile);
        EXPECT_EQ(lines.at(c.index).Kennzahl, c.expected.Kennzahl);
        EXPECT_EQ(lines.at(c.index).Text, c.expected.Text);
        EXPECT_EQ(lines.at(c.index).Total, c.expected.Total);
    }
    // The form lines 29 and 30 are not among them; each line once.
    QStringList numbers;
    for (const TFormLine &l : lines)
        numbers << l.Zeile;
    EXPECT_FALSE(numbers.contains("29"));
    EXPECT_FALSE(numbers.contains("30"));
    EXPECT_EQ(numbers.removeDuplicates(), 0);
}

// Pages of 18 lines, the last one with the rest; no empty page.
TEST_F(FormPagesTest, SplitIntoPages)
{
    const auto sizes = [](qsizetype Count) {
        QList<TFormLine> lines(Count, line("21", "190", "x"));
        QList<qsizetype> result;
        for (const QList<TFormLine> &page : FormPages(lines))
            result << page.size();
        return result;
    };
    EXPECT_EQ(sizes(35), (QList<qsizetype>{18, 17}));
    EXPECT_EQ(sizes(36), (QList<qsizetype>{18, 18}));
    EXPECT_EQ(sizes(1), (QList<qsizetype>{1}));
    EXPECT_TRUE(sizes(0).isEmpty());

    const QList<QList<TFormLine>> pages = FormPages(FormLines());
    EXPECT_EQ(pages.first().first().Zeile, "21");
    EXPECT_EQ(pages.last().last().Zeile, "57");
}

// One JPEG per page in a folder created for them, named after the viewer's
// pattern; a second run replaces them.
TEST_F(FormPagesTest, WritesOneJpegPerPage)
{
    const QString folder = env.root() + "/build/resources/forms";
    const QStringList expected{"EUR2010_Seite1.jpg", "EUR2010_Seite2.jpg"};
    EXPECT_EQ(WriteFormPages(folder), expected);
    TestEnvironment::writeFile(folder + "/EUR2010_Seite2.jpg", "alt");
    EXPECT_EQ(WriteFormPages(folder), expected);

    EXPECT_EQ(QDir(folder).entryList({"EUR2010*.jpg"}, QDir::Files), expected);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing else is left";
    for (const QString &name : expected) {
        SCOPED_TRACE(name.toStdString());
        QImageReader reader(folder + "/" + name);
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage page = reader.read();
        ASSERT_FALSE(page.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(page.size(), FormPageSize);
        // White paper with print on it.
        EXPECT_GT(qGray(page.pixel(5, 5)), 245);
        int dark = 0;
        for (int y = 0; y < page.height(); y += 3)
            for (int x = 0; x < page.width(); x += 3)
                dark += qGray(page.pixel(x, y)) < 100;
        EXPECT_GT(dark, 1000);
    }
}

// A folder that cannot be made raises the file error.
TEST_F(FormPagesTest, FolderThatCannotBeMade)
{
    TestEnvironment::writeFile(env.root() + "/forms", "eine Datei");
    EXPECT_THROW(WriteFormPages(env.root() + "/forms/sub"), FileError);
}
