#pragma once

#include <QListWidget>
#include <QTest>

namespace korvel {

// A click on item `row` of `list` as the mouse gives it: the item becomes the current one and the
// list's click runs.
inline void clickItem(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

}  // namespace korvel
