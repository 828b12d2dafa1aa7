/*
 * Tests the image viewer window, which lists the pictures named in one grid column and builds
 * their thumbnails on a worker thread. It ties list entries to grid rows in both directions. Each
 * entry remembers the row it came from: choosing an entry moves the grid cursor there, and
 * SelectF37LB1Item picks the entry for a grid cell. The window sets a shared grid flag while shown
 * and clears it on close. Other tests check that few thumbnails are made for a long list, that
 * stale rows after a deletion are refused, and that a FIFO blocks nothing.
 */
#include "images/ui/image_viewer_window.h"

#include "workbook/grid_hooks.h"
#include "support/fifo_guard.h"
#include "support/item_click.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QThread>

using namespace korvel;

namespace {

struct Viewer : ::testing::Test {
    RecordingHost rec;
    TempConfig dir;
    Sheets model;
    StringGrid* grid = nullptr;
    // Held in a unique_ptr so it is built in SetUp, after the sheet it reads exists. Being
    // declared last, it is destroyed before the model.
    std::unique_ptr<ImageViewerWindow> w;

    void SetUp() override
    {
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        w = std::make_unique<ImageViewerWindow>(model);
        // Edit22 holds the folder that cell names are joined to.
        w->findChild<QLineEdit*>(u"Edit22"_qs)->setText(dir.path());
    }
    void image(const QString& name, int width, int height)
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // An ASSERT in a void helper only returns from the helper; the test itself goes on.
        ASSERT_TRUE(img.save(dir.path() + name));
    }
};

TEST_F(Viewer, ListsFollowsTheGridAndSelectsCells)
{
    image(u"a.png"_qs, 200, 100);
    image(u"b.png"_qs, 50, 50);
    grid->setCell(3, 2, u"a.png"_qs);
    grid->setCell(3, 4, u"b.png"_qs);
    grid->setCell(3, 5, u"missing.png"_qs);
    EXPECT_EQ(w->objectName(), u"Form37");
    w->show();
    EXPECT_TRUE(mainGridState().t_UseF37ImagePreView);
    w->LoadItemsToLB1();
    auto* list = w->findChild<QListWidget*>(u"LB1"_qs);
    ASSERT_EQ(list->count(), 3);
    // Thumbnails arrive from the worker thread, so the test polls for them. missing.png still gets
    // an entry, but its thumbnail is unusable.
    ASSERT_TRUE(waitFor([&] { return w->thumbnail(0) && w->thumbnail(1) && w->thumbnail(2); }));
    EXPECT_EQ(w->thumbnail(0)->image.size(), QSize(90, 45));
    EXPECT_FALSE(w->thumbnail(2)->usable);

    // Column 3, row 4 selects the entry for b.png, the second one.
    w->SelectF37LB1Item(*grid, 3, 4);
    EXPECT_EQ(list->currentRow(), 1);
    w->SelectF37LB1Item(*grid, 3, 3);  // no entry for that row
    EXPECT_TRUE(list->selectedItems().isEmpty());
    w->SelectF37LB1Item(*grid, 2, 2);  // another column: the list stays
    EXPECT_TRUE(list->selectedItems().isEmpty());

    clickItem(list, 0);
    // A click on an entry moves the grid cursor to its column and row and sets
    // CanWeDoSelectCellPROc.
    EXPECT_EQ(grid->col(), 3);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_TRUE(mainGridState().CanWeDoSelectCellPROc);

    grid->setCurrentCell(3, 4);
    // F3_F37Execute takes the current cell's column as the images column and selects the entry for
    // the cursor's row.
    w->F3_F37Execute();
    EXPECT_EQ(w->findChild<QSpinBox*>(u"SpinEdit30"_qs)->value(), 3);
    EXPECT_EQ(list->currentRow(), 1);
    w->close();
    EXPECT_FALSE(mainGridState().t_UseF37ImagePreView);
}

// The list names rows by its entries: after row 2 is deleted, row 4's entry names the product now in
// row 3, and row 2's entry the empty row now in row 2. A click on an entry selects no cell and says
// why, and the grid's row 2 selects no entry.
TEST_F(Viewer, AnEntrySelectsNoCellAfterARowDeletion)
{
    image(u"a.png"_qs, 20, 10);
    image(u"b.png"_qs, 20, 10);
    grid->setCell(3, 2, u"a.png"_qs);
    grid->setCell(3, 4, u"b.png"_qs);
    w->show();
    // Setting the images column loads the list without a separate LoadItemsToLB1 call.
    w->setImagesColumn(3);
    auto* list = w->findChild<QListWidget*>(u"LB1"_qs);
    ASSERT_EQ(list->count(), 2);
    DeleteSGRow(*grid, 2);
    grid->setCurrentCell(1, 1);

    // The click shows kViewerRowsChanged and leaves the cursor where it was, at column 1, row 1.
    clickItem(list, 1);
    EXPECT_EQ(rec.messages, QStringList{kViewerRowsChanged});
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    w->SelectF37LB1Item(*grid, 3, 2);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(Viewer, TenThousandEntriesMakeThumbnailsOnlyForWhatIsOnScreen)
{
    image(u"p.png"_qs, 120, 120);
    // Rows 1 to 10000 each name the same picture, giving 10000 entries.
    grid->setRowCount(10002);
    for (int row = 1; row <= 10000; ++row)
        grid->setCell(3, row, u"p.png"_qs);
    w->resize(400, 600);
    w->show();
    w->LoadItemsToLB1();
    auto* list = w->findChild<QListWidget*>(u"LB1"_qs);
    ASSERT_EQ(list->count(), 10000);
    ASSERT_TRUE(waitFor([&] { return w->thumbnail(0) != nullptr; }));
    // The pause and the event pass let thumbnails still on their way arrive, so the count includes
    // them.
    QThread::msleep(200);
    QCoreApplication::processEvents();
    int made = 0;
    for (int i = 0; i < 10000; ++i)
        made += w->thumbnail(i) ? 1 : 0;
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 30);

    // Scrolling far: no thumbnails while it moves, then the new screen's ones.
    list->scrollToItem(list->item(9000), QAbstractItemView::PositionAtTop);
    EXPECT_TRUE(w->lazy());
    ASSERT_TRUE(waitFor([&] { return w->thumbnail(9001) != nullptr; }));
    // Entries passed over on the way, such as 5000, never get a thumbnail.
    EXPECT_EQ(w->thumbnail(5000), nullptr);
}

TEST_F(Viewer, FifoNamedLikeAPictureBlocksNeitherThumbnailsNorTheLargePicture)
{
    FifoGuard fifo(dir.path() + u"x.jpg"_qs);
    ASSERT_TRUE(fifo.made());
    image(u"b.png"_qs, 50, 50);
    grid->setCell(3, 2, u"x.jpg"_qs);
    grid->setCell(3, 3, u"b.png"_qs);
    w->show();
    w->LoadItemsToLB1();
    auto* list = w->findChild<QListWidget*>(u"LB1"_qs);
    ASSERT_EQ(list->count(), 2);
    // The thumbnail thread takes the FIFO and the picture after it without waiting.
    ASSERT_TRUE(waitFor([&] { return w->thumbnail(0) && w->thumbnail(1); }));
    // The FIFO entry is unusable and does not hold up the next entry's thumbnail.
    EXPECT_FALSE(w->thumbnail(0)->usable);
    EXPECT_TRUE(w->thumbnail(1)->usable);
    clickItem(list, 0);  // draws the large picture on this thread
    EXPECT_EQ(grid->row(), 2);
    // Neither the worker nor the window's own thread opened the FIFO in a way that made its reader
    // wait.
    EXPECT_FALSE(fifo.readerWaited());
}

}  // namespace
