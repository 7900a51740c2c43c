#pragma once

#include "app/Tfrm_Main.h"
#include "data/Win1252.h"
#include "tests/support/MainWindowFixture.h"

#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The program started and shown, with a German collation for the lists, for
// tests that work the category and payee pages with the mouse.
class ListPageFixture : public MainWindowFixture
{
protected:
    ListPageFixture() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void start()
    {
        startProgram();
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

    static void click(QToolButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }

    // A list file as the program writes it: Windows-1252, a line feed after
    // every line.
    static QByteArray listFile(const QStringList &Lines)
    {
        QByteArray bytes;
        for (const QString &line : Lines)
            bytes += Utf8ToWin1252(line) + '\n';
        return bytes;
    }
};
