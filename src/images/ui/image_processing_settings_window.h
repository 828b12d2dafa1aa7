#pragma once

#include "images/image_reencoding.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace korvel {

// " Настройка функции обработки изображений": the resizing, mirroring and JPEG settings that the image
// download applies to every image it saves. No logic of its own.
class ImageProcessingSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageProcessingSettingsWindow(QWidget* parent = nullptr);

    // The settings as the controls hold them now.
    ImageProcessingSettings settings() const;

public slots:
    void showWindow();

private:
    QCheckBox* resize_;
    QRadioButton* modes_[4];
    QSpinBox* width_;
    QSpinBox* height_;
    QCheckBox* keepProportions_;
    QCheckBox* widthLeads_;
    QSlider* quality_;
    QCheckBox* mirror_;
    QCheckBox* convert_;
};

}  // namespace korvel
