#pragma once

class QAbstractButton;

namespace korvel {

// Makes every mouse button but the left and the right one click `button` as it comes up on it, as the
// left one does: for a button that acts on any button but the right one, which has a command of its
// own there.
void clickWithOtherButtons(QAbstractButton* button);

}  // namespace korvel
