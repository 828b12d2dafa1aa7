#pragma once

#include <QWidget>

class QLabel;

namespace korvel {

class MainWindow;

// "Информация о таблице" (Form42): rows, columns and products of the active table. Refreshed when it
// is shown, by its "Обновить информацию" link and by its callers only while it is shown.
class TableInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TableInfoWindow(MainWindow* window);

    void GETActiveTableInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MainWindow* window_;
    QLabel* labels_[3];
};

}  // namespace korvel
