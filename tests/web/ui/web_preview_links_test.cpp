#include "workbook/grid_hooks.h"
#include "web/ui/characteristics_autofill_window.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/ui/option_tool_settings_window.h"
#include "web/ui/option_tool_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/own_child.h"

#include "fake_browser.h"
#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/item_click.h"
#include "support/window_controls.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The preview over the fake browser, linked to the characteristics helper and the option tool on a
// sheet of products: key column 1 (titles), characteristics from column 2.
class PreviewLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainGridState() = MainGridState();
        model.CreateBlankSheet();
        const QStringList rows[] = {
            {"Товар", "Масса", "Цвет", "Мощность, Вт"},
            {"Чайник TWK7801 белый", "", "red", ""},
            {"Чайник TWK7802", "2 кг", "", "900"},
            {"Утюг SI-3000", "", "", ""},
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid().setCell(c + 1, r + 1, rows[r][c]);
        preview = std::make_unique<WebPreviewWindow>(model, [this](QWidget* parent) {
            fake = new FakeBrowser(parent);
            return fake;
        }, nullptr);
        preview->linkProductTools(&form58, &form29);
        preview->show();
        ASSERT_NE(fake, nullptr);
    }
    void TearDown() override
    {
        form58.close();
        mainGridState() = MainGridState();
    }

    StringGrid& grid() { return *model.GETActiveStringGrid(); }
    template <typename T>
    T* control(const QWidget& window, const char* name)
    {
        T* w = ownChild<T>(window, QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget* characteristics() { return control<QListWidget>(form58, "ListBox1"); }
    // The preview shows the page at `address` for row `row`, loaded from the row's column 5 (which has
    // no header and so is no characteristic).
    void showRowPage(int row, const QString& address)
    {
        grid().setCell(5, row, address);
        preview->PerformF30ItemLoad(grid(), row, 5, true, false, false, false);
    }
    // The helper shown through the preview's "Afterburner", its key column 1 set on row 2.
    void openHelper()
    {
        control<QSpinBox>(form58, "SpinEdit1")->setValue(2);
        QTest::mouseClick(control<QPushButton>(*preview, "Button12"), Qt::LeftButton);
        grid().setCurrentCell(1, 2);
        control<QToolButton>(form58, "ToolButton3")->click();
    }
    // Runs `command`, whose script the fake answers with `messages`; returns the script run.
    QString runAnswered(const std::function<void()>& command, const QStringList& messages)
    {
        fake->replyWithMessages(messages);
        const qsizetype before = fake->scripts.size();
        command();
        runPostedEvents();
        return fake->scripts.size() > before ? fake->scripts.last() : QString();
    }

    TempConfig config;
    RecordingHost rec;
    Sheets model;
    CharacteristicsHelperWindow form58{model};
    OptionToolWindow form29{model};
    FakeBrowser* fake = nullptr;
    std::unique_ptr<WebPreviewWindow> preview;
};

}  // namespace

TEST_F(PreviewLinksTest, AfterburnerOpensTheHelperBesideThePreviewAndClosesWithIt)
{
    // Room for the helper on the preview's left.
    preview->move(preview->screen()->availableGeometry().left() + 300, preview->y());
    openHelper();
    ASSERT_TRUE(form58.isVisible());
    EXPECT_TRUE(mainGridState().t_UseEmptyPropsAfterBurner);
    // Frames side by side, title bars and borders included.
    const QRect frame = preview->frameGeometry();
    const QRect helper = form58.frameGeometry();
    EXPECT_EQ(helper.right() + 1, frame.left());
    EXPECT_EQ(helper.top(), frame.top());
    EXPECT_EQ(helper.height(), frame.height());

    preview->close();
    EXPECT_FALSE(form58.isVisible());
    EXPECT_FALSE(mainGridState().t_UseEmptyPropsAfterBurner);
}

TEST_F(PreviewLinksTest, PageTextsGoIntoTheSelectedCharacteristic)
{
    openHelper();
    showRowPage(2, u"https://shop.example/p/2"_qs);
    ASSERT_EQ(texts(characteristics()), (QStringList{u"2 | Масса"_qs, u"4 | Мощность, Вт"_qs}));

    // The element under the mouse: its text is alerted, then it is marked.
    const QString element = runAnswered([this] { preview->Action3Execute(); }, {u"[JSRESULT2]:  1,5 кг "_qs});
    EXPECT_TRUE(element.contains(u"document.elementFromPoint("_qs));
    EXPECT_TRUE(element.contains(u"alert(\"[JSRESULT2]:\" + elementMouseIsOver.textContent);"_qs));
    EXPECT_TRUE(element.contains(u"style.color = \"red\""_qs));
    EXPECT_TRUE(element.contains(u"style.fontWeight = \"900\""_qs));
    EXPECT_EQ(grid().cell(2, 2), u"1,5 кг");
    EXPECT_EQ(texts(characteristics()), QStringList{u"4 | Мощность, Вт"_qs});
    EXPECT_EQ(model.data(model.t_ActiveDataEntryIndex()).HasChanges, u"1");

    // The selected text: the helper's "S" button asks the preview for it.
    const QString selection = runAnswered([this] { control<QToolButton>(form58, "ToolButton7")->click(); },
                                          {u"[JSRESULT3]:2200"_qs});
    EXPECT_TRUE(selection.contains(u"alert(\"[JSRESULT3]:\"+window.getSelection().toString());"_qs));
    EXPECT_EQ(grid().cell(4, 2), u"2200");
    EXPECT_TRUE(texts(characteristics()).isEmpty());
    EXPECT_EQ(control<QPlainTextEdit>(form58, "Memo1")->toPlainText(), u"Мощность, Вт\n\n2200");
    // Nothing left to fill: the page is not touched.
    EXPECT_TRUE(runAnswered([this] { preview->Action3Execute(); }, {u"[JSRESULT2]:x"_qs}).isEmpty());
}

TEST_F(PreviewLinksTest, ValuesAreDroppedWhileTheHelpersSheetIsNotActive)
{
    openHelper();
    const int sheet = model.t_ActiveDataEntryIndex();
    // The user's own F2 script may answer for the helper too, but not into another sheet.
    model.CreateBlankSheet();
    ASSERT_NE(model.t_ActiveDataEntryIndex(), sheet);
    EXPECT_TRUE(runAnswered([this] { preview->Action3Execute(); }, {u"[JSRESULT2]:x"_qs}).isEmpty());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith(u"Перейдите к той таблице"_qs));
    preview->takePageMessage(u"[JSRESULT2]:1 кг"_qs);
    preview->takePageMessage(u"[JSRESULT3]:1 кг"_qs);
    EXPECT_EQ(texts(characteristics()), (QStringList{u"2 | Масса"_qs, u"4 | Мощность, Вт"_qs}));
    EXPECT_TRUE(model.grid(sheet)->cell(2, 2).isEmpty());
}

TEST_F(PreviewLinksTest, ThePagesContextMenuTakesTextsOnlyWhileTheHelperIsOn)
{
    fake->replyWithMessages({});
    EXPECT_FALSE(fake->takeContextMenu(Qt::NoModifier));
    preview->Action3Execute();
    EXPECT_TRUE(fake->scripts.isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());

    openHelper();
    showRowPage(2, u"https://shop.example/p/2"_qs);
    EXPECT_TRUE(fake->takeContextMenu(Qt::NoModifier));
    ASSERT_EQ(fake->scripts.size(), 1);
    EXPECT_TRUE(fake->scripts.last().contains(u"[JSRESULT2]:"_qs));
    EXPECT_TRUE(fake->takeContextMenu(Qt::ControlModifier));
    ASSERT_EQ(fake->scripts.size(), 2);
    EXPECT_TRUE(fake->scripts.last().contains(u"[JSRESULT3]:"_qs));

    form58.close();
    EXPECT_FALSE(fake->takeContextMenu(Qt::ControlModifier));
    EXPECT_EQ(fake->scripts.size(), 2);
}

TEST_F(PreviewLinksTest, CellsOfTheKeyColumnOpenTheirRowAndSearchTheArticleNumber)
{
    openHelper();
    preview->setWindowTitle(u"Webpage Preview"_qs);
    fake->finds.clear();
    const int stopsBefore = fake->stopFinds;

    // As the main grid calls it on a cell selection.
    preview->PerformF30ItemLoad(grid(), 4, 1, false, true, false, false);
    EXPECT_EQ(form58.helper().t_F58CurrentRow, 4);
    EXPECT_EQ(texts(characteristics()), (QStringList{u"2 | Масса"_qs, u"3 | Цвет"_qs, u"4 | Мощность, Вт"_qs}));
    EXPECT_EQ(control<QListWidget>(form58, "ListBox2")->currentRow(), 2);
    // A new backward search of the article number; the title makes no address, so the page stays.
    EXPECT_EQ(fake->finds, QStringList{u"-SI-3000"_qs});
    EXPECT_GT(fake->stopFinds, stopsBefore);
    EXPECT_TRUE(fake->loads.isEmpty());
    // The caption is the helper's: the key cell's text.
    EXPECT_EQ(preview->windowTitle(), u"Утюг SI-3000");

    // A cell of another column only searches; an address loads without changing the caption.
    grid().setCell(3, 3, u"https://shop.example/p/TWK7802"_qs);
    preview->PerformF30ItemLoad(grid(), 3, 3, false, true, false, false);
    EXPECT_EQ(form58.helper().t_F58CurrentRow, 4);
    ASSERT_EQ(fake->loads.size(), 1);
    EXPECT_EQ(preview->windowTitle(), u"Утюг SI-3000");

    // The helper's find box searches anew; closing the helper stops the search.
    fake->finds.clear();
    emit form58.findInPageRequested(u"масса"_qs);
    EXPECT_EQ(fake->finds, QStringList{u"-масса"_qs});
    const int stops = fake->stopFinds;
    form58.close();
    EXPECT_EQ(fake->stopFinds, stops + 1);

    // Without the helper the caption follows the page again and nothing is searched.
    fake->finds.clear();
    preview->PerformF30ItemLoad(grid(), 3, 3, false, true, false, false);
    EXPECT_EQ(preview->windowTitle(), u"Webpage Preview (https://shop.example/p/TWK7802)");
    EXPECT_TRUE(fake->finds.isEmpty());
}

TEST_F(PreviewLinksTest, F7InThePreviewMovesTheHelperToTheNextRowToFill)
{
    QAction* f7 = control<QAction>(*preview, "Action4");
    ASSERT_NE(f7, nullptr);
    EXPECT_EQ(f7->shortcut(), QKeySequence(Qt::Key_F7));
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get(), kSharedWaitMs));
    pressKeys(Qt::Key_F7);  // the helper is off: nothing
    EXPECT_EQ(form58.helper().t_F58KeyColumn, -1);

    openHelper();
    control<QListWidget>(form58, "ListBox2")->setCurrentRow(0);
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get(), kSharedWaitMs));
    pressKeys(Qt::Key_F7);
    EXPECT_EQ(control<QListWidget>(form58, "ListBox2")->currentRow(), 2);
    EXPECT_EQ(form58.helper().t_F58CurrentRow, 4);
}

TEST_F(PreviewLinksTest, TheHelpersSearchAndAutoFillReadThePreviewsPage)
{
    fake->text = u"Масса нетто: 2 кг"_qs;
    fake->html = u"<div id=\"section-characteristics\"><dl class=\"g\"><dt>Вес</dt><dd>1 кг</dd></dl></div>"_qs;
    openHelper();
    showRowPage(2, u"https://kaspi.kz/p/1"_qs);
    QListWidget* list = characteristics();
    fake->finds.clear();
    clickItem(list, 0);
    EXPECT_EQ(fake->finds, QStringList{u"-масса"_qs});

    control<QToolButton>(form58, "ToolButton9")->click();
    EXPECT_EQ(grid().cell(2, 2), u"1 кг");
}

TEST_F(PreviewLinksTest, AttributeButtonsReadTheAdminPageIntoTheOptionTool)
{
    auto* panelButton = control<QToolButton>(*preview, "ToolButton6");
    QWidget* panel = control<QWidget>(*preview, "Panel15");
    EXPECT_FALSE(panel->isVisible());
    panelButton->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panelButton->isChecked());
    QTest::mouseClick(panelButton, Qt::RightButton);
    EXPECT_TRUE(preview->optionToolSettings()->isVisible());
    preview->optionToolSettings()->close();

    control<QSpinBox>(form29, "SpinEdit1")->setValue(2);
    fake->html =
        u"<tr class=\"ant-table-row r\"><td><a href=\"/attr/1\">e</a></td><td>Цвет</td></tr>\n"
        "<tr class=\"ant-table-row r\"><td><a href=\"/attr/2\">e</a></td><td>Вес</td></tr>"_qs;
    QTest::mouseClick(control<QPushButton>(*preview, "Button5"), Qt::LeftButton);
    EXPECT_TRUE(form29.isVisible());
    QListWidget* attributes = control<QListWidget>(form29, "ListBox1");
    EXPECT_EQ(texts(attributes), (QStringList{u"Цвет"_qs, u"Вес"_qs}));
    EXPECT_EQ(form29.attributeLinks(), (QStringList{u"/attr/1"_qs, u"/attr/2"_qs}));
    // "Получить атрибуты" also lists the table's columns and compares.
    QListWidget* headings = control<QListWidget>(form29, "ListBox2");
    EXPECT_EQ(texts(headings), (QStringList{u"Масса"_qs, u"Цвет"_qs, u"Мощность, Вт"_qs}));
    EXPECT_EQ(headings->item(1)->background().color(), QColor(0, 128, 0));

    fake->html = u"<tr class=\"ant-table-row r\"><td><a href=\"/attr/3\">e</a></td><td>Мощность, Вт</td></tr>"_qs;
    QTest::mouseClick(control<QPushButton>(*preview, "Button6"), Qt::LeftButton);
    EXPECT_EQ(texts(attributes), (QStringList{u"Цвет"_qs, u"Вес"_qs, u"Мощность, Вт"_qs}));
    EXPECT_EQ(headings->item(2)->background().color(), QColor(0, 128, 0));

    // Button5 again starts the list anew; an empty page empties it.
    fake->html.clear();
    QTest::mouseClick(control<QPushButton>(*preview, "Button5"), Qt::LeftButton);
    EXPECT_TRUE(texts(attributes).isEmpty());
    EXPECT_TRUE(form29.attributeLinks().isEmpty());
}

TEST_F(PreviewLinksTest, AdminPagesOpenInThePreviewAndThePageTextIsCopied)
{
    control<QLineEdit>(*preview->optionToolSettings(), "Edit1")->setText(u" https://admin.shop.example/models "_qs);
    control<QLineEdit>(*preview->optionToolSettings(), "Edit2")->setText(u"https://admin.shop.example"_qs);
    control<QToolButton>(*preview, "ToolButton6")->click();
    QTest::mouseClick(control<ClickableLabel>(*preview, "Panel17"), Qt::LeftButton);
    ASSERT_EQ(fake->loads.size(), 1);
    EXPECT_EQ(fake->loads.last(), QUrl(u"https://admin.shop.example/models"_qs));

    // A double click on an attribute of the tool shows its admin page, the preview restored.
    fake->html = u"<tr class=\"ant-table-row r\"><td><a href=\"/attr/7\">e</a></td><td>Цвет</td></tr>"_qs;
    QTest::mouseClick(control<QPushButton>(*preview, "Button5"), Qt::LeftButton);
    preview->showMinimized();
    QListWidget* attributes = control<QListWidget>(form29, "ListBox1");
    emit attributes->itemDoubleClicked(attributes->item(0));
    EXPECT_FALSE(preview->isMinimized());
    EXPECT_EQ(fake->loads.last(), QUrl(u"https://admin.shop.example/attr/7"_qs));

    // "Получить опции": the page's text to the clipboard, the tool shown.
    form29.close();
    fake->text = u"Наименование опции (RU)Red\nBlue\nНаименование опции (KZ)"_qs;
    QTest::mouseClick(control<ClickableLabel>(*preview, "Panel19"), Qt::LeftButton);
    EXPECT_EQ(rec.clipboard, fake->text);
    EXPECT_TRUE(form29.isVisible());
}
