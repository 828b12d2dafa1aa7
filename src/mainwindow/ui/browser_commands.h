#pragma once

#include <QObject>

namespace korvel {

class ImagePickerWindow;
class MainWindow;
class WebPreviewWindow;

// The main window's browser tools: the image picker "Form28" (ToolButton29, F1 and Timer2, every cell
// selection while it is open) and the web-page preview "Form30" (ToolButton31, F2, F6, every cell
// selection while it is open). Both windows exist from the start, so that their settings load; their
// browsers come with their first show. Without a browser engine (or with KORVEL_NO_BROWSER) the tools
// stay disabled and no hook is installed. F3 in the picker opens or reloads the image viewer; F1 in
// the picture preview picks. The preview is linked to the characteristics helper and the option tool
// (created before, by ProductDataCommands).
class BrowserCommands : public QObject {
    Q_OBJECT
public:
    // After the web commands: the picker uses their picture preview and image viewer.
    explicit BrowserCommands(MainWindow& window);
    ~BrowserCommands() override;

    ImagePickerWindow* imagePicker() const { return form28_; }
    WebPreviewWindow* webPreview() const { return form30_; }

    // The main window's F1: shows the picker (and starts Timer2) or searches the current cell.
    void F1Execute();

private:
    void installHooks();
    void showGridCell(int col, int row);
    // Shows the active sheet's current cell in the preview (or searches it in the picker).
    void showCurrentCell(bool preview);

    MainWindow& window_;
    ImagePickerWindow* form28_;
    WebPreviewWindow* form30_;
    bool form28FirstShow_ = true;
    bool form30FirstShow_ = true;
};

}  // namespace korvel
