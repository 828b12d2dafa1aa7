#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "tablefuncs/ui/near_duplicates_window.h"
#include "workbook/highlight_state.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "sample_sheets.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

void runCommand(MainWindow& window, const char* name)
{
    QAction* action = window.commands().action(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    runCommandByUser(window, action);
}

QWidget* control(const char* window, const char* name)
{
    QWidget* w = topLevel(QLatin1String(window));
    return w ? w->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

void clickControl(const char* window, const char* name)
{
    QWidget* c = control(window, name);
    ASSERT_TRUE(c && c->isVisible()) << window << "." << name;
    clickWidget(c);
    settle(150);
}

QListWidget* list(const char* window, const char* name)
{
    return qobject_cast<QListWidget*>(control(window, name));
}

void clickItem(QListWidget* list, int row)
{
    // A user clicks a window that has stopped moving (a new one is placed again once it is framed).
    QWidget* window = list->window();
    steadyRect([window] { return window->frameGeometry(); });
    list->scrollToItem(list->item(row));
    clickWidgetAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    // What the click shows is read after it has arrived, however busy the machine is.
    EXPECT_TRUE(waitFor([list, row] { return list->currentRow() == row; })) << "the click on item " << row;
    settle(150);
}

QString itemTexts(const char* window, const char* name)
{
    QStringList texts;
    if (QListWidget* l = list(window, name)) {
        for (int i = 0; i < l->count(); ++i)
            texts << l->item(i)->text();
    }
    return texts.join(u'/');
}

QString selectedGridRow(MainWindow& window)
{
    return QString::number(window.activeSheetView()->grid().selection().Top);
}

// "Получить данные" in the near-duplicate finder, over the titles of the sheet.
void loadTitles(MainWindow& window)
{
    fillTitles(window);
    runCommand(window, "N116");
    clickControl("Form52", "Button1");
}

// A highlighting run of the duplicate rows function, over the keys of the sheet.
void highlightDuplicates(MainWindow& window)
{
    fillDuplicateKeys(window);
    runCommand(window, "N50");
    clickControl("Form11", "RadioButton3");
    clickControl("Form11", "Button1");
}

// The multi search (a right click on its tool button) for the terms "a" and "b" in the duplicate keys.
void searchTerms(MainWindow& window)
{
    fillDuplicateKeys(window);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("ToolButton17"));
    ASSERT_NE(button, nullptr);
    clickWidget(button, Qt::RightButton);
    settle(150);
    clickControl("Form67", "SynEdit1");
    for (const char* key : {"a", "Return", "b"})
        typeKeys(QLatin1String(key));
    clickControl("Form67", "Button1");
}

// The manual matching over the sheet's titles, taken as the added table too, both lists filled.
void openManualMatching(MainWindow& window)
{
    const QStringList titles{"red table oak", "red chair oak", "blue table pine"};
    for (int i = 0; i < titles.size(); ++i)
        window.activeSheetView()->grid().setCell(1, i + 2, titles[i]);
    runCommand(window, "CSV5");
    clickControl("Form41", "Button4");
    clickControl("Form41", "Button5");
    clickControl("Form49", "Button1");
    clickControl("Form49", "Button2");
}

// A list whose click shows the item clicked, the way to it filled, and what it shows.
struct WalkedList {
    const char* window;
    const char* list;
    std::function<void(MainWindow&)> open;
    std::function<QString(MainWindow&)> shown;
};

void PrintTo(const WalkedList& l, std::ostream* out)
{
    *out << l.window << "." << l.list;
}

const WalkedList kLists[] = {
    {"Form52", "ListBox1", loadTitles, [](MainWindow&) { return itemTexts("Form52", "ListBox2"); }},
    {"Form52", "ListBox2",
     [](MainWindow& w) {
         loadTitles(w);
         clickItem(list("Form52", "ListBox1"), 0);
     },
     [](MainWindow&) {
         auto* compared = qobject_cast<QLabel*>(control("Form52", "Label3"));
         return compared ? compared->text() : QString();
     }},
    {"Form11", "ListBox1", highlightDuplicates, [](MainWindow&) { return itemTexts("Form11", "ListBox2"); }},
    {"Form11", "ListBox2", highlightDuplicates, selectedGridRow},
    {"Form67", "ListBox1", searchTerms, [](MainWindow&) { return itemTexts("Form67", "ListBox2"); }},
    {"Form67", "ListBox2",
     [](MainWindow& w) {
         searchTerms(w);
         QListWidget* terms = list("Form67", "ListBox1");
         ASSERT_EQ(terms->count(), 2);
         clickItem(terms, terms->item(0)->text() == u"b" ? 0 : 1);
     },
     selectedGridRow},
    {"Form40", "ListBox2",
     [](MainWindow& w) {
         for (int column = 1; column <= 3; ++column)
             w.activeSheetView()->grid().setCell(column, 1, QStringLiteral("column %1").arg(column));
         runCommand(w, "ToolButton55");
     },
     [](MainWindow&) { return QString::number(highlightState().t_ColumnToHL); }},
    {"Form49", "ListBox2", openManualMatching,
     [](MainWindow&) {
         auto* chosen = qobject_cast<QLabel*>(control("Form49", "Label6"));
         return chosen ? chosen->text() : QString();
     }},
};

class ListWalkedByKeys : public MainWindowOnDesktop, public ::testing::WithParamInterface<WalkedList> {
protected:
    // Opens the list and clicks its second item, then its first, as the user does: the list has the
    // keyboard on its first item, and `second` is what a click on the second item shows.
    QListWidget* clickedOnTheFirstItem(QString& second)
    {
        const WalkedList& l = GetParam();
        l.open(*window);
        QListWidget* walked = list(l.window, l.list);
        EXPECT_TRUE(waitFor([walked] { return walked && walked->isVisible() && walked->count() >= 2; }))
            << l.window << "." << l.list << " lists fewer than two items";
        if (!walked || walked->count() < 2)
            return nullptr;
        clickItem(walked, 1);
        second = l.shown(*window);
        clickItem(walked, 0);
        EXPECT_NE(l.shown(*window), second) << "the first two items show the same";
        EXPECT_TRUE(waitFor([walked] { return walked->hasFocus() && walked->isActiveWindow(); }))
            << "the click left the keyboard elsewhere";
        return HasFailure() ? nullptr : walked;
    }
};

TEST_P(ListWalkedByKeys, DownShowsWhatAClickOnTheNextItemShows)
{
    const WalkedList& l = GetParam();
    QString second;
    QListWidget* walked = clickedOnTheFirstItem(second);
    ASSERT_NE(walked, nullptr);

    typeKeys(QStringLiteral("Down"));
    EXPECT_TRUE(waitFor([walked] { return walked->currentRow() == 1; })) << "Down did not move to the second item";
    EXPECT_TRUE(waitFor([&] { return l.shown(*window) == second; }))
        << "after Down it shows \"" << l.shown(*window).toStdString() << "\", a click there shows \""
        << second.toStdString() << '"';
}

// Typing a letter moves to the next item that begins with it, as a click there would.
TEST_P(ListWalkedByKeys, TheFirstLetterOfTheNextItemShowsWhatAClickOnItShows)
{
    const WalkedList& l = GetParam();
    QString second;
    QListWidget* walked = clickedOnTheFirstItem(second);
    ASSERT_NE(walked, nullptr);

    const QChar letter = walked->item(1)->text().trimmed().front();
    typeKeys(QString(letter));
    EXPECT_TRUE(waitFor([walked] { return walked->currentRow() == 1; }))
        << "typing \"" << QString(letter).toStdString() << "\" did not move to the second item";
    EXPECT_TRUE(waitFor([&] { return l.shown(*window) == second; }))
        << "after typing it shows \"" << l.shown(*window).toStdString() << "\", a click there shows \""
        << second.toStdString() << '"';
}

INSTANTIATE_TEST_SUITE_P(ListsThatShowTheirItem, ListWalkedByKeys, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<WalkedList>& info) {
                             return std::string(info.param.window) + info.param.list;
                         });

using NearDuplicateKeys = MainWindowOnDesktop;

TEST_F(NearDuplicateKeys, DeleteAfterDownRecordsTheCandidateAgainstTheTitleMovedTo)
{
    loadTitles(*window);
    auto* form52 = qobject_cast<NearDuplicatesWindow*>(topLevel(QStringLiteral("Form52")));
    ASSERT_NE(form52, nullptr);
    QListWidget* titles = list("Form52", "ListBox1");
    clickItem(titles, 0);
    ASSERT_TRUE(waitFor([titles] { return titles->hasFocus() && titles->isActiveWindow(); }));
    // Down to "red chair oak" (row 3), Right to its candidates, and the first of them, "red table oak"
    // (row 2), recorded as its duplicate.
    typeKeys(QStringLiteral("Down"));
    typeKeys(QStringLiteral("Right"));
    QListWidget* candidates = list("Form52", "ListBox2");
    ASSERT_TRUE(waitFor([candidates] { return candidates->hasFocus(); })) << "Right did not reach the candidates";
    typeKeys(QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([form52] { return !form52->groups().groups().empty(); })) << "Delete recorded nothing";
    EXPECT_EQ(form52->groups().groups().front(), (std::vector<int>{3, 2}));
}

}  // namespace
