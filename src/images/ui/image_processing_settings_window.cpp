/*
 * Builds a tool window of resizing, mirroring, JPEG quality and JPEG-conversion controls, and
 * reads them back as one ImageProcessingSettings value. The constructor creates each control with
 * a fixed object name and a default, then ties each one to a key of the settings registry.
 * settings() takes a fresh snapshot of the controls on every call. showWindow only brings the
 * window forward, and the window keeps no state beyond its controls.
 */
#include "images/ui/image_processing_settings_window.h"

#include "storage/settings_registry.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_manners.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Width and height share this range and a start value of 500, so both limits begin equal until
// someone changes them.
QSpinBox* sizeSpin(QWidget* parent, const char* name)
{
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(1, 777777777);
    spin->setValue(500);
    return spin;
}

}  // namespace

ImageProcessingSettingsWindow::ImageProcessingSettingsWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral(" Настройка функции обработки изображений"));

    // The defaults set in this constructor are what settings() reports until the controls are
    // changed: resizing on, mode 1, 500 by 500, proportions kept, width leading, quality 75, no
    // mirroring and no conversion.
    resize_ = named(new QCheckBox(QStringLiteral("изменять размеры"), this), "CheckBox23");
    resize_->setChecked(true);
    auto* group = named(new QGroupBox(QStringLiteral(" Настройка изменения размеров "), this), "GroupBox19");
    auto* groupLayout = new QGridLayout(group);
    const char* names[] = {"RadioButton27", "RadioButton28", "RadioButton29", "RadioButton30"};
    const char* captions[] = {"максимальная ширина", "максимальная высота", "обе размерности максимальные",
                              "изменение размеров"};
    // The group makes the four radio buttons exclusive and gives them ids 1 to 4. This is the same
    // 1-based numbering that settings() writes into mode.
    auto* buttons = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        modes_[i] = named(new QRadioButton(QString::fromUtf8(captions[i]), group), names[i]);
        buttons->addButton(modes_[i], i + 1);
        groupLayout->addWidget(modes_[i], i, 0, 1, 2);
    }
    modes_[0]->setChecked(true);
    width_ = sizeSpin(group, "SpinEdit58");
    height_ = sizeSpin(group, "SpinEdit59");
    groupLayout->addWidget(new QLabel(QStringLiteral("ширина"), group), 4, 0);
    groupLayout->addWidget(width_, 4, 1);
    groupLayout->addWidget(new QLabel(QStringLiteral("высота"), group), 5, 0);
    groupLayout->addWidget(height_, 5, 1);
    keepProportions_ = named(new QCheckBox(QStringLiteral("сохраняя пропорции"), group), "CheckBox24");
    keepProportions_->setChecked(true);
    widthLeads_ = named(new QCheckBox(QStringLiteral("ширина главная"), group), "CheckBox25");
    widthLeads_->setChecked(true);
    groupLayout->addWidget(keepProportions_, 6, 0, 1, 2);
    groupLayout->addWidget(widthLeads_, 7, 0, 1, 2);

    quality_ = named(new QSlider(Qt::Horizontal, this), "TrackBar1");
    quality_->setRange(0, 100);
    quality_->setValue(75);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(new QLabel(QStringLiteral("качество для jpg"), this));
    qualityRow->addWidget(quality_);
    mirror_ = named(new QCheckBox(QStringLiteral("отразить изображение по горизонтали"), this), "CheckBox26");
    convert_ = named(new QCheckBox(QStringLiteral("конвертация всех картинок в jpg"), this), "CheckBox27");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(resize_);
    layout->addWidget(group);
    layout->addLayout(qualityRow);
    layout->addWidget(mirror_);
    layout->addWidget(convert_);
    resize(380, 380);

    closeOnEscape(this, "Esc");

    // Each key ties one control to the settings registry. The four radio buttons are stored
    // together under a single key.
    bindCheck(QStringLiteral("F19_CHCK23"), resize_);
    bindCheck(QStringLiteral("F19_CHCK24"), keepProportions_);
    bindCheck(QStringLiteral("F19_CHCK25"), widthLeads_);
    bindCheck(QStringLiteral("F19_CHCK26"), mirror_);
    bindCheck(QStringLiteral("F19_CHCK27"), convert_);
    bindRadioGroup(QStringLiteral("F19_RB27"), {modes_[0], modes_[1], modes_[2], modes_[3]});
    bindSpinBox(QStringLiteral("F19_SPIN58"), width_);
    bindSpinBox(QStringLiteral("F19_SPIN59"), height_);
    // The slider has no helper binding, so it is registered by hand as an Integer. The getter
    // writes the value as decimal text. The setter applies only text that settingValueToInt
    // parses, so unparsable text leaves the slider where it was.
    settingsRegistry().bind(QStringLiteral("F19_TRACKBAR1"),
                            {SettingKind::Integer,
                             [this] { return std::optional<QString>(QString::number(quality_->value())); },
                             [this](const QString& v) {
                                 if (const auto n = settingValueToInt(v))
                                     quality_->setValue(*n);
                             }},
                            quality_);
}

ImageProcessingSettings ImageProcessingSettingsWindow::settings() const
{
    ImageProcessingSettings s;
    s.resize = resize_->isChecked();
    // mode is the 1-based index of the checked button. If none were checked, s.mode keeps whatever
    // value ImageProcessingSettings starts with.
    for (int i = 0; i < 4; ++i)
        if (modes_[i]->isChecked())
            s.mode = i + 1;
    s.width = width_->value();
    s.height = height_->value();
    s.keepProportions = keepProportions_->isChecked();
    s.widthLeads = widthLeads_->isChecked();
    s.quality = quality_->value();
    s.mirror = mirror_->isChecked();
    s.convertToJpg = convert_->isChecked();
    return s;
}

void ImageProcessingSettingsWindow::showWindow()
{
    bringForward(this);
}

}  // namespace korvel
