#include "web/ui/image_picker_window.h"

#include "workbook/grid_hooks.h"
#include "storage/settings_registry.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "images/ui/image_preview_window.h"
#include "mainwindow/sort_rows.h"

#include "browser_test_support.h"
#include "fake_browser.h"
#include "support/fixture_server.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/window_controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

#include <cstdio>

using namespace korvel;
using namespace korvel::testing;

namespace {

const QString kGoogle = u"https://www.google.com/search?q="_qs;
const QString kGoogleTail = u"&newwindow=1&source=lnms&tbm=isch&sa=X"_qs;

class PickerTest : public ::testing::Test {
protected:
    virtual ImagePreviewWindow* preview() { return nullptr; }
    void SetUp() override
    {
        mainGridState() = MainGridState();
        model.CreateBlankSheet();
        for (int r = 2; r <= 4; ++r)
            grid().setCell(2, r, u"Чайник %1"_qs.arg(r));
        grid().setRowCount(5);
        window = std::make_unique<ImagePickerWindow>(model, [this](QWidget* parent) {
            fake = new FakeBrowser(parent);
            return fake;
        }, preview(), nullptr);
        window->show();
        ASSERT_NE(fake, nullptr);
    }
    void TearDown() override { mainGridState() = MainGridState(); }

    template <typename T>
    T* control(const char* name)
    {
        return child<T>(*window, name);
    }
    StringGrid& grid() { return *model.GETActiveStringGrid(); }
    QString lastLoad() const { return fake->loads.isEmpty() ? QString() : fake->loads.last().toString(QUrl::FullyEncoded); }
    // F1 over a picture whose element report the page gives back.
    void pick(const QString& report)
    {
        fake->replyWithMessages({report});
        control<QAction>("GETDOMElementDATA")->trigger();
        QTest::qWait(20);
    }
    QString status() { return control<QLabel>("Label1")->text(); }
    // What the main window does on a click on cell (col, row) while the picker is open.
    void clickCell(int col, int row)
    {
        grid().setCurrentCell(col, row);
        window->OpenImageHandlerURL(grid(), col, row);
    }
    // The sort panel's Z-A on the titles from row 3: "Чайник 4" comes to row 3, "Чайник 3" to row 4.
    void sortRows3And4ZToA()
    {
        SortRange range;
        ASSERT_TRUE(SortSGByColumn(grid(), model.GETActiveDataIndex(), false, {2, 3, SortZA, {}}, range,
                                   [] { return true; }));
        ASSERT_EQ(grid().cell(2, 3), u"Чайник 4"_qs);
    }
    // The pictures column of every row.
    QStringList pictures()
    {
        QStringList cells;
        for (int row = 1; row < grid().rowCount(); ++row)
            cells << grid().cell(3, row);
        return cells;
    }
    bool statusIsRed() { return control<QLabel>("Label1")->styleSheet().contains(u"red"_qs); }

    TempConfig config;
    RecordingHost rec;
    Sheets model;
    FakeBrowser* fake = nullptr;
    std::unique_ptr<ImagePickerWindow> window;
};

}  // namespace

TEST_F(PickerTest, FirstShowPlacesTheWindowAtTheBottom)
{
    const QRect work = window->screen()->availableGeometry();
    // The frame, title bar included, at the bottom of the work area.
    EXPECT_EQ(window->frameGeometry(), QRect(work.x(), work.y() + work.height() - 600, work.width(), 600));
    EXPECT_EQ(window->browser(), fake);
}

TEST_F(PickerTest, TheFirstSearchTakesItsColumn)
{
    window->OpenImageHandlerURL(grid(), 2, 3);
    EXPECT_EQ(control<QSpinBox>("SpinEdit1")->value(), 2);
    EXPECT_FALSE(mainGridState().t_CanWeSetImageHandlerColumn);
    EXPECT_EQ(lastLoad(), kGoogle + u"%D0%A7%D0%B0%D0%B9%D0%BD%D0%B8%D0%BA%203"_qs + kGoogleTail);
    EXPECT_EQ(window->windowTitle(), u"ImageHandler (2/3/0)"_qs);

    const int loads = int(fake->loads.size());
    grid().setCell(3, 4, u"other column"_qs);
    window->OpenImageHandlerURL(grid(), 3, 4);
    window->OpenImageHandlerURL(grid(), 2, 1);  // blank cell
    EXPECT_EQ(fake->loads.size(), loads);

    control<QRadioButton>("RadioButton2")->click();
    window->OpenImageHandlerURL(grid(), 2, 4);
    EXPECT_EQ(lastLoad(), u"https://yandex.ru/images/search?text=%D0%A7%D0%B0%D0%B9%D0%BD%D0%B8%D0%BA%204"_qs);

    // The main window's F1 takes the current cell's column; a cell of blanks does nothing.
    grid().setCell(3, 2, u" \r\n  "_qs);
    grid().setCurrentCell(3, 2);
    window->searchCurrentCell();
    EXPECT_EQ(fake->loads.size(), loads + 1);
    grid().setCurrentCell(3, 4);
    window->searchCurrentCell();
    EXPECT_EQ(control<QSpinBox>("SpinEdit1")->value(), 3);
    EXPECT_TRUE(lastLoad().endsWith(u"text=other%20column"_qs));
}

// On a screen 1280 pixels wide, whose width the window takes, both status lines and the folder field
// show their whole texts, and a pick of a long address does not widen the window. On a narrower
// screen a line that does not fit is cut, with its whole text as its hint.
TEST_F(PickerTest, StatusLinesAndFolderReadOnA1280PixelScreen)
{
    window->resize(1280, 600);
    grid().setRowCount(7);
    window->OpenImageHandlerURL(grid(), 2, 4);
    window->SelectNextRowForF28();  // the next row, 5, has no text
    QCoreApplication::processEvents();
    const auto shownWhole = [this](const QWidget* w, const QString& text, int margins) {
        return w->isVisible() && w->width() >= w->fontMetrics().horizontalAdvance(text) + margins
               && w->mapTo(window.get(), QPoint(w->width(), 0)).x() <= window->width();
    };
    auto* status = control<QLabel>("Label1");
    auto* detail = control<QLabel>("Label2");
    auto* folder = control<QLineEdit>("Edit2");
    EXPECT_EQ(status->text(), u"Наведите курсор на изображение и нажмите F1"_qs);
    EXPECT_EQ(detail->text(), u"В строке 5 нет текста для поиска картинки"_qs);
    EXPECT_TRUE(shownWhole(status, status->text(), 0)) << status->width();
    EXPECT_TRUE(shownWhole(detail, detail->text(), 0)) << detail->width();
    EXPECT_TRUE(shownWhole(folder, folder->text(), 12)) << folder->width();  // the field's frame and margins

    window->OpenImageHandlerURL(grid(), 2, 3);
    const QString address = u"https://img.example/"_qs + QString(400, u'x') + u".jpg"_qs;
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = "_qs + address + u"{br}"_qs);
    EXPECT_EQ(grid().cell(3, 3), address);
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(status->toolTip(), status->text());

    window->resize(400, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 400);
    EXPECT_LE(detail->mapTo(window.get(), QPoint(detail->width(), 0)).x(), window->width());
    QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), detail->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(detail, &hint);
    EXPECT_EQ(QToolTip::text(), u"Скачивание картинок на диск отключено"_qs);
    QToolTip::hideText();
}

TEST_F(PickerTest, PicksWriteIntoTheSearchedRow)
{
    window->OpenImageHandlerURL(grid(), 2, 3);
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]class = rg_i{br}src = https://img.example/1.jpg{br}"_qs);
    EXPECT_TRUE(fake->scripts.last().contains(u"document.elementFromPoint("_qs));
    EXPECT_EQ(fake->userAgent, u"Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:72.0) Gecko/20100101 Firefox/72.0"_qs);
    EXPECT_EQ(grid().cell(3, 3), u"https://img.example/1.jpg"_qs);
    EXPECT_EQ(status(), u"Ссылка на картинку успешно вставлена в столбец 3 строки 3 (https://img.example/1.jpg)"_qs);
    EXPECT_FALSE(statusIsRed());
    EXPECT_EQ(control<QLabel>("Label2")->text(), u"Скачивание картинок на диск отключено"_qs);
    EXPECT_EQ(window->windowTitle(), u"ImageHandler (2/3/1)"_qs);
    EXPECT_EQ(model.data(model.GETActiveDataIndex()).HasChanges, u"1"_qs);

    // Replacing, then appending.
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/2.jpg{br}"_qs);
    EXPECT_EQ(grid().cell(3, 3), u"https://img.example/2.jpg"_qs);
    control<QToolButton>("ToolButton2")->click();
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/3.jpg{br}"_qs);
    EXPECT_EQ(grid().cell(3, 3), u"https://img.example/2.jpg,https://img.example/3.jpg"_qs);

    // A data picture writes nothing and says so in red.
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = data:image/gif;base64,R0lG{br}"_qs);
    EXPECT_EQ(status(), u"Сначала наведите курсор на изображение!"_qs);
    EXPECT_TRUE(statusIsRed());
    EXPECT_EQ(grid().cell(3, 3), u"https://img.example/2.jpg,https://img.example/3.jpg"_qs);
    // Only the program's element report counts.
    pick(u"[JSRESULT]:https://img.example/4.jpg"_qs);
    EXPECT_FALSE(grid().cell(3, 3).contains(u"4.jpg"_qs));
}

TEST_F(PickerTest, NextRowAfterAPickUntilTheLastRow)
{
    control<QToolButton>("ToolButton1")->click();
    window->OpenImageHandlerURL(grid(), 2, 3);
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/a.jpg{br}"_qs);
    EXPECT_EQ(grid().cell(3, 3), u"https://img.example/a.jpg"_qs);
    EXPECT_EQ(window->currentRow(), 4);
    EXPECT_EQ(grid().row(), 4);
    EXPECT_TRUE(lastLoad().contains(u"%204"_qs));
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/b.jpg{br}"_qs);
    EXPECT_EQ(grid().cell(3, 4), u"https://img.example/b.jpg"_qs);
    EXPECT_EQ(window->currentRow(), 4);  // the last row: the selection stays
    EXPECT_EQ(grid().row(), 4);
}

TEST_F(PickerTest, NoTargetRowBeforeASearchOrOnAnotherSheet)
{
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/a.jpg{br}"_qs);
    EXPECT_EQ(status(), u"Ошибка вставки картинки в ячейку указанного столбца!"_qs);
    EXPECT_TRUE(statusIsRed());

    window->OpenImageHandlerURL(grid(), 2, 3);
    model.CreateBlankSheet();
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/a.jpg{br}"_qs);
    EXPECT_EQ(status(), u"Ошибка вставки картинки в ячейку указанного столбца!"_qs);
    EXPECT_TRUE(grid().cell(3, 3).isEmpty());
}

namespace {

// What the user does while the page's answer to F1 is on its way, and what the picker says instead of
// writing.
enum class Meanwhile { ClickOnAnotherRow, Sort, AnotherSheet };
struct LateAnswerCase {
    const char* name;
    Meanwhile meanwhile;
    QString status;
};
void PrintTo(const LateAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class LatePickAnswers : public PickerTest, public ::testing::WithParamInterface<LateAnswerCase> {
protected:
    void act(Meanwhile meanwhile)
    {
        switch (meanwhile) {
        case Meanwhile::ClickOnAnotherRow:
            clickCell(2, 4);
            break;
        case Meanwhile::Sort:
            sortRows3And4ZToA();
            break;
        case Meanwhile::AnotherSheet:
            model.CreateBlankSheet();
            break;
        }
    }
};

const LateAnswerCase kLateAnswers[] = {
    {"AClickOnAnotherRow", Meanwhile::ClickOnAnotherRow,
     u"Выбрана другая строка во время получения ссылки! Картинка не вставлена."_qs},
    {"ASort", Meanwhile::Sort, u"Таблица изменилась во время получения ссылки! Картинка не вставлена."_qs},
    {"AnotherSheet", Meanwhile::AnotherSheet,
     u"Выбрана другая таблица во время получения ссылки! Картинка не вставлена."_qs},
};

}  // namespace

// The element report comes through the event loop; meanwhile the row searched may have become
// another product's, or the search another row's: the picture goes nowhere and the status says so.
TEST_P(LatePickAnswers, WriteNothing)
{
    const int sheet = model.GETActiveDataIndex();
    clickCell(2, 3);
    fake->holdScripts = true;
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = https://img.example/late.jpg{br}"_qs);
    act(GetParam().meanwhile);
    fake->releaseScripts();
    QTest::qWait(20);
    for (int row = 1; row < model.grid(sheet)->rowCount(); ++row)
        EXPECT_EQ(model.grid(sheet)->cell(3, row), QString()) << row;
    EXPECT_EQ(status(), GetParam().status);
    EXPECT_TRUE(statusIsRed());
    EXPECT_EQ(control<QLabel>("Label2")->text(), u"Картинка не добавлена"_qs);
    EXPECT_EQ(window->windowTitle().section(u'/', 2), u"0)"_qs);
}

INSTANTIATE_TEST_SUITE_P(Picker, LatePickAnswers, ::testing::ValuesIn(kLateAnswers),
                         [](const ::testing::TestParamInfo<LateAnswerCase>& info) { return std::string(info.param.name); });

TEST_F(PickerTest, NextRowWithoutASearchStartsAtTheTop)
{
    grid().setCurrentCell(2, 3);
    control<QAction>("SelectNextRow")->trigger();
    EXPECT_EQ(window->currentRow(), 1);
    EXPECT_EQ(window->currentColumn(), 2);
    EXPECT_EQ(grid().row(), 1);
}

TEST_F(PickerTest, SettingsTagsTakeAndGiveTheirValues)
{
    const std::vector<std::pair<QString, QString>> stored = {
        {u"F28_RB1"_qs, u"2"_qs}, {u"F28_SE3"_qs, u"7"_qs}, {u"F28_TB1"_qs, u"1"_qs}, {u"F28_TB2"_qs, u"1"_qs},
        {u"F28_TB3"_qs, u"0"_qs}, {u"F28_SE4"_qs, u"4"_qs}, {u"F28_E2"_qs, u"/data/pictures/"_qs},
    };
    for (const auto& [tag, value] : stored) {
        const SettingBinding* b = settingsRegistry().find(tag);
        ASSERT_NE(b, nullptr) << tag.toStdString();
        b->apply(value);
        EXPECT_EQ(b->read().value_or(u"<none>"_qs), value) << tag.toStdString();
    }
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
}

namespace {

// The picker saving copies of the pictures, served by the loopback server, into a temporary folder.
class PickerDownloadTest : public PickerTest {
protected:
    ImagePreviewWindow* preview() override { return &form32; }
    void SetUp() override
    {
        ASSERT_FALSE(server.base().isEmpty());
        PickerTest::SetUp();
        control<QLineEdit>("Edit2")->setText(config.path() + u"pictures/"_qs);
        ASSERT_TRUE(control<QToolButton>("ToolButton3")->isChecked());
        window->OpenImageHandlerURL(grid(), 2, 3);
    }
    QString report(const QString& file) const
    {
        return u"[WM][HierarchyList]:[ES]IMG[IS]src = "_qs + server.base() + file + u"{br}"_qs;
    }

    PageServer server;
    ImagePreviewWindow form32;
};

}  // namespace

TEST_F(PickerDownloadTest, TheCellGetsTheSavedCopysName)
{
    grid().setCell(4, 3, u" Red kettle "_qs);
    control<QSpinBox>("SpinEdit4")->setValue(4);  // names from column 4
    pick(report(u"red.png"_qs));
    EXPECT_EQ(grid().cell(3, 3), u"Red-kettle.png"_qs);
    const QString path = config.path() + u"pictures/Red-kettle.png"_qs;
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(status(), u"Картинка успешно вставлена в столбец 3 строки 3 ("_qs + server.base() + u"red.png)"_qs);
    EXPECT_EQ(control<QLabel>("Label2")->text(), u"Картинка успешно скачана ("_qs + path + u")"_qs);
    EXPECT_EQ(form32.cachedImage(), path);
    EXPECT_EQ(window->windowTitle(), u"ImageHandler (2/3/1)"_qs);
}

TEST_F(PickerDownloadTest, FailedDownloadsAndSmallPicturesWriteNothing)
{
    pick(report(u"missing.png"_qs));
    EXPECT_EQ(status(), u"Ошибка скачивания картинки ("_qs + server.base() + u"missing.png)"_qs);
    EXPECT_TRUE(statusIsRed());
    EXPECT_FALSE(control<QLabel>("Label2")->text().isEmpty());

    control<QCheckBox>("CheckBox1")->setChecked(true);  // at least 800 x 600
    pick(report(u"red.png"_qs));
    EXPECT_EQ(status(), u"Картинка не прошла фильтры ("_qs + server.base() + u"red.png)"_qs);
    EXPECT_EQ(control<QLabel>("Label2")->text(), u"Изображение размером 40x30 меньше указанного в фильтрах!"_qs);
    EXPECT_TRUE(grid().cell(3, 3).isEmpty());
    EXPECT_EQ(model.data(model.GETActiveDataIndex()).HasChanges, u"0"_qs);
}

// A pick refused after its download leaves no copy in the folder, whatever refused it.
TEST_F(PickerDownloadTest, EveryRefusedPickLeavesNoFile)
{
    struct Case {
        const char* name;
        QString file;
        bool filters;  // at least 800 x 600
        QString status;
    };
    const Case cases[] = {
        {"a failed download", u"missing.png"_qs, false, u"Ошибка скачивания картинки (%1)"_qs},
        {"the size filter", u"red.png"_qs, true, u"Картинка не прошла фильтры (%1)"_qs},
        {"a picture without a size", u"not_a_picture.png"_qs, false,
         u"Не удалось получить размеры изображения  (%1)"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control<QCheckBox>("CheckBox1")->setChecked(c.filters);
        pick(report(c.file));
        EXPECT_EQ(status(), c.status.arg(server.base() + c.file));
        EXPECT_EQ(grid().cell(3, 3), QString());
        EXPECT_EQ(QDir(config.path() + u"pictures/"_qs).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

namespace {

TEST_F(PickerDownloadTest, TheDownloadRunsBesideTheEventsAndClosingTheWindowStopsIt)
{
    // A picture that arrives at one byte a second.
    FixtureServer slow(u"web_server.py"_qs);
    ASSERT_GT(slow.port(), 0);
    rec.onPump = [] { QCoreApplication::processEvents(); };  // what the program's host does
    QElapsedTimer clock;
    clock.start();
    // An event handled while the picture is on its way closes the window: the events run during the
    // download, and unstopped it would end whole a minute later.
    qint64 closedAt = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (closedAt < 0 && !slow.lines(u"REQ GET /trickle/"_qs).isEmpty()) {
            closedAt = clock.elapsed();
            window->close();
        }
    });
    closer.start(20);
    pick(u"[WM][HierarchyList]:[ES]IMG[IS]src = "_qs + slow.http(u"/trickle/60/slow.jpg"_qs) + u"{br}"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(control<QLabel>("Label2")->text() != u"Статус скачивания"_qs, 20000);
    const qint64 end = clock.elapsed();
    rec.onPump = nullptr;
    std::printf("picked-image download: closed at %lld ms, ended %lld ms later\n", (long long)closedAt,
                (long long)(end - closedAt));
    ASSERT_GE(closedAt, 0);
    EXPECT_EQ(status(), u"Ошибка скачивания картинки ("_qs + slow.http(u"/trickle/60/slow.jpg"_qs) + u")"_qs);
    EXPECT_EQ(control<QLabel>("Label2")->text(), u"остановлено пользователем"_qs);
    EXPECT_TRUE(QDir(config.path() + u"pictures/"_qs).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(grid().cell(3, 3).isEmpty());
}

}  // namespace

namespace {

// A pick whose picture the loopback server holds until the user did `meanwhile`; the events run
// during the download, as in the program.
class HeldPictureTest : public PickerDownloadTest {
protected:
    void pickHeldPicture(const std::function<void()>& meanwhile)
    {
        rec.onPump = [] { QCoreApplication::processEvents(); };  // what the program's host does
        fake->replyWithMessages({report(u"hold/red.png"_qs)});
        control<QAction>("GETDOMElementDATA")->trigger();
        // Runs once the answer came and its download went on its way.
        QTimer::singleShot(0, window.get(), [this, meanwhile] {
            if (server.waitHeld())
                meanwhile();
            server.release();
        });
        EXPECT_TRUE(waitUntil([this] { return control<QLabel>("Label2")->text() != u"Статус скачивания"_qs; }));
        rec.onPump = nullptr;
    }
};

}  // namespace

// A sort during the download gives the picked row's number to another product: nothing is written.
TEST_F(HeldPictureTest, ASortDuringTheDownloadWritesNothing)
{
    pickHeldPicture([this] { sortRows3And4ZToA(); });
    EXPECT_EQ(grid().cell(2, 3), u"Чайник 4"_qs);
    EXPECT_EQ(pictures(), QStringList(4, QString()));
    EXPECT_EQ(status(), u"Таблица изменилась во время скачивания картинки! Картинка не вставлена."_qs);
    EXPECT_TRUE(statusIsRed());
    EXPECT_EQ(window->windowTitle(), u"ImageHandler (2/3/0)"_qs);
}

// Another row selected during the download: the picture still goes into the row it was picked for,
// and the picker stays where the user went.
TEST_F(HeldPictureTest, AClickOnAnotherRowDuringTheDownloadLeavesThePictureInItsRow)
{
    control<QToolButton>("ToolButton1")->click();  // next row after a picture
    pickHeldPicture([this] { clickCell(2, 2); });
    EXPECT_EQ(pictures(), (QStringList{QString(), QString(), u"image.png"_qs, QString()}));
    EXPECT_EQ(status(), u"Картинка успешно вставлена в столбец 3 строки 3 ("_qs + server.base() + u"hold/red.png)"_qs);
    EXPECT_EQ(window->currentRow(), 2);
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(window->windowTitle(), u"ImageHandler (2/2/1)"_qs);
}

// The searched sheet closed during the download: nothing is written, no copy is left, and the status
// line says that the sheet was closed.
TEST_F(HeldPictureTest, ClosingTheSheetDuringTheDownloadSaysSo)
{
    pickHeldPicture([this] { ASSERT_TRUE(model.ToolButton10Click()); });
    EXPECT_EQ(status(), u"Таблица закрыта во время скачивания картинки! Картинка не вставлена."_qs);
    EXPECT_TRUE(statusIsRed());
    EXPECT_EQ(QDir(config.path() + u"pictures/"_qs).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// An edit of the searched cell during the download makes the row another product's: nothing is written
// and the copy is not left.
TEST_F(HeldPictureTest, AnEditOfTheSearchedCellDuringTheDownloadWritesNothing)
{
    pickHeldPicture([this] { grid().setCell(2, 3, grid().cell(2, 3) + u'Z'); });
    EXPECT_EQ(grid().cell(2, 3), u"Чайник 3Z"_qs);
    EXPECT_EQ(pictures(), QStringList(4, QString()));
    EXPECT_EQ(status(), kPageSourceChanged.arg(2));
    EXPECT_EQ(control<QLabel>("Label2")->text(), u"Картинка не добавлена"_qs);
    EXPECT_EQ(QDir(config.path() + u"pictures/"_qs).entryList(QDir::Files | QDir::Hidden), QStringList());
}
