#pragma once

#include <QWidget>

class QSpinBox;

namespace korvel {

// "Дополнительно": the columns the duplicate viewer writes its note into, quotes in it and shows
// beside each listed row.
class DuplicateViewerOptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateViewerOptionsWindow(QWidget* parent = nullptr);

    int noteColumn() const;    // SpinEdit1 "Куда вставить"
    int sourceColumn() const;  // SpinEdit2 "Откуда брать"
    int infoColumn() const;    // SpinEdit3, 0 = none

private:
    QSpinBox* note_;
    QSpinBox* source_;
    QSpinBox* info_;
};

}  // namespace korvel
