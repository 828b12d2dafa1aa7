#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "workbook/host.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvel"));
    QApplication::setApplicationVersion(QStringLiteral("2.098"));

    korvel::MainWindow window;
    korvel::QtHost host(&window);
    korvel::setHost(&host);
    window.show();
    const QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty())
        window.loadFiles(files);
    const int code = QApplication::exec();
    korvel::setHost(nullptr);
    return code;
}
