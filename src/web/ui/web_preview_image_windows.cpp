/*
 * Builds two small tool windows on one shared frame: a caption, a label, one spin edit, a help
 * button and an Esc action that closes the window. Each window keeps only the spin edit the
 * builder hands back and reads its value when asked, so the setting lasts as long as the window
 * object and nothing here stores it.
 */
#include "web/ui/web_preview_image_windows.h"

#include "workbook/maker_site.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The common frame: a label, the spin edit, a help button and Esc to close.
QSpinBox* buildSettingsWindow(QWidget* window, const char* objectName, const QString& caption, const QString& label)
{
    window->setObjectName(QLatin1String(objectName));
    centreOnOwnerWhenShown(window);
    window->setWindowTitle(caption);
    auto* spin = new QSpinBox(window);
    spin->setObjectName(QStringLiteral("SpinEdit1"));
    auto* help = new QPushButton(QStringLiteral("Справка"), window);
    help->setObjectName(QStringLiteral("Button1"));
    // With the window as the context object, this connection ends when the window is destroyed.
    QObject::connect(help, &QPushButton::clicked, window, &sayNoHelpPages);
    auto* esc = new QAction(window);
    esc->setObjectName(QStringLiteral("Action1"));
    esc->setShortcut(Qt::Key_Escape);
    // close() hides the window unless it is set to delete on close, so the spin value is kept for
    // the next show.
    QObject::connect(esc, &QAction::triggered, window, &QWidget::close);
    window->addAction(esc);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(label, window));
    layout->addWidget(spin);
    layout->addWidget(help);
    return spin;
}

}  // namespace

ImageColumnWindow::ImageColumnWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    column_ = buildSettingsWindow(this, "Form61", QStringLiteral("Вставка в таблицу URL адресов картинок"),
                                  QStringLiteral("В какой столбец вставдять картинки"));
    // The lowest column that can be picked is 1, and it is also the starting value.
    column_->setRange(1, 77788888);
    column_->setValue(1);
}

int ImageColumnWindow::column() const
{
    return column_->value();
}

ThumbnailSettingsWindow::ThumbnailSettingsWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    height_ = buildSettingsWindow(this, "Form59", QStringLiteral("Настройка просмотра картинок"),
                                  QStringLiteral("Высота миниатюр картинок"));
    // Heights start at 10 and move in steps of 50 from a starting value of 250.
    height_->setRange(10, 77777777);
    height_->setSingleStep(50);
    height_->setValue(250);
}

int ThumbnailSettingsWindow::pictureHeight() const
{
    return height_->value();
}

}  // namespace korvel
