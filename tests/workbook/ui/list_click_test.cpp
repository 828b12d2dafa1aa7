/*
 * Checks onListClick: its handler runs when the user moves the current item by a key or a mouse
 * click, and not when the program moves it or clears the list. ListWindow records the current row
 * at each handler run and counts the keys the list passes up. The parameterised suite sends one
 * key per case from a start row and checks the row reached, the recorded runs and that count.
 */
#include "workbook/ui/list_click.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <ostream>

using namespace korvel;

namespace {

// A window with a list of twenty items; it counts the keys that reach it past the list.
class ListWindow : public QWidget {
public:
    ListWindow() : list(new QListWidget(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list);
        for (int i = 0; i < 20; ++i)
            list->addItem(QStringLiteral("item %1").arg(i));
        // The small height shows fewer rows than the list holds, so a page key has a page of rows
        // to move by.
        resize(200, 150);
        onListClick(list, [this] { clicks << list->currentRow(); });
    }

    QListWidget* list;
    QList<int> clicks;  // the current row at each run of the click handler
    int keysPassedOn = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keysPassedOn; }
};

// Negative, so neither can be taken for a row.
constexpr int kStays = -1;
constexpr int kAPageAway = -2;

struct KeyCase {
    int from;
    Qt::Key key;
    int to;  // the row the key moves the current item to, kStays or kAPageAway
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << "row " << c.from << " key " << QKeySequence(c.key).toString().toStdString();
}

class ListClickKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ListClickKeys, AKeyThatMovesTheCurrentItemRunsTheClickHandlerThere)
{
    const KeyCase& c = GetParam();
    ListWindow w;
    w.show();
    w.list->setCurrentRow(c.from);
    // Setting the row from code must not have run the handler.
    ASSERT_TRUE(w.clicks.isEmpty()) << "the program moved the current item";

    QTest::keyClick(w.list, c.key);

    // Down on the last row and Up on the first move nothing, so no handler runs and the key goes
    // on to the window.
    if (c.to == kStays) {
        EXPECT_EQ(w.list->currentRow(), c.from);
        EXPECT_TRUE(w.clicks.isEmpty());
        EXPECT_EQ(w.keysPassedOn, 1) << "a key the list does not take goes on to its window";
        return;
    }
    // A page depends on the view's height, so only a move of at least two rows is required.
    if (c.to == kAPageAway)
        EXPECT_GE(std::abs(w.list->currentRow() - c.from), 2);
    else
        EXPECT_EQ(w.list->currentRow(), c.to);
    EXPECT_EQ(w.clicks, QList<int>{w.list->currentRow()});
    EXPECT_EQ(w.keysPassedOn, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ListClickKeys,
                         ::testing::Values(KeyCase{0, Qt::Key_Down, 1}, KeyCase{5, Qt::Key_Up, 4},
                                           KeyCase{5, Qt::Key_Home, 0}, KeyCase{5, Qt::Key_End, 19},
                                           KeyCase{0, Qt::Key_PageDown, kAPageAway},
                                           KeyCase{19, Qt::Key_PageUp, kAPageAway}, KeyCase{19, Qt::Key_Down, kStays},
                                           KeyCase{0, Qt::Key_Up, kStays}));

TEST(ListClick, RunsOnAClickAndNeverWhenTheProgramMovesTheCurrentItem)
{
    ListWindow w;
    w.show();
    w.list->setCurrentRow(3);
    w.list->setCurrentRow(7);
    // Removing row 0 shifts the current item's row; this too is a program change and runs nothing.
    w.list->takeItem(0);
    EXPECT_TRUE(w.clicks.isEmpty());

    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.list->visualItemRect(w.list->item(2)).center());
    EXPECT_EQ(w.clicks, QList<int>{2});

    // Clearing drops the current item without a further run.
    w.list->clear();
    EXPECT_EQ(w.clicks, QList<int>{2});
}

}  // namespace
