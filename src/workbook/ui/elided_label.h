#pragma once

#include <QLabel>

namespace korvel {

// A one-line label that shows as much of its text as its width holds, cut with "…", so that a long
// text never widens its window past the screen. While its text is cut, a label without a hint of its
// own shows the whole text as its hint. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString shownText() const;
};

}  // namespace korvel
