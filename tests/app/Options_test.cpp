#include "app/Tfrm_Options.h"

#include "app/PrinterList.h"
#include "app/Tfrm_Main.h"
#include "data/Globals.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalAnswer.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString sectionOptionen = QStringLiteral("Optionen");

QStringList treeEntries(const QTreeWidget *Tree)
{
    QStringList entries;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        entries << Tree->topLevelItem(i)->text(0);
    return entries;
}

QString selectedEntry(const QTreeWidget *Tree)
{
    const QList<QTreeWidgetItem *> selected = Tree->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

// A click on the page list's entry of that title, as the user makes it.
void clickEntry(QTreeWidget *Tree, const QString &Title)
{
    const QList<QTreeWidgetItem *> items = Tree->findItems(Title, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << Title.toStdString();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, Tree->visualItemRect(items.first()).center());
}

class Options : public MainWindowFixture
{
protected:
    // "&Optionen": the dialog shown, Act run on it, the window's result the
    // answer. Act closes the dialog as the user does.
    void openOptions(std::function<void(Tfrm_Options *)> Act)
    {
        AnswerModal<Tfrm_Options>(dialogs, "options dialog", [Act](Tfrm_Options *f) {
            Act(f);
            EXPECT_FALSE(f->isVisible()) << "the dialog is still open";
        });
        window()->Optionen1->trigger();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no dialog opened";
    }

    QString setting(const QString &Section, const QString &Key) const
    {
        return settingsValue(readSettings(), Section, Key);
    }

    static void ok(Tfrm_Options *f) { QTest::mouseClick(f->bnOK, Qt::LeftButton); }
    static void cancel(Tfrm_Options *f) { QTest::mouseClick(f->bnESC, Qt::LeftButton); }
};

} // namespace

// Without a settings file: the first page, the payee column on, the
// current printer, no design, the euro sign and the receipts folder in the
// documents folder.
TEST_F(Options, OpensWithTheDefaultsWithoutSettings)
{
    ReplacePrinterList({QStringLiteral("HP_LaserJet"), QStringLiteral("Brother_HL")}, 1);
    startProgram();
    ASSERT_FALSE(QFile::exists(settingsFile()));

    openOptions([this](Tfrm_Options *f) {
        EXPECT_EQ(f->objectName(), "frm_Options");
        EXPECT_EQ(f->windowTitle(), "Optionen...");
        EXPECT_EQ(f->size(), QSize(571, 363));
        EXPECT_EQ(f->parentWidget(), window());
        EXPECT_EQ(treeEntries(f->TreeView1), QStringList({"Allgemein", "Drucker", "Verzeichnisse"}));
        ASSERT_EQ(f->nb1->count(), 5);
        QStringList pages;
        for (int i = 0; i < f->nb1->count(); ++i)
            pages << f->nb1->widget(i)->property("Caption").toString();
        EXPECT_EQ(pages, QStringList({"Allgemein", "Drucker", "Oberflächendesign", "Währung", "Verzeichnisse"}));
        EXPECT_EQ(f->TreeView1->font().pointSize(), 9);
        EXPECT_EQ(f->cbShowEmpf->text(), "Empfänger in Buchungsliste anzeigen");
        EXPECT_EQ(f->bnOK->text(), "&Ok");
        EXPECT_TRUE(f->bnOK->isDefault());
        EXPECT_EQ(f->bnESC->text(), "Abbrechen");
        EXPECT_EQ(f->bnChangeDesign->text(), "Übernehmen");
        EXPECT_EQ(f->Button1->text(), "Suchen");

        EXPECT_EQ(selectedEntry(f->TreeView1), "Allgemein");
        EXPECT_EQ(f->ActivePageCaption(), "Allgemein");
        EXPECT_TRUE(f->cbShowEmpf->isChecked());
        EXPECT_EQ(f->cbPrinter->count(), 2);
        EXPECT_EQ(f->cbPrinter->currentText(), "Brother_HL");
        EXPECT_EQ(f->cbMenuDesign->count(), 7);
        EXPECT_EQ(f->cbFuncDesign->count(), 10);
        EXPECT_EQ(f->cbMenuDesign->currentIndex(), -1);
        EXPECT_EQ(f->cbFuncDesign->currentIndex(), -1);
        EXPECT_EQ(f->edWaehrung->text(), "€");
        EXPECT_EQ(f->edOrdner->text(), documents() + "/Belege");
        cancel(f);
    });
    // "Abbrechen" writes nothing but the page.
    EXPECT_EQ(setting("Options", "LastOption"), "Allgemein");
    EXPECT_EQ(setting(sectionOptionen, "ShowEmpf"), "(missing)");
    EXPECT_EQ(setting("Drucken", "ActivePrinter"), "(missing)");
}

// The page shown last is remembered however the dialog closes, and the
// next opening starts there. A click beside the entries keeps the choice.
TEST_F(Options, ReopensOnThePageShownLast)
{
    startProgram();
    struct Case
    {
        const char *page;
        std::function<void(Tfrm_Options *)> close;
    };
    const Case cases[] = {
        {"Drucker", cancel},
        {"Verzeichnisse", ok},
        {"Allgemein", [](Tfrm_Options *f) { f->close(); }},
        {"Drucker", [](Tfrm_Options *f) { QTest::keyClick(f, Qt::Key_Escape); }},
        {"Verzeichnisse",
         [](Tfrm_Options *f) {
             QWidget *list = f->TreeView1->viewport();
             QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, list->height() - 5));
             EXPECT_EQ(selectedEntry(f->TreeView1), "Verzeichnisse");
             cancel(f);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        openOptions([&c](Tfrm_Options *f) {
            clickEntry(f->TreeView1, QString::fromUtf8(c.page));
            EXPECT_EQ(f->ActivePageCaption(), c.page);
            c.close(f);
        });
        EXPECT_EQ(setting("Options", "LastOption"), c.page);
        openOptions([&c](Tfrm_Options *f) {
            EXPECT_EQ(selectedEntry(f->TreeView1), c.page);
            EXPECT_EQ(f->ActivePageCaption(), c.page);
            cancel(f);
        });
    }
}

// A stored title selects only the entry of exactly that text. Any other
// (the unlisted page "Währung", another letter case) selects none: the
// first page shows, and closing leaves the stored title alone.
TEST_F(Options, StoredPageTitleThatNamesNoEntry)
{
    struct Case
    {
        const char *stored;
        const char *shown;
        bool selected;
    };
    const Case cases[] = {
        {"Währung", "Allgemein", false},
        {"Oberflächendesign", "Allgemein", false},
        {"drucker", "Allgemein", false},
        {"Verzeichnisse", "Verzeichnisse", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings("[Options]\nLastOption=" + QByteArray(c.stored) + "\n");
        startProgram();
        openOptions([&c](Tfrm_Options *f) {
            EXPECT_EQ(f->ActivePageCaption(), c.shown);
            EXPECT_EQ(selectedEntry(f->TreeView1), c.selected ? c.shown : "");
            ok(f);
        });
        EXPECT_EQ(setting("Options", "LastOption"), c.stored);
        stopProgram();
    }
}

// The currency is stored in Windows-1252: "CHF" and the euro sign (the one
// byte 0x80) come back as they were; OK writes the euro sign as that byte
// also when none was stored.
TEST_F(Options, CurrencySymbolInWindows1252)
{
    struct Case
    {
        QByteArray stored;
        const char *shown;
        QByteArray written;
    };
    const Case cases[] = {
        {"CHF", "CHF", "CHF"},
        {"\x80", "€", "\x80"},
        {"", "€", "\x80"},
        {"\xA3", "£", "\xA3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        writeSettings(c.stored.isEmpty() ? QByteArray() : "[Optionen]\nWaehrung=" + c.stored + "\n");
        startProgram();
        openOptions([&c](Tfrm_Options *f) {
            EXPECT_EQ(f->edWaehrung->text(), QString::fromUtf8(c.shown));
            ok(f);
        });
        EXPECT_TRUE(readSettings().contains("\nWaehrung=" + c.written + "\n")) << readSettings().toStdString();
        EXPECT_EQ(CurrencySymbol, QString::fromUtf8(c.shown));
        stopProgram();
    }
}

// The stored printer becomes the current one when it is installed, in any
// letter case; one no longer installed leaves the current printer, whose
// name OK then stores. No printer at all stores none.
TEST_F(Options, PrinterChoice)
{
    const QStringList installed{QStringLiteral("HP_LaserJet"), QStringLiteral("Brother_HL")};
    struct Case
    {
        const char *what;
        QStringList printers;
        const char *stored;
        const char *shown;
    };
    const Case cases[] = {
        {"installed", installed, "Brother_HL", "Brother_HL"},
        {"other case", installed, "brother_hl", "Brother_HL"},
        {"no longer installed", installed, "Canon_Alt", "HP_LaserJet"},
        {"no printer", {}, "Canon_Alt", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings("[Drucken]\nActivePrinter=" + QByteArray(c.stored) + "\n");
        startProgram();
        ReplacePrinterList(c.printers, c.printers.isEmpty() ? -1 : 0);
        openOptions([&c](Tfrm_Options *f) {
            EXPECT_EQ(f->cbPrinter->count(), c.printers.size());
            EXPECT_EQ(f->cbPrinter->currentText(), c.shown);
            ok(f);
        });
        EXPECT_EQ(CurrentPrinterName(), c.shown);
        EXPECT_EQ(setting("Drucken", "ActivePrinter"), *c.shown ? c.shown : "(missing)");
        stopProgram();
    }
}

// OK takes the payee box at once: the column goes to width 0 and comes
// back; "Abbrechen" changes nothing.
TEST_F(Options, PayeeColumnFollowsTheBoxAtOnce)
{
    startProgram();
    window()->show();
    window()->resize(1200, 600);
    QApplication::processEvents();
    ASSERT_GT(window()->sghc1->columnWidth(5), 0);

    openOptions([](Tfrm_Options *f) {
        f->cbShowEmpf->setChecked(false);
        cancel(f);
    });
    EXPECT_TRUE(ShowEmpf);
    EXPECT_GT(window()->sghc1->columnWidth(5), 0);

    openOptions([](Tfrm_Options *f) {
        QTest::mouseClick(f->cbShowEmpf, Qt::LeftButton, Qt::NoModifier, QPoint(5, f->cbShowEmpf->height() / 2));
        EXPECT_FALSE(f->cbShowEmpf->isChecked());
        ok(f);
    });
    EXPECT_FALSE(ShowEmpf);
    EXPECT_EQ(setting(sectionOptionen, "ShowEmpf"), "0");
    EXPECT_EQ(window()->sghc1->columnWidth(5), 0);
    EXPECT_EQ(window()->sgBill->columnWidth(5), 0);
    EXPECT_EQ(window()->sgBill->columnWidth(3), window()->sghc1->columnWidth(3));

    openOptions([](Tfrm_Options *f) {
        EXPECT_FALSE(f->cbShowEmpf->isChecked());
        f->cbShowEmpf->setChecked(true);
        ok(f);
    });
    EXPECT_TRUE(ShowEmpf);
    EXPECT_EQ(setting(sectionOptionen, "ShowEmpf"), "1");
    EXPECT_GT(window()->sgBill->columnWidth(5), 0);
    EXPECT_EQ(window()->sgBill->columnWidth(5), window()->sghc1->columnWidth(4));
}

// "Suchen" puts the chosen folder into the edit; a cancelled folder dialog
// keeps what stands there. OK stores the folder.
TEST_F(Options, ReceiptsFolder)
{
    startProgram();
    const QString chosen = env.home() + "/Steuer/Belege 2011";
    dialogs.fileAnswers = {QString(), chosen};
    openOptions([this, chosen](Tfrm_Options *f) {
        clickEntry(f->TreeView1, "Verzeichnisse");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->edOrdner->text(), documents() + "/Belege");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->edOrdner->text(), chosen);
        ok(f);
    });
    ASSERT_EQ(dialogs.texts("folder").size(), 2);
    EXPECT_EQ(BelegeDir, chosen);
    EXPECT_EQ(setting("Verzeichnisse", "Belege"), chosen);
}

// A receipts folder with a line break, pasted or from the folder dialog,
// would break the settings file's lines: OK names the field, shows it and
// keeps the dialog open with everything as entered, and writes nothing;
// once the break is gone, OK stores the folder.
TEST_F(Options, AReceiptsFolderWithALineBreakIsRefused)
{
    const QString broken = env.home() + "/Belege\n[Design]\nMenu=OfficeXP";
    struct Case
    {
        const char *name;
        std::function<void(Tfrm_Options *)> enter;
    };
    const Case cases[] = {
        {"pasted",
         [&](Tfrm_Options *f) {
             QGuiApplication::clipboard()->setText(broken);
             Focus(f->edOrdner);
             QTest::keyClick(f->edOrdner, Qt::Key_V, Qt::ControlModifier);
         }},
        {"from the folder dialog",
         [&](Tfrm_Options *f) {
             dialogs.fileAnswers << broken;
             QTest::mouseClick(f->Button1, Qt::LeftButton);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings("[Optionen]\nShowEmpf=1\n");
        startProgram();
        openOptions([&](Tfrm_Options *f) {
            clickEntry(f->TreeView1, "Verzeichnisse");
            c.enter(f);
            ASSERT_EQ(f->edOrdner->text(), broken);
            clickEntry(f->TreeView1, "Allgemein");
            f->cbShowEmpf->setChecked(false);
            dialogs.shown.clear();
            ok(f);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(dialogs.messages(),
                      QStringList{"Das Feld „Standard-Ablagepfad der Belegdateien“ enthält einen Zeilenumbruch. "
                                  "So kann es nicht gespeichert werden; bitte entfernen Sie den Zeilenumbruch."});
            EXPECT_EQ(f->ActivePageCaption(), "Verzeichnisse");
            EXPECT_TRUE(f->edOrdner->hasFocus());
            EXPECT_EQ(f->edOrdner->text(), broken);
            EXPECT_FALSE(f->cbShowEmpf->isChecked());
            EXPECT_EQ(setting(sectionOptionen, "ShowEmpf"), "1");
            EXPECT_EQ(setting("Verzeichnisse", "Belege"), "(missing)");

            // Typed anew, the folder is stored.
            Focus(f->edOrdner);
            TypeKeys(env.home() + "/Belege");
            ok(f);
        });
        EXPECT_TRUE(dialogs.errors().isEmpty());
        EXPECT_EQ(setting("Verzeichnisse", "Belege"), env.home() + "/Belege");
        EXPECT_EQ(setting("Design", "Menu"), "(missing)");
        EXPECT_EQ(setting(sectionOptionen, "ShowEmpf"), "0");
        EXPECT_EQ(BelegeDir, env.home() + "/Belege");
        stopProgram();
    }
}

// The design page, which the page list never offers: a stored design is
// chosen when its list has it; "Übernehmen" stores the two texts.
TEST_F(Options, DesignChoice)
{
    writeSettings("[Design]\nMenu=OfficeXP\nFunc=Unbekannt\n");
    startProgram();
    openOptions([](Tfrm_Options *f) {
        EXPECT_EQ(f->cbMenuDesign->currentText(), "OfficeXP");
        EXPECT_EQ(f->cbFuncDesign->currentIndex(), -1);
        f->cbFuncDesign->setCurrentText("WhidbeyStyle");
        f->bnChangeDesign->click();
        cancel(f);
    });
    EXPECT_EQ(setting("Design", "Menu"), "OfficeXP");
    EXPECT_EQ(setting("Design", "Func"), "WhidbeyStyle");
}

// A settings file that cannot be written: OK shows the error and keeps the
// dialog open with nothing changed; the dialog still closes afterwards.
TEST_F(Options, SettingsThatCannotBeWritten)
{
    startProgram();
    ASSERT_TRUE(QDir().mkpath(settingsFile())); // a folder where the file belongs
    openOptions([](Tfrm_Options *f) {
        f->cbShowEmpf->setChecked(false);
        ok(f);
        EXPECT_TRUE(f->isVisible());
        cancel(f);
    });
    EXPECT_TRUE(ShowEmpf);
    ASSERT_EQ(dialogs.errors().size(), 2); // OK, then the page on closing
    EXPECT_TRUE(dialogs.errors().at(0).contains(settingsFile())) << dialogs.errors().at(0).toStdString();
    QDir().rmdir(settingsFile());
}
