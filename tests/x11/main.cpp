#include "support/test_home.h"
#include "workbook/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

// The desktop tests run on the X server that tests/x11/under_openbox.sh starts.
int main(int argc, char** argv)
{
    const korvel::TestHome home;
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The browser engine cannot keep its sandbox as root, where CI runs the tests.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Qt's own texts in Russian, as the program has them.
    korvel::installRussianQtTranslations(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
