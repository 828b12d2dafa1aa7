#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace korvel {

class AboutWindow;
class MainWindow;

// The main window's small commands: the web pages, the About window "Form8", the desktop calculator,
// the removal of empty rows below the table, and the timers "Timer2" and "Timer3".
class MainWindowCommands : public QObject {
    Q_OBJECT
public:
    explicit MainWindowCommands(MainWindow& window);

    AboutWindow* aboutWindow() const { return form8_; }
    // The desktop's calculator found on PATH ("" when there is none).
    static QString desktopCalculator();

private:
    MainWindow& window_;
    AboutWindow* form8_;
    QTimer* timer2_;
    QTimer* timer3_;
};

}  // namespace korvel
