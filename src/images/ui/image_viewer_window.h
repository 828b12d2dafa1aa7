#pragma once

#include "images/image_viewer.h"
#include "workbook/list_rows.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStatusBar;
class QToolButton;

namespace korvel {

class Sheets;
class StringGrid;
class ThumbnailLoader;

// "CSV Image Viewer": the local pictures named in one column of the active sheet, each with a
// thumbnail, its name, size and extension; the selected one shown large below. It follows the grid's
// cell selection while open. Thumbnails are made on a worker thread, only for the entries on screen
// and only once scrolling has paused.
class ImageViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageViewerWindow(Sheets& model, QWidget* parent = nullptr);
    ~ImageViewerWindow() override;

    // (Re)loads the list from the images column of the active sheet.
    void LoadItemsToLB1();
    // Follows the grid's cell (ACol, ARow): selects the first entry of that row (none when the row has
    // none) when ACol is the images column of the last load.
    void SelectF37LB1Item(StringGrid& SG, int ACol, int ARow);
    // The main window's F3: shows the viewer, takes the current cell's column and reloads.
    void F3_F37Execute();
    // The images column := col, and a reload.
    void setImagesColumn(int col);

    const QList<ViewerEntry>& entries() const { return entries_; }
    // The thumbnail of entry i once it was made.
    const ViewerThumbnail* thumbnail(int i) const;
    bool lazy() const { return lazy_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ViewerEntryDelegate;
    void entryClicked(int index);
    void openSelected();
    void chooseFolder();
    void clearLargePicture();
    void drawLargePicture(const QString& path);
    void scrolled();
    void tick();
    // Asks for the thumbnail of entry i unless it is known or asked for.
    void want(int i);
    void thumbnailReady(int generation, int index, const ViewerThumbnail& thumbnail);
    void forgetThumbnails();

    Sheets& model_;
    QSpinBox* column_;
    QLineEdit* separator_;
    QToolButton* namesOnly_;
    QToolButton* onTop_;
    QLineEdit* folder_;
    QListWidget* list_;
    QLabel* large_;
    QStatusBar* status_;
    QTimer timer_;
    QList<ViewerEntry> entries_;
    // The sheet the entries were read from and its rows then: the entries name rows of that sheet.
    ListRows entriesRows_;
    std::vector<std::optional<ViewerThumbnail>> thumbnails_;
    std::vector<char> asked_;
    int generation_ = 0;
    int t_CurrentColumn = 0;
    bool lazy_ = false;
    int ticks_ = 0;
    bool loading_ = false;
    bool placed_ = false;
    QString largePath_;
    int largeEntry_ = -1;  // the entry whose picture is shown large; -1 for none
    std::unique_ptr<ThumbnailLoader> loader_;
};

}  // namespace korvel
