#include "mainwindow/program_globals.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <unistd.h>

#include <QLocale>

using namespace korvel;

TEST(ProgramGlobals, CaptionAndNumberFormat)
{
    EXPECT_EQ(programCaption(), u"KORVEL 2.098");
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    useProgramNumberFormat();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), u"1234,5");
    EXPECT_EQ(QLocale().toDouble(u"0,25"_qs), 0.25);
    QLocale::setDefault(previous);
}

TEST(ProgramGlobals, BrowserToolsNeedTheBuildAndNoKorvelNoBrowser)
{
    const QByteArray saved = qgetenv("KORVEL_NO_BROWSER");
    const QByteArray savedSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    qunsetenv("KORVEL_NO_BROWSER");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    EXPECT_TRUE(browserToolsOffered(true));
    EXPECT_FALSE(browserToolsOffered(false));
    // As root the engine would refuse to start with its sandbox on and end the program.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_EQ(browserToolsOffered(true), geteuid() != 0);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    EXPECT_TRUE(browserToolsOffered(true));
    qputenv("KORVEL_NO_BROWSER", "1");
    EXPECT_FALSE(browserToolsOffered(true));
    restore("KORVEL_NO_BROWSER", saved);
    restore("QTWEBENGINE_DISABLE_SANDBOX", savedSandbox);
    restore("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
}
