/*
 * Builds the fixed-size tool window Form4, which holds two captioned line edits, each bound to a
 * settings key (F4_EDIT1, F4_EDIT2); the two getters hand out the edits' current text.
 */
#include "web/ui/option_tool_settings_window.h"

#include "storage/ui/settings_bindings.h"
#include "workbook/ui/escape_closes.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace korvel {

OptionToolSettingsWindow::OptionToolSettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      edit1_(new QLineEdit(QStringLiteral("https://"), this)),
      edit2_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral(" Настройка инструмента сведения атрибутов товаров"));
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit2_->setObjectName(QStringLiteral("Edit2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("URL адрес админ-панели интернет магазина со списком моделей (поиск модели) "), this));
    layout->addWidget(edit1_);
    layout->addWidget(
        new QLabel(QStringLiteral("Префикс адреса админ-панели (например, https://shop.example/admin)"), this));
    layout->addWidget(edit2_);
    // 520 pixels wide, or as wide as the captions need in the fonts of this system.
    setFixedSize(std::max(520, sizeHint().width()), sizeHint().height());
    closeOnEscape(this, "Action1");

    bindLineEdit(QStringLiteral("F4_EDIT1"), edit1_);
    bindLineEdit(QStringLiteral("F4_EDIT2"), edit2_);
}

QString OptionToolSettingsWindow::modelListAddress() const
{
    return edit1_->text();
}

QString OptionToolSettingsWindow::addressPrefix() const
{
    // Returned unchecked as well, so an empty prefix is possible.
    return edit2_->text();
}

}  // namespace korvel
