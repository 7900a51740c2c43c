/*
 * Checks the desktop and help helpers against a scripted environment: TestEnvironment sets or
 * removes variables such as the desktop ones, USERNAME and PATH, and ScriptedDialogs records each
 * program the code under test starts, with its arguments, a failure callback and the messages
 * shown. Tests pick a desktop with setDesktop before calling DetectDesktop, ShowHelp or
 * OpenDocument, then read dialogs.started. Where one ScriptedDialogs serves several calls, its
 * lists are cleared between them so each check sees only its own starts. Names in
 * dialogs.unstartable make those programs fail to start, which drives the fallback and error
 * paths.
 */
#include "app/UtilsHelp.h"

#include "data/Errors.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The desktop variables as a test sets them; nullptr leaves one unset.
struct Desktop
{
    const char *gnomeId;
    const char *session;
    const char *kde;
};

// Writes each of the three variables, or removes it when the field is nullptr, so a desktop chosen
// earlier in the same environment leaves nothing behind; the cases below need unset and empty kept
// apart.
void setDesktop(TestEnvironment &env, const Desktop &d)
{
    const std::pair<const char *, const char *> vars[] = {
        {"GNOME_DESKTOP_SESSION_ID", d.gnomeId}, {"DESKTOP_SESSION", d.session}, {"KDE_FULL_SESSION", d.kde}};
    for (const auto &[name, value] : vars) {
        if (value)
            env.setEnv(name, QString::fromLatin1(value));
        else
            env.unsetEnv(name);
    }
}

// Shorthands for the opener tests; other sets none of the three variables, for which DetectDesktop
// returns 0.
const Desktop gnome{nullptr, "gnome", nullptr};
const Desktop kde{nullptr, "kde", nullptr};
const Desktop other{nullptr, nullptr, nullptr};

// An executable file named Name in Folder.
void makeProgram(const QString &folder, const QString &name)
{
    TestEnvironment::writeFile(folder + "/" + name, "#!/bin/sh\n");
    // Owner-only read, write and execute bits, so the file counts as a program for a search along
    // PATH.
    QFile::setPermissions(folder + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(UtilsHelp, DetectDesktop)
{
    struct Case
    {
        Desktop desktop;
        int kind;
    };
    // Traced from the cases: any non-empty GNOME_DESKTOP_SESSION_ID gives 2 and wins over both
    // other variables; DESKTOP_SESSION matches only exactly, so GNOME or gnome-classic give 0;
    // KDE_FULL_SESSION true or DESKTOP_SESSION kde give 1; an empty value counts as unset.
    const Case cases[] = {
        {{nullptr, nullptr, nullptr}, 0},
        {{nullptr, "gnome", nullptr}, 2},
        {{nullptr, "GNOME", nullptr}, 0},
        {{nullptr, "gnome-classic", nullptr}, 0},
        {{"this-is-deprecated", nullptr, nullptr}, 2},
        {{"", nullptr, nullptr}, 0},
        {{nullptr, "kde", nullptr}, 1},
        {{nullptr, nullptr, "true"}, 1},
        {{"x", nullptr, "true"}, 2},
        {{nullptr, "kde", "true"}, 1},
        {{"x", "kde", nullptr}, 2},
    };
    for (const Case &c : cases) {
        // A fresh environment per case, so variables of one case never reach the next.
        TestEnvironment env;
        setDesktop(env, c.desktop);
        EXPECT_EQ(DetectDesktop(), c.kind)
            << (c.desktop.gnomeId ? c.desktop.gnomeId : "-") << " / " << (c.desktop.session ? c.desktop.session : "-")
            << " / " << (c.desktop.kde ? c.desktop.kde : "-");
    }
}

TEST(UtilsHelp, UserNameAndHelpAddress)
{
    TestEnvironment env;
    env.setEnv("USERNAME", "u1");
    EXPECT_EQ(GetUserName(), "u1");
    // The help address is a file URL under the user's home folder, built from USERNAME (here u1),
    // with the page name appended.
    EXPECT_EQ(HelpAddress("index.htm"), "file:///home/u1/quornisal/Quittoria/Resources/html/index.htm");

    ScriptedDialogs dialogs;
    setDesktop(env, gnome);
    ShowHelp("EURTexte.htm#05");
    ASSERT_EQ(dialogs.started.size(), 1);
    EXPECT_EQ(dialogs.started[0].program, "gnome-open");
    // The anchor #05 stays inside the one URL argument rather than being split off.
    EXPECT_EQ(dialogs.started[0].arguments,
              QStringList{"file:///home/u1/quornisal/Quittoria/Resources/html/EURTexte.htm#05"});

    // On a desktop without an opener of its own the help opens with
    // xdg-open.
    setDesktop(env, other);
    ShowHelp("index.htm");
    ASSERT_EQ(dialogs.started.size(), 2);
    EXPECT_EQ(dialogs.started[1].program, "xdg-open");
    EXPECT_EQ(dialogs.started[1].arguments,
              QStringList{"file:///home/u1/quornisal/Quittoria/Resources/html/index.htm"});

    // An empty USERNAME counts as missing and the name comes from USER, here tester; with neither
    // set the name is empty.
    env.setEnv("USERNAME", QString());
    EXPECT_EQ(GetUserName(), "tester");
    env.unsetEnv("USER");
    EXPECT_EQ(GetUserName(), "");
}

// An opener that starts and then ends with an error (no viewer for the
// file, for one) is reported when it ends, naming the file or the help
// page; while it runs nothing is said.
TEST(UtilsHelp, AnOpenerThatFailsIsReported)
{
    TestEnvironment env;
    ScriptedDialogs dialogs;
    setDesktop(env, gnome);
    const QString receipt = env.root() + QStringLiteral("/Belege/Beleg 1.jpg");
    TestEnvironment::writeFile(receipt, "jpg");

    struct Case
    {
        QString target;
        int status;
        QString what;
    };
    // Status 3 and 4 are exit codes and appear in the message; -1 is reported as an abort rather
    // than as a code.
    const Case cases[] = {
        {receipt, 3, "Das Programm „gnome-open“ endete mit dem Fehler 3."},
        {receipt, -1, "Das Programm „gnome-open“ brach ab."},
        {HelpAddress("index.htm"), 4, "Das Programm „gnome-open“ endete mit dem Fehler 4."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // The same ScriptedDialogs serves all cases, so both logs are emptied first.
        dialogs.started.clear();
        dialogs.shown.clear();
        if (c.target == receipt)
            EXPECT_EQ(OpenDocument(c.target, QString(), QString()), 0);
        else
            ShowHelp("index.htm");
        ASSERT_EQ(dialogs.started.size(), 1);
        // failed is the callback the code under test leaves for the end of the started program;
        // calling it with the case's status plays that end, and only then is the message shown.
        ASSERT_TRUE(dialogs.started[0].failed) << "the opener is watched";
        EXPECT_TRUE(dialogs.shown.isEmpty());
        dialogs.started[0].failed(c.status);
        EXPECT_EQ(dialogs.messages(), QStringList{"„" + c.target + "“ konnte nicht geöffnet werden: " + c.what
                                                  + " Vielleicht ist kein passendes Anzeigeprogramm installiert."});
    }
}

// The target is handed over as one argument, however it is written, and
// only when it exists or looks like a page or text address.
TEST(UtilsHelp, OpenDocumentQualifiesAndPassesTheTargetWhole)
{
    TestEnvironment env;
    ScriptedDialogs dialogs;
    // Quotes, a semicolon and a command substitution in the name: if anything went through a shell
    // the argument would be split or altered, so an exact single-argument match shows none did.
    const QString receipt = env.root() + QStringLiteral("/Belege/Beleg 1 \"Büro\"; $(rm -rf ~).jpg");
    TestEnvironment::writeFile(receipt, "jpg");
    const QString folder = env.root() + QStringLiteral("/Belege");

    struct Case
    {
        Desktop desktop;
        QString target;
        int result;
        QString program;       // empty: nothing started
        QStringList arguments;
    };
    // A missing file is refused with -1 and nothing started, yet a missing .TXT, a web address
    // without scheme and a file URL with .HTML and an anchor are still passed on, so the extension
    // check ignores case. The kde desktop puts exec before the target.
    const Case cases[] = {
        {gnome, receipt, 0, "gnome-open", {receipt}},
        {kde, receipt, 0, "kfmclient", {"exec", receipt}},
        {gnome, folder, 0, "gnome-open", {folder}},
        {gnome, "/nirgends/rechnung.pdf", -1, {}, {}},
        {gnome, "/nirgends/notiz.TXT", 0, "gnome-open", {"/nirgends/notiz.TXT"}},
        {gnome, "www.finanzamt.de", 0, "gnome-open", {"www.finanzamt.de"}},
        {gnome, "file:///x/Hilfe.HTML#3", 0, "gnome-open", {"file:///x/Hilfe.HTML#3"}},
        {other, receipt, 0, "xdg-open", {receipt}},
        {other, "/nirgends/rechnung.pdf", -1, {}, {}},
    };
    for (const Case &c : cases) {
        setDesktop(env, c.desktop);
        dialogs.started.clear();
        EXPECT_EQ(OpenDocument(c.target, QString(), QString()), c.result) << c.target.toStdString();
        if (c.program.isEmpty()) {
            EXPECT_TRUE(dialogs.started.isEmpty()) << c.target.toStdString();
        } else {
            ASSERT_EQ(dialogs.started.size(), 1) << c.target.toStdString();
            EXPECT_EQ(dialogs.started[0].program, c.program);
            EXPECT_EQ(dialogs.started[0].arguments, c.arguments);
        }
    }

    // A program of the caller's with parameters: the parameters split at
    // blanks, quotes keeping a part together, before the target.
    dialogs.started.clear();
    setDesktop(env, other);
    // Single and double quotes both group: the parameters become three arguments, and the target
    // follows last as its own argument.
    EXPECT_EQ(OpenDocument(receipt, "eog", "--fullscreen 'zwei Worte' \"drei x\""), 0);
    ASSERT_EQ(dialogs.started.size(), 1);
    EXPECT_EQ(dialogs.started[0].program, "eog");
    EXPECT_EQ(dialogs.started[0].arguments, (QStringList{"--fullscreen", "zwei Worte", "drei x", receipt}));
}

// Where the desktop's opener is missing, xdg-open opens the target; when
// no opener can be started, or one is there but will not start, the error
// names the target.
TEST(UtilsHelp, OpenerMissingOrFailing)
{
    TestEnvironment env;
    ScriptedDialogs dialogs;
    const QString bin = env.root() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    // PATH holds only an empty folder, so every opener is missing until makeProgram puts one
    // there.
    env.setEnv("PATH", bin);
    // Turns the start log into "program arguments" lines and clears it, so each call reports only
    // the starts since the last one.
    const auto programs = [&dialogs] {
        QStringList names;
        for (const ScriptedDialogs::Started &s : dialogs.started)
            names << s.program + ' ' + s.arguments.join(' ');
        dialogs.started.clear();
        return names;
    };
    const auto error = [](const QString &Target) {
        try {
            OpenDocument(Target, QString(), QString());
        } catch (const AppError &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };

    // gnome-open and kfmclient are gone from today's desktops.
    dialogs.unstartable = QStringList{"gnome-open", "kfmclient"};
    for (const Desktop &desktop : {gnome, kde}) {
        setDesktop(env, desktop);
        EXPECT_EQ(OpenDocument("/belege/scan 1.jpg", QString(), QString()), -1) << "no such file";
        EXPECT_EQ(OpenDocument("hilfe.htm#3", QString(), QString()), 0);
        // The missing file started nothing; hilfe.htm#3, though not on disk, counts as a page
        // address, so the desktop's opener is tried first and, failing, xdg-open: two entries.
        const QStringList tried = programs();
        ASSERT_EQ(tried.size(), 2);
        EXPECT_EQ(tried[1], "xdg-open hilfe.htm#3");
    }

    // No opener at all.
    dialogs.unstartable << "xdg-open";
    setDesktop(env, other);
    // With every opener missing the message lists each name tried, the desktop's own before
    // xdg-open.
    EXPECT_EQ(error("hilfe.htm"), "„hilfe.htm“ kann nicht geöffnet werden: Es ist kein Programm zum Öffnen "
                                  "da (xdg-open nicht gefunden).");
    setDesktop(env, gnome);
    EXPECT_EQ(error("hilfe.htm"), "„hilfe.htm“ kann nicht geöffnet werden: Es ist kein Programm zum Öffnen "
                                  "da (gnome-open, xdg-open nicht gefunden).");

    // An opener that is there but will not start.
    makeProgram(bin, "gnome-open");
    // Now gnome-open exists on PATH but is still unstartable, so the error changes from not found
    // to could not be started.
    EXPECT_EQ(error("hilfe.htm"),
              "„hilfe.htm“ kann nicht geöffnet werden: Das Programm „gnome-open“ konnte nicht gestartet werden.");
    // Drops the failed attempt from the log before the start that succeeds.
    programs();
    dialogs.unstartable.removeAll("gnome-open");
    EXPECT_EQ(OpenDocument("hilfe.htm", QString(), QString()), 0);
    EXPECT_EQ(programs(), QStringList{"gnome-open hilfe.htm"});
}

TEST(UtilsHelp, FindExecutableAlongPath)
{
    TestEnvironment env;
    const QString first = env.root() + QStringLiteral("/first");
    const QString second = env.root() + QStringLiteral("/second");
    makeProgram(second, "tool");
    makeProgram(second, "firefox");
    makeProgram(second, "opera");
    makeProgram(env.cwd(), "local");
    QDir().mkpath(first + "/tool"); // a folder of that name is no file
    // An empty entry and a trailing slash in PATH; the found path below has no doubled slash.
    env.setEnv("PATH", first + "::" + second + "/");

    QString path;
    EXPECT_TRUE(FindExecutable("tool", path));
    EXPECT_EQ(path, second + "/tool");
    // The current folder is not searched, not even through an empty entry.
    EXPECT_FALSE(FindExecutable("local", path));
    // A name with a folder is checked as given rather than searched along PATH.
    EXPECT_TRUE(FindExecutable(env.cwd() + "/local", path));
    EXPECT_EQ(path, env.cwd() + "/local");
    EXPECT_FALSE(FindExecutable("/nirgends/tool", path));

    QString browser;
    QString params;
    // The browser is searched along the same PATH, and params comes back as the quoted %s pattern.
    EXPECT_TRUE(FindDefaultBrowser(browser, params));
    EXPECT_EQ(browser, second + "/firefox");
    EXPECT_EQ(params, "\"%s\"");
    env.setEnv("PATH", first);
    // With only first, which holds no program, no browser is found.
    EXPECT_FALSE(FindDefaultBrowser(browser, params));
}

TEST(UtilsHelp, RunCommandLineSplitsWithoutAShell)
{
    ScriptedDialogs dialogs;
    // The semicolon and what follows stay plain arguments of the first program, and the quoted
    // parts keep their blanks.
    RunCommandLine("lpr -P 'Büro Drucker' \"a b.txt\" ; rm x");
    ASSERT_EQ(dialogs.started.size(), 1);
    EXPECT_EQ(dialogs.started[0].program, "lpr");
    EXPECT_EQ(dialogs.started[0].arguments, (QStringList{"-P", "Büro Drucker", "a b.txt", ";", "rm", "x"}));
    // A line of blanks starts nothing, so the log still holds one entry.
    RunCommandLine("   ");
    EXPECT_EQ(dialogs.started.size(), 1);
}
