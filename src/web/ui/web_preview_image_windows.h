#pragma once

#include <QWidget>

class QSpinBox;

// The two small settings windows of the web preview's picture functions: the target column of F6
// ("Form61") and the picture height of the thumbnail page ("Form59"). Neither is stored.
namespace korvel {

class ImageColumnWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ImageColumnWindow(QWidget* parent);
    int column() const;

private:
    QSpinBox* column_;
};

class ThumbnailSettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ThumbnailSettingsWindow(QWidget* parent);
    int pictureHeight() const;

private:
    QSpinBox* height_;
};

}  // namespace korvel
