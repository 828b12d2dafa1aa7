#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "web/shown_page.h"
#include "web/ui/image_picker_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "web/ui/browser_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <utility>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Pictures of product rows shown in the browser windows, taken after the sheet's rows moved.
class PicturesAfterRowChanges : public MainWindowOnDesktop {
protected:
    StringGrid& grid() { return window->activeSheetView()->grid(); }
    QAction* command(const char* name) { return window->commands().action(QLatin1String(name)); }

    // Right-clicks cell (col, row) and takes the grid menu's item `name`.
    void gridMenuItem(int col, int row, const char* name)
    {
        clickAt(cellOnScreen(*window, col, row), Qt::RightButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        QAction* item = command(name);
        ASSERT_TRUE(menu->actions().contains(item)) << name << " is not in the grid's menu";
        clickWidgetAt(menu, menu->actionGeometry(item).center());
    }
};

// Column 2 of three product rows shown as the preview's picture page; row 2 is deleted, so row 2
// holds the product that was row 3. A click on row 2's picture selects no cell and says why; before
// the deletion a click selected its product's cell.
TEST_F(PicturesAfterRowChanges, ThePicturePageSelectsNoCellAfterARowDeletion)
{
    if (!t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    PageServer server;
    ASSERT_FALSE(server.base().isEmpty());
    grid().setCell(1, 1, u"Name"_qs);
    grid().setCell(2, 1, u"Picture"_qs);
    for (int row = 2; row <= 4; ++row) {
        grid().setCell(1, row, u"Product %1"_qs.arg(row));
        grid().setCell(2, row, server.base() + u"red.png?%1"_qs.arg(row));
    }
    runCommandByUser(*window, command("ToolButton31"));
    WebPreviewWindow* preview = window->findChild<BrowserCommands*>()->webPreview();
    ASSERT_TRUE(waitFor([preview] { return preview->isVisible() && preview->browser(); })) << "no preview";
    BrowserView* browser = preview->browser();

    // Pictures 50 pixels high: the page shows all three.
    ownChild<QSpinBox>(*preview->findChild<QWidget*>(u"Form59"_qs), u"SpinEdit1"_qs)->setValue(50);
    clickCell(*window, 2, 2);
    clickCell(*window, 2, 4, u"shift"_qs);
    ASSERT_EQ(grid().selection(), (GridRect{2, 2, 2, 4}));
    clickWidget(ownChild<QWidget>(*preview, u"Button1"_qs));  // "IV"
    ASSERT_TRUE(waitUntil([&] {
        return !preview->pageLoading()
               && scriptValue(browser, u"document.images.length==3 && Array.from(document.images).every("
                                     "function(i){return i.complete && i.naturalWidth==40;})"_qs)
                      .toBool();
    })) << "the picture page did not show three pictures";

    // With the rows as they were, a click on row 3's picture selects its cell.
    clickAt(pictureOnScreen(browser, 1));
    ASSERT_TRUE(waitFor([this] { return grid().selection() == GridRect{2, 3, 2, 3}; }))
        << "a click on the picture of row 3 selected row " << grid().row();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'|').toStdString();

    gridMenuItem(2, 2, "N25");  // "Удалить выбранную строку"
    ASSERT_TRUE(waitFor([this] { return grid().cell(1, 2) == u"Product 3"; })) << "row 2 was not deleted";
    clickCell(*window, 4, 6);  // an empty cell: the preview keeps its page
    ASSERT_EQ(scriptValue(browser, u"document.images.length"_qs).toInt(), 3) << "the picture page is gone";
    const GridRect before = grid().selection();
    ASSERT_EQ(before, (GridRect{4, 6, 4, 6}));

    clickAt(pictureOnScreen(browser, 0));
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the click said nothing";
    EXPECT_EQ(rec.messages, QStringList{kPageRowsMoved});
    EXPECT_EQ(grid().selection(), before);
}

// The picker searches row 3's title; the user opens a result page and picks its picture with F1; while
// the server holds the picture, row 2 is deleted, so row 3 holds the next product. Nothing is written,
// no file is left in the folder, and both status lines say so.
TEST_F(PicturesAfterRowChanges, APickRefusedAfterItsDownloadLeavesNoFile)
{
    if (!t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    // The search service is out of the test's reach: its address goes to a proxy that is not there
    // (the engine never takes the loopback through a proxy). Set before the engine starts in this
    // process, as it does under ctest; without a network the search fails the same way.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --proxy-server=127.0.0.1:9");
    PageServer server;
    ASSERT_FALSE(server.base().isEmpty());
    for (int row = 2; row <= 4; ++row)
        grid().setCell(2, row, u"Чайник %1"_qs.arg(row));
    clickCell(*window, 2, 3);
    typeKeys(u"F1"_qs);
    ImagePickerWindow* picker = window->findChild<BrowserCommands*>()->imagePicker();
    ASSERT_TRUE(waitFor([picker] { return picker->isVisible() && picker->browser(); })) << "the picker did not open";
    BrowserView* browser = picker->browser();
    // A second after F1 the main window has the picker search again; the result page comes after that
    // search, which would take its place.
    auto* timer2 = window->findChild<QTimer*>(u"Timer2"_qs);
    ASSERT_NE(timer2, nullptr);
    ASSERT_TRUE(waitUntil([timer2] { return !timer2->isActive(); })) << "Timer2 did not run";
    ASSERT_EQ(picker->currentRow(), 3) << "the picker did not search row 3";
    const QString folder = config.path() + u"pictures/"_qs;
    ownChild<QLineEdit>(*picker, u"Edit2"_qs)->setText(folder);
    // The search page is the engine's error page.
    ASSERT_TRUE(waitUntil([picker, browser] {
        return !picker->pageLoading()
               && waitForText([browser](BrowserView::TextDone done) { browser->requestText(std::move(done)); },
                              kSharedWaitMs)
                      .contains(u"ERR_"_qs);
    }, 60000)) << "the search page did not end";
    // The user opens a result of the search: a page opened inside the browser stays the row's.
    browser->load(QUrl(server.base() + u"held_picture.html"_qs));
    ASSERT_TRUE(waitUntil([&] {
        return !picker->pageLoading() && scriptValue(browser, u"document.title"_qs).toString() == u"Held picture";
    })) << "the result page did not open";
    ASSERT_TRUE(waitFor([picker] { return activeTopLevel() == picker; })) << "the picker has not the keyboard";

    // During the download the events run: the row goes then, and the server lets the picture go.
    bool scheduled = false;
    rec.onPump = [&] {
        QCoreApplication::processEvents();
        if (std::exchange(scheduled, true))
            return;
        QTimer::singleShot(0, window.get(), [&] {
            if (server.waitHeld()) {
                gridMenuItem(2, 2, "N25");  // "Удалить выбранную строку"
                waitFor([this] { return grid().cell(2, 3) == u"Чайник 4"; });
            }
            server.release();
        });
    };
    // F1 with the mouse over the result's picture.
    const QPoint picture = browser->widget()->mapToGlobal(QPoint(80, 80));
    xdotool({u"mousemove"_qs, u"--sync"_qs, QString::number(picture.x()), QString::number(picture.y())});
    typeKeys(u"F1"_qs);
    auto* detail = ownChild<QLabel>(*picker, u"Label2"_qs);
    EXPECT_TRUE(waitFor([detail] { return detail->text() != u"Статус скачивания"; })) << "the pick did not end";
    rec.onPump = nullptr;

    EXPECT_EQ(grid().cell(2, 2), u"Чайник 3"_qs) << "row 2 was not deleted during the download";
    EXPECT_EQ(ownChild<QLabel>(*picker, u"Label1"_qs)->text(),
              u"Таблица изменилась во время скачивания картинки! Картинка не вставлена."_qs);
    EXPECT_EQ(detail->text(), u"Картинка не добавлена"_qs);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(grid().cell(3, row).isEmpty()) << "row " << row << " got " << grid().cell(3, row).toStdString();
}

}  // namespace
