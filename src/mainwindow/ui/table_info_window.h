#pragma once

#include <QWidget>

class QLabel;

namespace korvel {

class MainWindow;

// "Информация о таблице" (Form42): rows, columns and products of the active table. Refreshed when it
// is shown, by its "Обновить информацию" link and by its callers only while it is shown. It opens
// over the grid's cells, covering no control of the main window.
class TableInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TableInfoWindow(MainWindow* window);

    void GETActiveTableInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Where the window opens: inside the active grid's cells, at their bottom right corner.
    QRect besideGrid() const;

    MainWindow* window_;
    QLabel* labels_[3];
};

}  // namespace korvel
