#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/host.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "modal_steps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <optional>
#include <ostream>
#include <tuple>

using namespace korvel;
using namespace korvel::testing;

namespace {

struct SaveCommand {
    const char* name;
    const char* command;
    const char* existing;  // the file that is there before the save
    const char* typed;     // what the user types in the save dialog: the name without its extension
    const char* written;   // a piece of what the command writes
    const char* filter;    // the filter the user picks first; nullptr leaves the first one
};

void PrintTo(const SaveCommand& s, std::ostream* out)
{
    *out << s.name;
}

struct ReplaceAnswer {
    const char* name;
    QMessageBox::StandardButton button;  // NoButton: Esc
};

void PrintTo(const ReplaceAnswer& a, std::ostream* out)
{
    *out << a.name;
}

const QByteArray kOldBytes = "the user's own file\r\n";

// Picks `filter` in the dialog's list of file types with clicks, then clicks into the file name field.
void chooseFilter(QWidget* dialog, const char* filter)
{
    auto* types = dialog->findChild<QComboBox*>(u"fileTypeCombo"_qs);
    ASSERT_NE(types, nullptr);
    const int row = types->findText(QString::fromUtf8(filter));
    ASSERT_GE(row, 0) << filter;
    clickWidget(types);
    QAbstractItemView* list = types->view();
    ASSERT_TRUE(waitFor([list] { return list->isVisible(); })) << "the list of file types did not open";
    clickWidgetAt(list->viewport(), list->visualRect(types->model()->index(row, 0)).center());
    ASSERT_TRUE(waitFor([&] { return !list->isVisible() && types->currentIndex() == row; })) << filter;
    clickWidget(dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs));
}

class SaveOverAFile : public MainWindowOnDesktop,
                      public ::testing::WithParamInterface<std::tuple<SaveCommand, ReplaceAnswer>> {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        qtHost.emplace(window.get());
        setHost(&*qtHost);
    }
    void TearDown() override
    {
        setHost(&rec);
        qtHost.reset();
        MainWindowOnDesktop::TearDown();
    }

    std::optional<QtHost> qtHost;
};

// A name typed without its extension in a save dialog, where the file with the extension exists (the
// extension of the filter picked): the dialog asks before that file is replaced. «Нет» and Esc leave
// its bytes and go back to the dialog; «Да» writes it, in the format of that extension.
TEST_P(SaveOverAFile, AsksBeforeItReplacesTheFileOfTheTypedName)
{
    const auto& [save, answer] = GetParam();
    const QString folder = config.path() + u"out/"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QString::fromUtf8(save.existing);
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kOldBytes) == kOldBytes.size());
    }
    window->activeSheetView()->grid().setCell(1, 1, u"новое"_qs);
    const auto bytes = [&target] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    std::optional<QByteArray> whileAsked;
    std::vector<ModalSteps::Step> steps{
        {modal<QFileDialog>,
         [&](QWidget* dialog) {
             if (save.filter)
                 chooseFilter(dialog, save.filter);
             xdotool({u"type"_qs, folder + QString::fromUtf8(save.typed)});
             typeKeys(u"Return"_qs);
         }},
        {modal<QMessageBox>, [&](QWidget* box) {
             whileAsked = bytes();
             if (answer.button == QMessageBox::NoButton)
                 typeKeys(u"Escape"_qs);
             else
                 clickWidget(static_cast<QMessageBox*>(box)->button(answer.button));
         }}};
    const bool replaced = answer.button == QMessageBox::Yes;
    if (!replaced)
        steps.push_back({modal<QFileDialog>, [](QWidget*) { typeKeys(u"Escape"_qs); }});
    ModalSteps user(std::move(steps));
    runCommandByUser(*window, window->commands().action(QString::fromLatin1(save.command)));
    // Steps that stop early leave their dialog closed: the file then shows what the save did.
    EXPECT_TRUE(waitFor([&user] { return user.done() && !QApplication::activeModalWidget(); }, 30000))
        << "stopped before step " << user.taken() + 1 << "; active: " << windowName(activeTopLevel());
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    settle(300);

    EXPECT_EQ(whileAsked, std::optional(kOldBytes)) << "replaced before the question was answered";
    if (replaced) {
        EXPECT_NE(bytes(), kOldBytes);
        EXPECT_TRUE(bytes().contains(save.written)) << bytes().toStdString();
    } else {
        EXPECT_EQ(bytes(), kOldBytes);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::fromUtf8(save.existing)});
}

const SaveCommand kSaves[] = {
    {"Project", "N44", "p.cproj", "p", "<F12_SPIN1>", nullptr},
    {"CsvSaveAs", "N7", "q.csv", "q", "новое", nullptr},
    {"KorvelSaveAs", "N7", "colours.korv", "colours", "[KORVELFILEDATA][COLORARRAY]", "KORVEL Files (*.korv)"},
};
const ReplaceAnswer kReplaceAnswers[] = {
    {"No", QMessageBox::No}, {"Esc", QMessageBox::NoButton}, {"Yes", QMessageBox::Yes}};

INSTANTIATE_TEST_SUITE_P(Saves, SaveOverAFile,
                         ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::ValuesIn(kReplaceAnswers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
