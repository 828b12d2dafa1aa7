#pragma once

#include <QDialog>

namespace korvel {

// " О программе" (Form8): the program's name and two links, to the program's web site and to the page
// that supports the project. Esc closes it.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace korvel
