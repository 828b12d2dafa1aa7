/*
 * Lets a button be clicked with any mouse button but the left and the right: clickWithOtherButtons
 * attaches a filter, parented to the button so it goes with it, that takes those presses and
 * clicks the button on their release.
 */
#include "workbook/ui/other_buttons_click.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace korvel {

namespace {

class OtherButtonsClick : public QObject {
public:
    explicit OtherButtonsClick(QAbstractButton* button) : QObject(button), button_(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if (!press && !release)
            return false;
        const Qt::MouseButton pressed = static_cast<QMouseEvent*>(event)->button();
        // The left and the right button pass through untouched, to the button's own handling.
        if (pressed == Qt::LeftButton || pressed == Qt::RightButton)
            return false;
        // The press is taken here, so that the release comes back to this button.
        if (release)
            button_->click();
        return true;
    }

private:
    QAbstractButton* button_;
};

}  // namespace

void clickWithOtherButtons(QAbstractButton* button)
{
    new OtherButtonsClick(button);
}

}  // namespace korvel
