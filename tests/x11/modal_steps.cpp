#include "modal_steps.h"

#include "desktop.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace korvel::testing {

std::string windowName(const QWidget* w)
{
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")" : std::string("none");
}

ModalSteps::ModalSteps(std::vector<Step> steps) : steps_(std::move(steps))
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { next(); });
    timer_.start(100);
    since_.start();
}

void ModalSteps::next()
{
    if (done()) {
        // A last step that missed its mark leaves its modal window up, and the test in it.
        QWidget* stuck = QApplication::activeModalWidget();
        if (stuck && since_.hasExpired(kSharedWaitMs)) {
            ADD_FAILURE() << "the last step did not close " << windowName(stuck);
            stuck->close();
        }
        if (!stuck || since_.hasExpired(kSharedWaitMs))
            timer_.stop();
        return;
    }
    const Step& step = steps_[taken_];
    QWidget* w = step.window();
    if (!w || !w->isVisible() || activeTopLevel() != w) {
        // A modal window that never gets the keyboard would hold the test: it is closed, and the
        // steps stop there.
        if (since_.hasExpired(kSharedWaitMs)) {
            timer_.stop();
            if (QWidget* stuck = QApplication::activeModalWidget())
                stuck->close();
        }
        return;
    }
    ++taken_;
    since_.start();
    step.act(w);
}

}  // namespace korvel::testing
