#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace korvel {

class AboutWindow;
class MainWindow;
class TitleCompareSettingsWindow;

// The main window's small commands: the web pages, the About window "Form8", the title comparison
// settings "Form47", the desktop calculator, the removal of empty rows below the table, the keys that
// reach the web preview and characteristics windows, and the timers "Timer2" and "Timer3".
class MainWindowCommands : public QObject {
    Q_OBJECT
public:
    explicit MainWindowCommands(MainWindow& window);

    AboutWindow* aboutWindow() const { return form8_; }
    // The desktop's calculator found on PATH ("" when there is none).
    static QString desktopCalculator();

private:
    // The tool window `name` when it exists and is shown.
    QWidget* shownWindow(const QString& name) const;
    void runWindowAction(const QString& windowName, const QString& actionName) const;

    MainWindow& window_;
    AboutWindow* form8_;
    TitleCompareSettingsWindow* form47_;
    QTimer* timer2_;
    QTimer* timer3_;
};

}  // namespace korvel
