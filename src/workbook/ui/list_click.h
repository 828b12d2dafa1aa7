#pragma once

#include <functional>

class QAbstractItemView;

namespace korvel {

// A list box's click: `onClick` runs when the user clicks an item of `view`, and when Up, Down, Home,
// End, PgUp, PgDn or a typed character (the view's type-ahead search) moves its current item, so that
// walking a list with the keys shows each item as a click does. It never runs when the program moves
// the current item. `onClick` reads the current item.
void onListClick(QAbstractItemView* view, std::function<void()> onClick);

}  // namespace korvel
