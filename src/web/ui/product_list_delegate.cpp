/*
 * Paints each list item by hand. The background comes from the item's own brush or the highlight,
 * with an optional orange left half, then each configured role's text is drawn at its own x
 * offset. sizeHint fixes the row height to match the baseline used in paint.
 */
#include "web/ui/product_list_delegate.h"

#include <QPainter>

namespace korvel {

ProductListDelegate::ProductListDelegate(QList<Part> parts, QObject* parent)
    : QStyledItemDelegate(parent), parts_(std::move(parts))
{
}

void ProductListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The painter's state is saved and restored so the pen and font set here do not carry over to
    // the next item.
    painter->save();
    // An item with focus is drawn as selected even when it is not selected.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QRect rect = option.rect;
    if (selected) {
        painter->fillRect(rect, option.palette.highlight());
    } else {
        const QVariant background = index.data(Qt::BackgroundRole);
        painter->fillRect(rect, background.isValid() ? background.value<QBrush>() : option.palette.base());
        // The orange half rounds up: an item 101 pixels wide gets 51 orange pixels.
        if (index.data(kHalfMarkRole).toBool())
            painter->fillRect(QRect(rect.left(), rect.top(), (rect.width() + 1) / 2, rect.height()),
                              QColor(255, 128, 0));
    }
    painter->setFont(option.font);
    // The baseline sits 2 pixels below the top plus the ascent. With sizeHint's height of font
    // height plus 4, this leaves 2 pixels under the descent.
    const int baseline = rect.top() + 2 + option.fontMetrics.ascent();
    for (const Part& part : parts_) {
        painter->setPen(selected ? QColor(Qt::white) : part.colour);
        painter->drawText(rect.left() + part.x, baseline, index.data(part.role).toString());
    }
    painter->restore();
}

QSize ProductListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced; the width stays as the base delegate computed it.
    size.setHeight(option.fontMetrics.height() + 4);
    return size;
}

}  // namespace korvel
