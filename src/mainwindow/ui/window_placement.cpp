/*
 * Centres a window on the top-level window of its parent, keeping the window's current size.
 */
#include "mainwindow/ui/window_placement.h"

#include <QWidget>

namespace korvel {

void centreOnOwner(QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner)
        return;
    QRect frame = window->frameGeometry();
    // The frame geometry, not the client area, is centred, so title bars count on both windows.
    frame.moveCenter(owner->frameGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace korvel
