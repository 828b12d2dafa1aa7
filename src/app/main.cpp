#include "mainwindow/program_globals.h"
#include "mainwindow/program_lifecycle.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/qt_host.h"
#include "workbook/file_size_limit.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/ui/qt_translations.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[])
{
    korvel::failWritesPastFileSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvel"));
    QApplication::setApplicationVersion(QLatin1String(korvel::t_StrPROgramVersion));
    korvel::useProgramNumberFormat();
    korvel::installRussianQtTranslations(app);
    // The pictures of the tool bars and menus come from the Adwaita icon theme (scripts/deps.sh).
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    // The configuration folder (~/.config/korvel or $KORVEL_CONFIG_DIR) exists, readable by its owner only.
    korvel::configDir();
    // A relative file name on the command line is taken from where the program was started.
    const QString commandLineFile = korvel::commandLineFile(QApplication::arguments(), QDir::currentPath());

    // No sheet yet: the start-up loading after the first show makes the first one.
    korvel::MainWindow window(nullptr, false);
    window.setWindowTitle(korvel::programCaption());
    korvel::QtHost host(&window);
    korvel::setHost(&host);
    new korvel::ProgramSession(window, commandLineFile);  // owned by the window
    // Without a window manager "maximised" means nothing: the window takes the screen's free area.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    const int code = QApplication::exec();
    korvel::setHost(nullptr);
    return code;
}
