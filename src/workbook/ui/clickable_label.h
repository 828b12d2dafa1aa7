#pragma once

#include <QLabel>

namespace korvel {

// A label that acts as a link: a hand cursor and clicked() on a left-button release over it. The
// left-button press is the link's too: it does not reach the window behind the label.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace korvel
