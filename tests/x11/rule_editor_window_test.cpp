#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "rules/ui/rule_editor_window.h"
#include "rules/ui/search_replace_window.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <cmath>

using namespace korvel;
using namespace korvel::testing;

namespace {

class RuleEditorOnDesktop : public MainWindowOnDesktop {
protected:
    // The search-replace window, opened by its tool button.
    SearchReplaceWindow* openSearchReplace()
    {
        runCommandByUser(*window, window->commands().action(QStringLiteral("ToolButton16")));
        auto* form12 = qobject_cast<SearchReplaceWindow*>(topLevel(QStringLiteral("Form12")));
        EXPECT_TRUE(waitFor([form12] { return form12 && activeTopLevel() == form12; })) << "Form12 did not open";
        return form12;
    }

    // A click on the tab of set `set`, which brings the search-replace window forward.
    void clickSetTab(SearchReplaceWindow* form12, int set)
    {
        auto* tabs = form12->findChild<QTabWidget*>(QStringLiteral("PageControl5"));
        QTabBar* bar = tabs->tabBar();
        clickWidgetAt(bar, bar->tabRect(set - 1).center());
        ASSERT_TRUE(waitFor([tabs, set] { return tabs->currentIndex() == set - 1; })) << "Set " << set << " tab";
        ASSERT_TRUE(waitFor([form12] { return activeTopLevel() == form12; })) << "Form12 did not come forward";
    }
    // A click on the ✎ of the shown set: the rule-list editor of that set.
    void clickPencil(SearchReplaceWindow* form12, int set)
    {
        static const char* const pencils[] = {"Image41", "Image1", "Image2", "Image3", "Image4"};
        settledFrame(form12);  // a click while the window manager still places it lands elsewhere
        clickWidget(form12->findChild<QWidget*>(QLatin1String(pencils[set - 1])));
    }

    RuleEditorWindow* editor()
    {
        return qobject_cast<RuleEditorWindow*>(topLevel(QStringLiteral("Form16")));
    }
    // Both windows open over the grid and the editor covers the other: the user moves the editor
    // aside, to the right edge of the screen, to reach the search-replace window.
    void moveEditorAside()
    {
        RuleEditorWindow* opened = editor();
        const QRect frame = opened->frameGeometry();
        const QRect screen = opened->screen()->availableGeometry();
        xdotool({QStringLiteral("windowmove"), windowIdText(opened),
                 QString::number(screen.right() + 1 - frame.width()), QString::number(frame.top())});
        settle(300);
    }
    bool editorActive()
    {
        RuleEditorWindow* form16 = editor();
        return form16 && form16->isVisible() && activeTopLevel() == form16;
    }
};

// On its first opening the test source and the result share the bottom area beside the narrow tool bar.
TEST_F(RuleEditorOnDesktop, FirstOpeningSplitsTheBottomAreaInHalves)
{
    SearchReplaceWindow* form12 = openSearchReplace();
    ASSERT_NE(form12, nullptr);
    clickPencil(form12, 1);
    ASSERT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 did not open; " << desktopState();
    settle(300);

    RuleEditorWindow* form16 = editor();
    const int bottom = form16->findChild<QWidget*>(QStringLiteral("Panel3"))->width();
    const int narrow = form16->findChild<QWidget*>(QStringLiteral("Panel4"))->width();
    const int source = form16->findChild<QWidget*>(QStringLiteral("Panel6"))->width();
    EXPECT_GT(bottom, 600);
    EXPECT_EQ(source, int(std::nearbyint((bottom - narrow) / 2.0)))
        << "bottom area " << bottom << ", narrow bar " << narrow;
}

// A ✎ clicked while the editor is open brings the editor to the front with that set's rules.
TEST_F(RuleEditorOnDesktop, SecondPencilBringsTheEditorForwardWithThatSet)
{
    SearchReplaceWindow* form12 = openSearchReplace();
    ASSERT_NE(form12, nullptr);
    form12->ruleMemo(3)->setPlainText(QStringLiteral("груша|яблоко"));
    clickPencil(form12, 1);
    ASSERT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 did not open; " << desktopState();
    settle(200);

    // Back in the search-replace window, the ✎ of set 3.
    moveEditorAside();
    clickSetTab(form12, 3);
    settle(200);
    clickPencil(form12, 3);
    EXPECT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 stays behind; " << desktopState();
    RuleEditorWindow* form16 = editor();
    EXPECT_EQ(form16->t_F16_ReplaceCodeSource, 3);
    EXPECT_EQ(form16->findChild<QsciScintilla*>(QStringLiteral("Memo1"))->text(), QStringLiteral("груша|яблоко"));
}

// The program's own question boxes for the length of a test.
class QuestionBoxes {
public:
    explicit QuestionBoxes(QWidget* mainWindow) : boxes_(mainWindow), previous_(&host()) { setHost(&boxes_); }
    ~QuestionBoxes() { setHost(previous_); }

private:
    QtHost boxes_;
    Host* previous_;
};

// Clicks `button` of the first question box that shows, once it has the keyboard.
void answerQuestionBy(QMessageBox::StandardButton button)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible() && activeTopLevel() == box) {
                timer->stop();
                timer->deleteLater();
                clickWidget(box->button(button));
                // A click that missed would leave the test waiting in the question for ever.
                QTimer::singleShot(10000, box, [box] {
                    ADD_FAILURE() << "the click did not answer the question";
                    box->reject();
                });
                return;
            }
        }
    });
    timer->start(100);
}

struct SecondPencil {
    const char* name;
    QMessageBox::StandardButton answer;
    QString editorShows;  // after the answer
    QString setHolds;     // after Ctrl+Enter
};
void PrintTo(const SecondPencil& p, std::ostream* os)
{
    *os << p.name;
}

class SecondPencilWithChangedRules : public RuleEditorOnDesktop, public ::testing::WithParamInterface<SecondPencil> {};

// A ✎ of the set being edited, with the rules changed, asks to apply them; after the answer the
// editor comes to the front with what the set then holds, and Ctrl+Enter writes that back.
TEST_P(SecondPencilWithChangedRules, ShowsWhatTheSetHoldsAfterTheQuestion)
{
    const SecondPencil& p = GetParam();
    QuestionBoxes questions(window.get());
    SearchReplaceWindow* form12 = openSearchReplace();
    ASSERT_NE(form12, nullptr);
    form12->ruleMemo(1)->setPlainText(QStringLiteral("a|b"));
    clickPencil(form12, 1);
    ASSERT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 did not open; " << desktopState();
    auto* rules = editor()->findChild<QsciScintilla*>(QStringLiteral("Memo1"));
    xdotool({u"key"_qs, u"Return"_qs, u"q"_qs, u"bar"_qs, u"Q"_qs});
    ASSERT_TRUE(waitFor([rules] { return rules->text() == u"a|b\r\nq|Q"; })) << rules->text().toStdString();

    moveEditorAside();
    clickSetTab(form12, 1);
    settle(200);
    answerQuestionBy(p.answer);
    clickPencil(form12, 1);
    EXPECT_TRUE(waitFor([this, rules, &p] { return editorActive() && rules->text() == p.editorShows; }))
        << "Form16 shows \"" << rules->text().toStdString() << "\", active: "
        << (activeTopLevel() ? activeTopLevel()->objectName().toStdString() : std::string("none"));
    settle();
    EXPECT_TRUE(editorActive()) << "the editor did not keep the keyboard";

    typeKeys(u"ctrl+Return"_qs);
    EXPECT_TRUE(waitFor([this] { return !editor()->isVisible(); }));
    EXPECT_EQ(form12->ruleMemo(1)->toPlainText(), p.setHolds);
}

INSTANTIATE_TEST_SUITE_P(Answers, SecondPencilWithChangedRules,
                         ::testing::Values(SecondPencil{"Yes", QMessageBox::Yes, u"a|b\r\nq|Q"_qs, u"a|b\nq|Q"_qs},
                                           SecondPencil{"No", QMessageBox::No, u"a|b"_qs, u"a|b"_qs}),
                         [](const ::testing::TestParamInfo<SecondPencil>& info) { return std::string(info.param.name); });

}  // namespace
