#include "mainwindow/program_globals.h"

#include "support/printers.h"
#include <gtest/gtest.h>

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
    qunsetenv("KORVEL_NO_BROWSER");
    EXPECT_TRUE(browserToolsOffered(true));
    EXPECT_FALSE(browserToolsOffered(false));
    qputenv("KORVEL_NO_BROWSER", "1");
    EXPECT_FALSE(browserToolsOffered(true));
    if (saved.isNull())
        qunsetenv("KORVEL_NO_BROWSER");
    else
        qputenv("KORVEL_NO_BROWSER", saved);
}
