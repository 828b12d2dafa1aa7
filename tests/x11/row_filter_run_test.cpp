#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

using namespace korvel;
using namespace korvel::testing;

namespace {

constexpr int kRows = 200000;
constexpr int kEvery = 100;  // every 100th row holds the entry

// Notes whether the run was still going (its gauge shown) when the window went.
class HiddenDuringRun : public QObject {
public:
    explicit HiddenDuringRun(QProgressBar* gauge) : gauge_(gauge) {}
    bool hidden = false;
    bool duringRun = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            duringRun = gauge_->isVisible();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QProgressBar* gauge_;
};

using RowFilterRun = MainWindowOnDesktop;

// "Удалить строки" on a big sheet, then Esc while the rows are tested: the window closes, the run goes
// on to the last row, and the count it reports is the rows that went.
TEST_F(RowFilterRun, GoesToTheLastRowWhenEscClosesTheWindow)
{
    // The recorded messages stay, and the run lets events through as the program's host does.
    rec.onPump = [] { QCoreApplication::processEvents(); };
    StringGrid& grid = window->activeSheetView()->grid();
    grid.setRowCount(kRows + 2);
    grid.setCell(1, 1, u"title"_qs);
    for (int r = 2; r <= kRows + 1; ++r)
        grid.setCell(1, r, r % kEvery == 0 ? u"drop "_qs + QString::number(r) : u"keep "_qs + QString::number(r));
    const int matching = kRows / kEvery;

    QWidget* form26 = openByUser(*window, {command("ToolButton25")}, "Form26");
    ASSERT_NE(form26, nullptr);
    ownChild<QPlainTextEdit>(*form26, u"Memo3"_qs)->setPlainText(u"drop"_qs);
    auto* gauge = ownChild<QProgressBar>(*form26, u"Gauge1"_qs);
    HiddenDuringRun watch(gauge);
    form26->installEventFilter(&watch);

    // Esc as soon as the run shows its gauge.
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (gauge->isVisible()) {
            esc.stop();
            typeKeys(u"Escape"_qs);
        }
    });
    esc.start(1);
    clickWidget(ownChild<QWidget>(*form26, u"Button21"_qs));

    ASSERT_TRUE(waitFor([&] { return !rec.messages.isEmpty(); }, 60000)) << "the run reported nothing";
    ASSERT_TRUE(watch.duringRun) << "Esc did not close the window during the run";
    EXPECT_EQ(rec.messages, QStringList{u"Удалено - "_qs + QString::number(matching)});
    EXPECT_EQ(GETLastRow(grid), kRows + 1 - matching);
    int left = 0;
    for (int r = 2; r <= kRows + 1; ++r)
        left += grid.cell(1, r).startsWith(u"drop");
    EXPECT_EQ(left, 0);
    EXPECT_EQ(grid.cell(1, kEvery - 1), u"keep "_qs + QString::number(kEvery - 1));
    EXPECT_EQ(grid.cell(1, kEvery), u"keep "_qs + QString::number(kEvery + 1));
}

}  // namespace
