#pragma once

#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

// Draws the items of the product-data windows' lists: a background per item (the item's background
// brush), texts of several roles at fixed x offsets, and an optional orange half over the left of
// the item. A selected item has the highlight background and white text.
namespace korvel {

class ProductListDelegate : public QStyledItemDelegate {
public:
    struct Part {
        int x;          // pixels from the item's left edge
        QColor colour;  // the text colour of an item that is not selected
        int role;
    };
    // An item whose data under this role is true gets the orange half.
    static constexpr int kHalfMarkRole = Qt::UserRole + 20;

    ProductListDelegate(QList<Part> parts, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<Part> parts_;
};

}  // namespace korvel
