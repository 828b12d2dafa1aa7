#pragma once

#include <QLabel>

namespace korvel {

// A label that acts as a link: a hand cursor and clicked() on a left-button release over it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace korvel
