#include "bookings/KatList.h"
#include "bookings/SortIndex.h"
#include "bookings/TextCollation.h"
#include "data/Errors.h"

#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

QList<int> Rows(const TSortIndex &index)
{
    QList<int> rows;
    for (int i = 0; i < index.Count(); ++i)
        rows.append(index.Objects(i));
    return rows;
}

} // namespace

// Compare and the sort keys agree, ignore case, and follow the locale; the
// C locale (what POSIX maps to) compares the upper-cased code points.
TEST(TextCollation, ComparesUpperCasedTextsInTheLocale)
{
    struct Case
    {
        QLocale locale;
        const char *a;
        const char *b;
        int expected;
    };
    const Case cases[] = {
        {QLocale::c(), "abc", "ABC", 0},
        {QLocale::c(), "Äpfel", "Zebra", 1}, // code point order: Ä after Z
        {QLocale::c(), "-1", "0", -1},
        {QLocale::c(), "b", "A", 1},
        {QLocale("POSIX"), "Äpfel", "Zebra", 1},
        {German, "müller", "Müller", 0},
        {German, "Müller", "Muller", 1}, // the umlaut still counts
        {German, "Äpfel", "Birnen", -1},
        {German, "äpfel", "Apfel", 1},
        {German, "-000000003,00", "000000005,00", -1},
        {German, "10,00", "9,50", -1},
        {German, "büro", "BÜRO", 0},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        const TextCollation collation;
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        SCOPED_TRACE(c.locale.name().toStdString() + ": " + c.a + " / " + c.b);
        EXPECT_EQ(Sign(collation.Compare(a, b)), c.expected);
        EXPECT_EQ(Sign(collation.SortKey(a).compare(collation.SortKey(b))), c.expected);
    }
}

TEST(TSortIndex, AddGoesBeforeEqualKeys)
{
    QLocale::setDefault(German);
    TSortIndex index;
    EXPECT_EQ(index.Add("B", 0), 0);
    EXPECT_EQ(index.Add("A", 1), 0);
    EXPECT_EQ(index.Add("b", 2), 1); // equal to B apart from case: before it
    EXPECT_EQ(index.Add("C", 3), 3);
    EXPECT_EQ(Rows(index), (QList<int>{1, 2, 0, 3}));
    EXPECT_EQ(index.Strings(1), "b");
    EXPECT_EQ(index.IndexOfObject(0), 2);
    EXPECT_EQ(index.IndexOfObject(7), -1);
    index.Delete(0);
    EXPECT_EQ(Rows(index), (QList<int>{2, 0, 3}));
    EXPECT_THROW(index.Objects(3), ListIndexError);
    EXPECT_THROW(index.Strings(-1), ListIndexError);
}

// Assign sorts all keys at once; it must give the order of adding the rows
// one by one, equal keys (case variants included) in reverse row order.
TEST(TSortIndex, AssignGivesTheOrderOfAddingRowByRow)
{
    for (const QLocale &locale : {QLocale::c(), German}) {
        QLocale::setDefault(locale);
        const QStringList pool = {"Büro", "büro", "BÜRO", "Auto", "auto", "Ärzte", "",
                                  "000000012,50", "-000000003,00", "Zins", "zins"};
        QRandomGenerator random(42);
        // Mostly repeated keys, and mostly distinct ones (dates and voucher
        // numbers) with case variants of earlier keys further down.
        QStringList repeated;
        for (int i = 0; i < 2000; ++i)
            repeated.append(pool[random.bounded(int(pool.size()))]);
        QStringList distinct;
        for (int i = 0; i < 1500; ++i)
            distinct.append(QStringLiteral("Beleg %1").arg(i));
        for (int i = 0; i < 1500; ++i) {
            const QString earlier = distinct[random.bounded(1500)];
            distinct.append(random.bounded(2) ? earlier.toLower() : earlier);
        }

        for (const QStringList &keys : {repeated, distinct}) {
            TSortIndex added;
            for (int row = 0; row < keys.size(); ++row)
                added.Add(keys[row], row);
            TSortIndex assigned;
            assigned.Add("stale", 99);
            assigned.Assign(keys);

            SCOPED_TRACE(locale.name().toStdString());
            EXPECT_EQ(Rows(assigned), Rows(added));
            EXPECT_EQ(assigned.Strings(0), added.Strings(0));
        }
    }
}

TEST(TKatList, StaysSortedAndRefusesCaseVariants)
{
    QLocale::setDefault(German);
    TKatList list;
    EXPECT_GE(list.Add("Büro"), 0);
    EXPECT_EQ(list.Add("büro"), -1);
    EXPECT_GE(list.Add("Ärzte"), 0);
    EXPECT_GE(list.Add("Bank"), 0);
    EXPECT_GE(list.Add("Auto"), 0);
    EXPECT_EQ(list.ToStringList(), (QStringList{"Ärzte", "Auto", "Bank", "Büro"}));
    EXPECT_EQ(list.IndexOf("BÜRO"), 3);
    EXPECT_EQ(list.IndexOf("Buro"), -1);
    EXPECT_TRUE(list.Contains("auto"));

    // Of entries equal apart from case, the first one given stays.
    list.SetStrings({"porto", "Zins", "Porto", "", "Büro"});
    EXPECT_EQ(list.ToStringList(), (QStringList{"", "Büro", "porto", "Zins"}));
    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.Strings(3), ListIndexError);
}
