#pragma once

#include "mainwindow/fill_tools.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace korvel {

class StringGrid;

// "Карта заполненности таблицы": one pixel row per grid row and one strip per column, green where the
// cell is filled. The map is taken when "Получить карту" is pressed and painted piece by piece as it
// scrolls into view; a press on it scrolls the grid to that row and column.
class FillMapWindow : public QWidget {
    Q_OBJECT
public:
    explicit FillMapWindow(QWidget* parent = nullptr);

    void showWindow();
    // "Получить карту" on SG; a table of more than 100 000 rows is refused and the old map stays.
    // True when the map of SG was built.
    bool Button1Click(const StringGrid* SG);

    const FillMap& map() const { return map_; }
    // The width of one map column on the last map built (0 before the first).
    int t_CWidth() const { return t_CWidth_; }

signals:
    // "Получить карту" was pressed: the owner answers with Button1Click on the active grid.
    void mapRequested();
    // A press on the map: the grid's top row and left column.
    void jumpRequested(int TopRow, int LeftCol);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MapCanvas;
    class NumberStrip;

    FillMap map_;
    int t_CWidth_ = 0;
    QLabel* rowLabel_;
    QScrollArea* scrollBox_;
    MapCanvas* canvas_;
    NumberStrip* strip_;
};

}  // namespace korvel
