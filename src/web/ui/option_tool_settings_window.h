#pragma once

#include <QWidget>

class QLineEdit;

namespace korvel {

// " Настройка инструмента сведения атрибутов товаров" (Form4): the two addresses of the shop's admin
// panel that the web preview uses for the option tool.
class OptionToolSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit OptionToolSettingsWindow(QWidget* parent = nullptr);

    // The admin panel's model list ("Поиск модели" loads it in the preview).
    QString modelListAddress() const;
    // The prefix that an attribute's link is appended to.
    QString addressPrefix() const;

private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
};

}  // namespace korvel
