/*
 * Turns a QLabel into a link: a left press is accepted after QLabel's own handling, and a left
 * release emits clicked() only inside the label.
 */
#include "workbook/ui/clickable_label.h"

#include <QMouseEvent>

namespace korvel {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the label before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace korvel
