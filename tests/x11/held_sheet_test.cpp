#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include "support/fixture_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Clicks the tool button "Удалить выбранную строку".
void deleteRowByUser(MainWindow& window)
{
    runCommandByUser(window, window.commands().action(u"ToolButton50"_qs));
}

// The main window whose long runs let window events through, as the program's own host does: what the
// user does meanwhile reaches the program through the X server while the run goes on.
class HeldSheet : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        rec.onPump = [this] {
            QCoreApplication::processEvents();
            if (act && (!when || when())) {
                const std::function<void()> once = std::move(act);
                act = nullptr;
                once();
            }
        };
    }
    void TearDown() override
    {
        rec.onPump = nullptr;
        MainWindowOnDesktop::TearDown();
    }

    Sheets& model() { return window->sheetModel(); }
    StringGrid& grid() { return window->activeSheetView()->grid(); }
    bool heldSaid() const { return rec.messages.contains(kSheetHeldText); }
    // What the user does once `when` holds (at once without it) at a pump of the next run; `acted`
    // then holds once the gate has spoken or `changed` holds.
    void duringRun(std::function<bool()> when, std::function<void()> action, std::function<bool()> changed)
    {
        this->when = std::move(when);
        act = [this, action = std::move(action), changed = std::move(changed)] {
            action();
            EXPECT_TRUE(waitFor([&] { return heldSaid() || changed(); }));
            acted = true;
        };
    }

    bool acted = false;

private:
    std::function<bool()> when;
    std::function<void()> act;
};

// Columns 1 and 3 of rows 2 to 5: the product "p<row>" and its value "<prefix><row>".
void fillProducts(StringGrid& grid, const std::function<QString(int row)>& value)
{
    for (int row = 2; row <= 5; ++row) {
        grid.setCell(1, row, u"p"_qs + QString::number(row));
        grid.setCell(3, row, value(row));
    }
}

// Every product row keeps its product and holds the answer made from its own value.
void expectRowsKeepTheirResults(const StringGrid& grid, const std::function<bool(int row, const QString&)>& own)
{
    for (int row = 2; row <= 5; ++row) {
        EXPECT_EQ(grid.cell(1, row), u"p"_qs + QString::number(row)) << "row " << row;
        EXPECT_TRUE(own(row, grid.cell(3, row))) << "row " << row << ": " << grid.cell(3, row).toStdString();
    }
    EXPECT_TRUE(grid.cell(1, 6).isEmpty());
}

struct SaveInterruption {
    const char* name;
    // What the user does while the save writes (the current cell is (2, 5), its text typed "a" to).
    std::function<void(MainWindow&)> act;
};

void PrintTo(const SaveInterruption& s, std::ostream* out)
{
    *out << s.name;
}

class SaveWhileEditing : public HeldSheet, public ::testing::WithParamInterface<SaveInterruption> {};

// Ctrl+S on a sheet of 6,000 rows, and while it is written (the writer lets events through every
// 1,200 rows) the user types on or deletes the current row: the file holds the table of the moment
// of Ctrl+S, the grid still is that table, and the sheet is marked saved only because it is.
TEST_P(SaveWhileEditing, TheFileHoldsOneTableAndTheChangedMarkTellsTheTruth)
{
    QByteArray text;
    for (int row = 1; row <= 6000; ++row) {
        for (int col = 1; col <= 5; ++col)
            text += "c" + QByteArray::number(col) + "r" + QByteArray::number(row) + (col < 5 ? ";" : "\r\n");
    }
    const QString file = config.writeFile(u"big.csv"_qs, text);
    ASSERT_TRUE(loadFileIntoSheet(file));
    const int index = model().t_ActiveDataEntryIndex();

    clickCell(*window, 2, 5);
    typeKeys(u"a"_qs);
    ASSERT_TRUE(waitFor([&] { return grid().cell(2, 5) == u"c2r5a"; }));
    ASSERT_EQ(model().data(index).HasChanges, u"1");

    duringRun({}, [&] { GetParam().act(*window); }, [&] { return grid().cell(2, 5) != u"c2r5a"; });
    typeKeys(u"ctrl+s"_qs);
    ASSERT_TRUE(waitFor([&] { return acted && !rec.progressVisible; }, 20000));
    settle(200);

    EXPECT_TRUE(heldSaid());
    EXPECT_EQ(grid().cell(2, 5), u"c2r5a");
    EXPECT_EQ(grid().cell(1, 6000), u"c1r6000");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().replace('"', "").split('\n');
    ASSERT_EQ(lines.size(), 6001);  // the last line break ends the last row
    EXPECT_EQ(lines[4], "c1r5;c2r5a;c3r5;c4r5;c5r5\r");
    EXPECT_EQ(lines[5], "c1r6;c2r6;c3r6;c4r6;c5r6\r");
    EXPECT_EQ(model().data(index).HasChanges, u"0");
}

INSTANTIATE_TEST_SUITE_P(HeldSheets, SaveWhileEditing,
                         ::testing::Values(SaveInterruption{"typing", [](MainWindow&) { typeKeys(u"b"_qs); }},
                                           SaveInterruption{"row deletion", deleteRowByUser}));

// An image download with one worker over four slow addresses; after the first image has arrived the user
// deletes grid row 3 with the tool button: the sheet is held, and every result lands in its own row.
TEST_F(HeldSheet, ARowDeletionDuringAnImageDownloadIsRefused)
{
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    fillProducts(grid(), [&](int row) { return server.http(u"/delay/700/file/r%1.jpg"_qs.arg(row)); });
    QWidget* form = openByUser(*window, {command("ToolButton18")}, "Form17");
    ASSERT_TRUE(form);
    form->findChild<QLineEdit*>(u"Edit27"_qs)->setText(config.path() + u"pics"_qs);
    form->findChild<QSpinBox*>(u"SpinEdit44"_qs)->setValue(1);

    clickCell(*window, 1, 3);
    duringRun([&] { return !grid().cell(3, 2).startsWith(u"http"); }, [&] { deleteRowByUser(*window); },
              [&] { return grid().cell(1, 3) != u"p3"; });
    clickWidget(form->findChild<QPushButton*>(u"Button39"_qs));
    ASSERT_TRUE(waitFor([&] { return acted && !rec.progressVisible; }, 20000));

    EXPECT_TRUE(heldSaid());
    expectRowsKeepTheirResults(grid(), [](int row, const QString& cell) {
        return !cell.startsWith(u"http") && cell.contains(u"r%1"_qs.arg(row));
    });
}

// Cell processing by POST over four slow answers; the user deletes grid row 3 after the first answer.
TEST_F(HeldSheet, ARowDeletionDuringAPostRunIsRefused)
{
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    fillProducts(grid(), [](int row) { return u"v%1"_qs.arg(row); });
    QWidget* form = openByUser(*window, {command("ToolButton23")}, "Form25");
    ASSERT_TRUE(form);
    form->findChild<QLineEdit*>(u"Edit3"_qs)->setText(server.http(u"/delay/700/field/data"_qs));

    clickCell(*window, 1, 3);
    duringRun([&] { return grid().cell(3, 2) == u"V2"; }, [&] { deleteRowByUser(*window); },
              [&] { return grid().cell(1, 3) != u"p3"; });
    clickWidget(form->findChild<QPushButton*>(u"Button16"_qs));
    ASSERT_TRUE(waitFor([&] { return acted && !rec.progressVisible; }, 20000));

    EXPECT_TRUE(heldSaid());
    expectRowsKeepTheirResults(grid(), [](int row, const QString& cell) { return cell == u"V%1"_qs.arg(row); });
}

// Typing into the grid gives the cell editor the keyboard; a row deletion by the tool button then
// disables the editor for a moment, and the keyboard goes to the grid, where the next key types.
TEST_F(HeldSheet, ARowDeletionFromTheCellEditorGivesTheKeyboardToTheGrid)
{
    grid().setCell(2, 4, u"next"_qs);
    clickCell(*window, 2, 3);
    typeKeys(u"a"_qs);
    ASSERT_TRUE(waitFor([&] { return grid().cell(2, 3) == u"a"; }));
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == window->activeSheetView()->cellEditor(); }));

    deleteRowByUser(*window);
    ASSERT_EQ(grid().cell(2, 3), u"next");
    typeKeys(u"z"_qs);
    EXPECT_TRUE(waitFor([&] { return grid().cell(2, 3) == u"nextz"; }))
        << "the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

}  // namespace
