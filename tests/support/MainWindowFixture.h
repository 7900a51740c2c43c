#pragma once

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

class QWidget;
class Tfrm_Main;

// A test with the program started as main() starts it, in a temporary world:
// HOME, XDG_CONFIG_HOME and the working folder are fresh (TestEnvironment),
// every dialog is answered by the test (ScriptedDialogs), and the platform's
// printer list is replaced by an empty one.
//
//   TEST_F(MainWindowFixture, Something)
//   {
//       writeSettings("[Optionen]\nShowEmpf=0\n");   // before the window
//       writeDataFile(documents() + "/Quittoria.qto", {row({{"Beleg", "1"}})});
//       startProgram();                               // InitUtils, InitGlobals, Tfrm_Main
//       EXPECT_EQ(window()->ActivePageCaption(), "Buchungen");
//   }
//
// Each test starts from the program-wide state of a fresh process, however
// many tests ran before it in the same one (TestEnvironment resets it, and
// the printer object is made anew). The window is destroyed (running
// FormDestroy) by stopProgram() or at the test's end, always before the
// temporary world goes. startProgram() after stopProgram() starts the
// program again in the same process: the settings and files of the first
// run stay, while program-wide variables keep their values except those
// start-up sets.
class MainWindowFixture : public ::testing::Test
{
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    void TearDown() override;

    // InitUtils, InitGlobals and the main window, not shown.
    void startProgram();
    // Destroys the main window; FormDestroy writes the settings.
    void stopProgram();
    Tfrm_Main *window() const { return m_window.get(); }

    // The settings file start-up will use (AppConfigFile), known before it.
    QString settingsFile() const;
    void writeSettings(const QByteArray &text);
    QByteArray readSettings() const;
    // The value of a key in a settings file's text, as the next start reads
    // it (sections and keys without regard to case); "(missing)" when absent.
    static QString settingsValue(const QByteArray &file, const QString &section,
                                 const QString &key);
    // The documents folder, HomeDir + "Dokumente/Quittoria".
    QString documents() const { return env.documents(); }

    // A booking row with the tags of the 16 default fields, in the given order.
    static QString row(std::initializer_list<std::pair<const char *, QString>> fields);
    // A data file with the 16 default fields and these rows, in Windows-1252.
    static void writeDataFile(const QString &path, const QStringList &rows);

    // A picture of the widget as it is shown, saved as Name (a PNG) in the
    // test's temporary folder, which then stays for a look; the path is
    // printed.
    void saveGrab(QWidget *widget, const QString &name);

    TestEnvironment env;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<Tfrm_Main> m_window;
};
