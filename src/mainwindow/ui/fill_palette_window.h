#pragma once

#include <QWidget>

class QSpinBox;

namespace korvel {

// "Заливка (выделите ячейки и выберите цвет)", the fill palette: a swatch per colour fills the active
// grid's selected cells, "Убрать всю заливку" empties the sheet's overlay, and the empty-cell fill
// colours every product row by how many of its cells are empty.
class FillPaletteWindow : public QWidget {
    Q_OBJECT
public:
    explicit FillPaletteWindow(QWidget* parent = nullptr);

    void showWindow();

signals:
    // The active sheet's fill changed: the grid needs a repaint.
    void fillChanged();

private:
    void swatch(int ColorIndex);
    void Button1Click();
    void Button2Click();
    void Button3Click();

    QSpinBox* firstColumn_;
};

}  // namespace korvel
