/*
 * Drives the near-duplicate title window through the main window. The fixture fills column 3 of
 * the active sheet with a header and five titles, opens the window from the menu bar, and keeps
 * pointers to its title, candidate and group lists. The tests load the titles with Button1 or
 * load(), pick a title to list its candidates, record duplicates with keys, and write the marks
 * back with Button3. The RecordingHost supplies queued answers and onPump hooks that steer each
 * run, and records the questions and messages the checks read.
 */
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/table_tool_commands.h"
#include "storage/settings_registry.h"
#include "tablefuncs/ui/near_dup_keep_list_window.h"
#include "tablefuncs/ui/near_duplicates_window.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/window_controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace korvel;

namespace {

// Members are built in declaration order, so window exists before form52 is looked up and form52
// before its three lists; host and dir are built first and so destroyed last, outliving the
// window.
class NearDuplicatesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        // Row 1 gets the header and rows 2 to 6 the five titles; the load skips the header, so
        // title list index i is sheet row i + 2.
        const QStringList titles = {u"Название"_qs, u"Oak table white"_qs, u"Chair"_qs, u"white oak table"_qs,
                                    u"oak chair"_qs, u"Дубль. oak table"_qs};
        for (int i = 0; i < titles.size(); ++i)
            grid().setCell(3, i + 1, titles[i]);
        // Opening through the menu bar is what makes form52 visible, as the first test checks.
        clickMenuBarItem(window, "N116");
    }
    StringGrid& grid() { return *window.sheetModel().GETActiveStringGrid(); }
    // Sends only a press, straight to the list, handled before sendEvent returns, so the effect of
    // the key can be checked on the next line without running an event loop.
    void key(QListWidget* list, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QApplication::sendEvent(list, &press);
    }

    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    NearDuplicatesWindow& form52 = *window.findChild<TableToolCommands*>()->nearDuplicates();
    QListWidget* titles = child<QListWidget>(form52, "ListBox1");
    QListWidget* candidates = child<QListWidget>(form52, "ListBox2");
    QListWidget* groups = child<QListWidget>(form52, "ListBox3");
};

TEST_F(NearDuplicatesWindowTest, LoadsGradesAndListsCandidates)
{
    EXPECT_TRUE(form52.isVisible());
    EXPECT_EQ(form52.windowTitle(), u"NoDups");
    EXPECT_FALSE(child<QPushButton>(form52, "Button4")->isEnabled());
    QTest::mouseClick(child<QPushButton>(form52, "Button1"), Qt::LeftButton);
    EXPECT_EQ(texts(titles), (QStringList{u"Oak table white"_qs, u"Chair"_qs, u"white oak table"_qs,
                                          u"oak chair"_qs, u"Дубль. oak table"_qs}));
    // Grades follow title list order: the prefixed copy at index 4 has 3 and the two chair titles
    // have 2.
    EXPECT_EQ(form52.grades(), (std::vector<int>{1, 2, 1, 2, 3}));
    // Grade 1 paints pure red and grade 2 a lighter red.
    EXPECT_EQ(titles->item(0)->background().color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(titles->item(1)->background().color(), QColor(0xFF, 0x80, 0x80));
    EXPECT_TRUE(child<QPushButton>(form52, "Button4")->isEnabled());
    // Button2 is enabled only while a pass runs, so it is off once the load has returned.
    EXPECT_FALSE(child<QPushButton>(form52, "Button2")->isEnabled());

    form52.selectTitle(0);
    // Each candidate line ends in its sheet row after the third bar ("white oak table" is title
    // index 2, row 4), and the lines come sorted by the first field, highest first.
    EXPECT_EQ(texts(candidates), (QStringList{u"3|3|4| white oak table"_qs, u"2|3|6| Дубль. oak table"_qs,
                                              u"1|3|5| oak chair"_qs}));
    candidates->setCurrentRow(1);
    const QPoint second = candidates->visualItemRect(candidates->item(1)).center();
    // Clicking the second candidate puts the current title in Label2 and that candidate in Label3.
    QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(child<QLabel>(form52, "Label2")->text(), u"Oak table white");
    EXPECT_EQ(child<QLabel>(form52, "Label3")->text(), u"Дубль. oak table");

    // Reloading asks first; No keeps the progress.
    QTest::mouseClick(child<QPushButton>(form52, "Button1"), Qt::LeftButton);
    // Exactly one confirmation question was recorded; with the answer queue empty the reload went
    // no further.
    EXPECT_EQ(host.questions, QStringList{u"Подтверждаете сброс текущего прогресса нахождения дублей?"_qs});
    EXPECT_EQ(candidates->count(), 3);

    // Yes starts over: the compared pair goes with the lists.
    host.answers.push_back(Host::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(form52, "Button1"), Qt::LeftButton);
    EXPECT_EQ(candidates->count(), 0);
    EXPECT_EQ(child<QLabel>(form52, "Label2")->text(), u"Выражение 1");
    EXPECT_EQ(child<QLabel>(form52, "Label3")->text(), u"Выражение 2");
    // Converting to RGB32 makes every pixel opaque so it compares with qRgb white; a count of 0
    // means the picture was cleared to plain white.
    const QImage picture = child<QLabel>(form52, "Image1")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_EQ(drawn, 0);
}

TEST_F(NearDuplicatesWindowTest, StopKeepsTheGradesOfTheTitlesComparedSoFar)
{
    // So many titles that the pass is still running when "Остановить" is clicked.
    const char* words[] = {"oak", "table", "white", "chair", "lamp", "black", "2", "set", "pine", "desk"};
    // 30000 rows keep the pass busy long enough for a pump to see the gauge at 1 or more while
    // Button2 is still enabled.
    const int n = 30000;
    grid().setSize(grid().colCount(), n + 2);
    for (int i = 0; i < n; ++i)
        grid().setCell(3, i + 2, QString::fromUtf8(words[i % 10]) + u' ' + QString::fromUtf8(words[(i / 10) % 10]) + u' '
                                     + QString::fromUtf8(words[(i / 100) % 10]) + u' ' + QString::number(i % 37));
    QPushButton* stop = child<QPushButton>(form52, "Button2");
    // The enabled check keeps the hook from clicking once the pass has ended.
    host.onPump = [&] {
        if (stop->isEnabled() && child<QProgressBar>(form52, "Gauge1")->value() >= 1)
            QTest::mouseClick(stop, Qt::LeftButton);
    };
    QTest::mouseClick(child<QPushButton>(form52, "Button1"), Qt::LeftButton);
    // Cleared so pumps from later code do not click stop.
    host.onPump = {};
    ASSERT_EQ(titles->count(), n);
    ASSERT_TRUE(host.messages.last().startsWith(u"Сравнение остановлено. Сравнено заголовков: "_qs)) << host.messages.last().toStdString();
    // Takes the text after ": ", drops its last character and splits on the separator: a message
    // ending ": 812 из 30000." gives {"812", "30000"}.
    const QStringList counts = host.messages.last().section(u": "_qs, 1).chopped(1).split(u" из "_qs);
    ASSERT_EQ(counts.size(), 2);
    const int graded = counts[0].toInt();
    EXPECT_GT(graded, 0);
    EXPECT_LT(graded, n);
    EXPECT_EQ(counts[1].toInt(), n);
    // The titles compared before the stop are graded and coloured; the pass can run again.
    const auto gradedTitles = std::count_if(form52.grades().begin(), form52.grades().end(), [](int g) { return g > 0; });
    EXPECT_GE(gradedTitles, graded);
    ASSERT_GT(form52.grades()[0], 0);
    EXPECT_EQ(titles->item(0)->background().style(), Qt::SolidPattern);
    EXPECT_TRUE(child<QPushButton>(form52, "Button4")->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(NearDuplicatesWindowTest, KeysRecordDuplicatesAndMarkingWritesTheLoadedSheet)
{
    // Loads directly, without Button1, so no reload question is involved.
    form52.load();
    form52.selectTitle(0);
    candidates->setCurrentRow(0);  // "white oak table", row 4
    // Delete records the current candidate as a duplicate of the current title: the group line
    // reads head row 2 and duplicate row 4, and the duplicate's grade becomes -1, painted grey.
    key(candidates, Qt::Key_Delete);
    EXPECT_EQ(texts(groups), QStringList{u"2: 4"_qs});
    EXPECT_EQ(form52.grades()[2], -1);
    EXPECT_EQ(titles->item(2)->background().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(candidates->count(), 2);  // the recorded row is no candidate any more

    candidates->setCurrentRow(1);  // "oak chair", row 5: Ctrl+Left makes it the current title
    key(candidates, Qt::Key_Left, Qt::ControlModifier);
    // "oak chair" is title index 3, sheet row 5.
    EXPECT_EQ(titles->currentRow(), 3);
    candidates->setCurrentRow(candidates->count() - 1);
    EXPECT_EQ(candidates->currentItem()->text(), u"1|3|2| Oak table white");
    key(candidates, Qt::Key_Backspace);  // the head of a group becomes a duplicate: the groups merge
    // "Oak table white" (row 2) headed the group with row 4, so both join the group of the current
    // title, row 5.
    EXPECT_EQ(texts(groups), QStringList{u"5: 2, 4"_qs});

    key(titles, Qt::Key_Space);  // the done mark
    EXPECT_EQ(titles->item(3)->background().color(), QColor(0, 0xFF, 0));

    child<QSpinBox>(form52, "SpinEdit3")->setValue(3);
    const int loaded = window.sheetModel().GETActiveDataIndex();
    // A blank sheet is made active before Button3, yet the marks go to the sheet the titles were
    // loaded from, which is made active again.
    window.sheetModel().CreateBlankSheet();
    QTest::mouseClick(child<QPushButton>(form52, "Button3"), Qt::LeftButton);
    EXPECT_EQ(window.sheetModel().GETActiveDataIndex(), loaded);
    // Rows 2 and 4, recorded as duplicates, get the "Дубль. " prefix; row 5, the group head, is
    // left as it was.
    EXPECT_EQ(grid().cell(3, 2), u"Дубль. Oak table white");
    EXPECT_EQ(grid().cell(3, 4), u"Дубль. white oak table");
    EXPECT_EQ(grid().cell(3, 5), u"oak chair");
    EXPECT_EQ(window.sheetModel().data(loaded).HasChanges, u"1");
}

TEST_F(NearDuplicatesWindowTest, LatinOnlyFilterAndKeepListSettings)
{
    // Form53 starts with a 74-line default list in Memo1.
    NearDupKeepListWindow& form53 = *form52.keepListWindow();
    EXPECT_EQ(form53.objectName(), u"Form53");
    const QStringList colours = child<QPlainTextEdit>(form53, "Memo1")->toPlainText().split(u'\n');
    EXPECT_EQ(colours.size(), 74);
    EXPECT_EQ(colours.front(), u"шимо");
    EXPECT_EQ(colours.back(), u"натуральный");
    QTest::mouseClick(child<QWidget>(form52, "Label1"), Qt::LeftButton);
    EXPECT_TRUE(form53.isVisible());

    const std::pair<QString, QString> stored[] = {{u"F52_CHCK1"_qs, u"1"_qs},
                                                  {u"F53_CHCK1"_qs, u"0"_qs},
                                                  {u"F53_CHCK2"_qs, u"1"_qs},
                                                  {u"F53_MEMO1"_qs, u"дуб\r\n"_qs},
                                                  {u"F53_MEMO2"_qs, u"стол\r\n"_qs}};
    for (const auto& [tag, value] : stored) {
        const SettingBinding* b = settingsRegistry().find(tag);
        ASSERT_NE(b, nullptr) << tag.toStdString();
        // Each stored value is applied through the registry and read back unchanged before the
        // window state is checked.
        b->apply(value);
        EXPECT_EQ(b->read().value_or(QString()), value) << tag.toStdString();
    }
    EXPECT_TRUE(child<QCheckBox>(form52, "CheckBox1")->isChecked());
    // With F53_CHCK1 at 0 and F53_CHCK2 at 1 the keep list holds the MEMO2 word alone, its
    // trailing line break dropped.
    EXPECT_EQ(form53.keepList(), QSet<QString>{u"стол"_qs});
}

}  // namespace
