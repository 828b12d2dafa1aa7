/*
 * Tests the program caption, the number format the program installs in the default QLocale, and
 * the text that says why the built-in browser tools are off. Both tests change state shared by the
 * whole process: the default locale and environment variables. Each test puts back the values it
 * saved.
 */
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
    // US English is set first, so a comma seen afterwards can only come from
    // useProgramNumberFormat.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    useProgramNumberFormat();
    // The format writes a comma as the decimal mark with no group separator and reads a comma
    // back.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), u"1234,5");
    EXPECT_EQ(QLocale().toDouble(u"0,25"_qs), 0.25);
    QLocale::setDefault(previous);
}

// The tools need the build and no KORVEL_NO_BROWSER, and as root the sandbox off; their keys say which
// of these turned them off.
TEST(ProgramGlobals, BrowserToolsOffWordSaysWhy)
{
    const QByteArray saved = qgetenv("KORVEL_NO_BROWSER");
    const QByteArray savedSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // A variable that was unset is saved as a null QByteArray and is unset again rather than set
    // to empty.
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    const QString off = u"Инструменты встроенного браузера отключены: "_qs;
    qunsetenv("KORVEL_NO_BROWSER");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // With the sandbox variable set, a build with the engine gives no reason, and false gives the
    // build reason.
    EXPECT_EQ(browserToolsOffWord(true), u"");
    EXPECT_EQ(browserToolsOffWord(false), off + u"программа собрана без Qt WebEngine."_qs);
    // As root the engine would refuse to start with its sandbox on and end the program.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_EQ(browserToolsOffWord(true),
              geteuid() != 0 ? QString()
                             : off + u"программа запущена от имени root, где браузер не работает со своей песочницей. "
                                     "Запустите ее от имени обычного пользователя или с QTWEBENGINE_DISABLE_SANDBOX=1."_qs);
    // With these engine flags, the tools are not turned off, even as root.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    EXPECT_EQ(browserToolsOffWord(true), u"");
    qputenv("KORVEL_NO_BROWSER", "1");
    // KORVEL_NO_BROWSER gives its own reason even with those flags in place.
    EXPECT_EQ(browserToolsOffWord(true), off + u"задана переменная окружения KORVEL_NO_BROWSER."_qs);
    restore("KORVEL_NO_BROWSER", saved);
    restore("QTWEBENGINE_DISABLE_SANDBOX", savedSandbox);
    restore("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
}
