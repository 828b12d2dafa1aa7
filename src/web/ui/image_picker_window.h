#pragma once

#include "web/image_picker_search.h"
#include "web/shown_page.h"
#include "web/ui/browser_view.h"
#include "workbook/run_rows.h"

#include <QWidget>

#include <atomic>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The image picker "Form28": shows one of two image-search services' results for the selected cell
// in the embedded browser; F1 over a picture writes its address, or the name of a downloaded copy
// (shown in the picture preview "Form32" and checked by the size filter), into the target column of
// the searched row. A pick is taken only from a loaded page of that row's search. The browser is
// created at the first show.
namespace korvel {

class ElidedLabel;
class ImagePreviewWindow;
class Sheets;
class StringGrid;

class ImagePickerWindow final : public QWidget {
    Q_OBJECT
public:
    // Without a picture preview there are no downloaded copies: the picker writes addresses.
    ImagePickerWindow(Sheets& model, BrowserFactory factory, ImagePreviewWindow* preview, QWidget* parent);

    BrowserView* browser() const { return browser_; }

    // Image search for cell (X, Y) of SG: the first search after the column was released takes X as
    // the search column (SpinEdit1); with a search column only its cells search. False when the cell
    // started no search (another column, no text).
    bool OpenImageHandlerURL(StringGrid& SG, int X, int Y);
    // The main window's F1 while the picker is shown: the active grid's current cell becomes the search.
    void searchCurrentCell();
    // F1 in the picker: reads the element under the mouse.
    void GETDOMElementDATA();
    // F2: the next row of the grid and its search; a row with nothing to search is selected and said
    // so, and takes no pick.
    void SelectNextRowForF28();

    int currentRow() const { return t_F28CurrentRow; }
    // Whether the search page on screen is still loading.
    bool pageLoading() const { return page_.loading(); }
    int currentColumn() const { return t_F28CurrentColumn; }

signals:
    void browserWindowOpened();
    void browserWindowClosed();
    // F3: the image viewer.
    void imageViewerRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Where a pick writes, taken at F1: the active sheet, the sheet and row of the search then, the
    // sheet's rows, the page's loads and the row the page was searched for. The page's answer and
    // the download come through the event loop, while the user may select another row (a new
    // search) or sheet, sort the sheet or edit the searched cell.
    struct PickPlace {
        int sheet = -1;
        int searchSheet = -1;
        int row = -1;
        RunRows rows;
        int pageLoads = 0;
        std::optional<PageRow> page;
    };
    PickPlace pickPlace() const;
    // Whether the sheet of `place` is still active with its rows unmoved and the searched cell as it
    // was searched and, with `sameRow`, the search still on its sheet and row and its page not left;
    // otherwise the status line says so, naming `during`.
    bool stillAt(const PickPlace& place, bool sameRow, const QString& during);
    bool pageStillServes(const PickPlace& place, bool sameRow);

    // An element report of the page for the pick begun at `place`.
    void PROceedJSMessageWMDATA(const QString& report, const PickPlace& place);
    void buildControls();
    void placeFirstTime();
    void chooseFolder();
    void insertPicture(const QString& address, const PickPlace& place);
    // A downloaded copy of a picture: the name to write and the file.
    struct PickedCopy {
        QString name;
        QString path;
    };
    // Downloads the picture for `row`; nothing, with the status lines saying why, when the download
    // or a check failed.
    std::optional<PickedCopy> downloadPicture(const QString& address, int row);
    // Label1 and its hint; red only for failures, a success keeps the colour it has.
    enum class StatusColour { Keep, Green, Red };
    void status(const QString& text, StatusColour colour = StatusColour::Keep);
    void UPDateF28Caption();
    ImageSearchService service() const;

    Sheets& model_;
    BrowserFactory factory_;
    ImagePreviewWindow* preview_;
    BrowserView* browser_ = nullptr;
    QWidget* browserHost_ = nullptr;

    QRadioButton* google_ = nullptr;   // RadioButton1
    QRadioButton* yandex_ = nullptr;   // RadioButton2
    QSpinBox* searchColumn_ = nullptr; // SpinEdit1
    QSpinBox* targetColumn_ = nullptr; // SpinEdit3
    QSpinBox* namesColumn_ = nullptr;  // SpinEdit4
    QLineEdit* folder_ = nullptr;      // Edit2
    QToolButton* nextRow_ = nullptr;   // ToolButton1
    QToolButton* append_ = nullptr;    // ToolButton2
    QToolButton* saveToDisk_ = nullptr;  // ToolButton3
    QWidget* filters_ = nullptr;       // Panel2
    QCheckBox* filtersOn_ = nullptr;   // CheckBox1
    QSpinBox* minWidth_ = nullptr;     // SpinEdit5
    QSpinBox* minHeight_ = nullptr;    // SpinEdit6
    ElidedLabel* status_ = nullptr;    // Label1
    ElidedLabel* detail_ = nullptr;    // Label2

    bool t_F28WBIsCreated = false;
    bool t_F28WindowPosIsAssigned = false;
    int t_F28CurrentRow = -1;
    int t_F28CurrentColumn = -1;
    int t_F28ObtainedImagesCount = 0;
    bool t_IMGDOwnloadingIsInProcess = false;
    // Ends the picture download in progress (the window was closed or hidden).
    std::atomic<bool> downloadStop_{false};
    // The sheet of the last search: a picture goes only into that sheet.
    int searchSheet_ = -1;
    // The search page on screen and the row it was searched for.
    ShownPage page_;
};

}  // namespace korvel
