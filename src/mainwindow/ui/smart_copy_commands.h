#pragma once

#include <QObject>

class QAction;

namespace korvel {

class MainWindow;
class SmartCopyWindow;

// The smart copy tool button "ToolButton58": a click copies the active sheet's selection by the
// template of Form45; a right press shows Form45, or closes it when shown.
class SmartCopyCommands : public QObject {
    Q_OBJECT
public:
    SmartCopyCommands(MainWindow* window, QObject* parent);

    SmartCopyWindow* smartCopyWindow() const { return window45_; }

    // The click: DOSmartCopy on the active grid with the window's template and separator; a failure is
    // reported as "Ошибка копирования данных. Повторите попытку снова.".
    void ToolButton58Click();
    // The right press: Form45 closed when shown, else shown.
    void toggleSettings();

private:
    MainWindow* window_;
    SmartCopyWindow* window45_;
    QAction* button_;
};

}  // namespace korvel
