/*
 * Checks the duplicate rows page on a real desktop, after a highlighting run has found groups of
 * duplicates. The fixture's SetUp fills duplicate keys and runs command N50 as a user would. It
 * waits for Form11, picks RadioButton3, presses Button1 and waits until Panel1 shows. A fatal
 * assertion in SetUp stops the test body from running. Both tests then use `control` to find
 * Form11's widgets by object name.
 */
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "sample_sheets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The duplicate rows page after a highlighting run that found groups: the duplicate viewer lists them.
class DuplicatePageWithGroups : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        fillDuplicateKeys(*window);
        runCommandByUser(*window, window->commands().action(QStringLiteral("N50")));
        // Form11 is looked up only once. The wait below checks its visibility again, and a null
        // form11 makes the wait fail rather than dereference it.
        form11 = topLevel(QStringLiteral("Form11"));
        ASSERT_TRUE(waitFor([this] { return form11 && form11->isVisible(); })) << "Form11 did not open";
        clickWidget(control("RadioButton3"));
        clickWidget(control("Button1"));
        ASSERT_TRUE(waitFor([this] { return control("Panel1")->isVisible(); })) << "the run listed no groups";
        // A short pause after Panel1 appears, before the tests read positions, sizes and texts.
        settle(200);
    }

    // Searches all of form11's descendants by object name and returns null when there is none.
    // SetUp must have set form11 first.
    QWidget* control(const char* name) const { return form11->findChild<QWidget*>(QLatin1String(name)); }

    QWidget* form11 = nullptr;
};

TEST_F(DuplicatePageWithGroups, EveryControlOfThePageStaysInSight)
{
    // Each name must exist under Form11; ASSERT_NE ends the test at the first one missing.
    const char* const controls[] = {"Label11",      "Label36",      "Label37",    "Edit14",  "RadioButton2",
                                    "RadioButton4", "RadioButton3", "CheckBox10", "Label60", "Label52",
                                    "Label51",      "Label12",      "Label38",    "Label55", "ListBox1",
                                    "ListBox2"};
    for (const char* name : controls) {
        QWidget* w = control(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        // What the user sees at the middle and the corners of the control is the control.
        const QRect r = w->rect().adjusted(1, 1, -2, -2);
        // The rect was shrunk so the points lie inside the control. A 100×20 control spans
        // (0,0)-(99,19) and is probed over (1,1)-(97,17).
        for (QPoint at : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            // The topmost widget at that spot may be a child of the control, such as a list's
            // viewport, and that still counts as the control.
            const QWidget* shown = QApplication::widgetAt(w->mapToGlobal(at));
            EXPECT_TRUE(shown && (shown == w || w->isAncestorOf(shown)))
                << name << " is hidden at " << at.x() << "," << at.y() << " by "
                << (shown ? shown->objectName().toStdString() : std::string("nothing"));
        }
    }
    // The lists keep their width: the page from 12 pixels right of the key-columns field.
    const QWidget* page = control("TabSheet7");
    const QWidget* key = control("Edit14");
    // For example, a page 600 wide with Edit14 at x 200 and 150 wide leaves 600 − 150 − 200 − 12 =
    // 238 for Panel1.
    EXPECT_EQ(control("Panel1")->width(), page->width() - key->width() - key->mapTo(page, QPoint()).x() - 12);
    auto* result = qobject_cast<QLabel*>(control("Label38"));
    EXPECT_EQ(result->text(), u"Разных дублей/всего дублей: 2/5 >>>");
    // A label narrower than its size hint would clip the end of the text.
    EXPECT_GE(result->width(), result->sizeHint().width()) << "the result line is cut";
}

TEST_F(DuplicatePageWithGroups, ItsMoreLinkOpensTheViewerOptions)
{
    clickWidget(control("Label55"));
    QWidget* form44 = topLevel(QStringLiteral("Form44"));
    // Form44 is looked up once; a null pointer keeps the wait false until it times out.
    EXPECT_TRUE(waitFor([form44] { return form44 && form44->isVisible(); })) << "Form44 did not open";
}

}  // namespace
