#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace korvel;

namespace {

// A list made from sheet 1 while sheet 2 is active, and what keeps a click on it from going there.
struct Refusal {
    const char* name;
    std::function<void(Sheets&, int listSheet, RecordingHost&, std::optional<Sheets::Hold>&)> before;
    QString word;
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

class ListRowsRefusal : public ::testing::TestWithParam<Refusal> {
protected:
    RecordingHost host;
    Sheets model;
};

// The click says why, and the sheet that was active stays so.
TEST_P(ListRowsRefusal, LeavesTheActiveSheet)
{
    const int listSheet = model.CreateBlankSheet();
    const ListRows rows(listSheet, *model.grid(listSheet));
    const int other = model.CreateBlankSheet();
    std::optional<Sheets::Hold> hold;
    GetParam().before(model, listSheet, host, hold);

    EXPECT_EQ(rows.goToGrid(model), nullptr);
    EXPECT_EQ(host.messages, QStringList{GetParam().word});
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), other);
}

const Refusal kRefusals[] = {
    {"rows moved", [](Sheets& m, int sheet, RecordingHost&, auto&) { m.grid(sheet)->reorderRows(1, {2, 1}); },
     kRowsChangedSinceRun},
    {"progress window", [](Sheets&, int, RecordingHost& h, auto&) { h.progressVisible = true; },
     u"Дождитесь окончания текущей обработки."_qs},
    {"held by a run", [](Sheets& m, int sheet, RecordingHost&, auto& hold) { hold.emplace(m, sheet); },
     kSheetHeldText},
    {"closed",
     [](Sheets& m, int sheet, RecordingHost&, auto&) {
         ASSERT_TRUE(m.PageControl1Change(m.tabOfSheet(sheet)));
         ASSERT_TRUE(m.ToolButton10Click());
     },
     kListOfClosedSheet},
};

INSTANTIATE_TEST_SUITE_P(Refusals, ListRowsRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = c == ' ' ? '_' : c;
                             return name;
                         });

// With nothing in the way the click goes to the list's sheet and hands back its grid, in silence.
TEST(ListRows, GoesToItsSheet)
{
    RecordingHost host;
    Sheets model;
    const int listSheet = model.CreateBlankSheet();
    ListRows rows(listSheet, *model.grid(listSheet));
    model.CreateBlankSheet();
    EXPECT_EQ(rows.goToGrid(model), model.grid(listSheet));
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), listSheet);
    // After a write of the list's own that moved rows, they are renewed as its own.
    model.grid(listSheet)->reorderRows(1, {2, 1});
    rows.renew(model);
    EXPECT_EQ(rows.goToGrid(model), model.grid(listSheet));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
}

}  // namespace
