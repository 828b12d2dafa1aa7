#pragma once

#include "workbook/list_rows.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace korvel {

class Sheets;
class StringGrid;

// "Auto" (Form64): the headers of the main table (top) and of the added table (bottom); the chosen
// columns start the transfer of the added table's column names into the main table.
class HeaderTransferWindow : public QWidget {
    Q_OBJECT
public:
    HeaderTransferWindow(Sheets& model, const StringGrid& added, QWidget* parent = nullptr);

    // Fills both header grids from the active sheet and the added table, places the window at the
    // left screen edge and shows it.
    void fill();
    // Button1: the transfer from the current columns of both grids into the sheet the top grid was
    // filled from, whichever sheet is active; false when it did not run.
    bool transfer();

signals:
    // The mapping lines of a transfer that ran, for the merge and manual matching windows.
    void transferred(const QString& lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Sheets& model_;
    const StringGrid& added_;
    ListRows main_;  // the sheet the top grid shows
    QTableWidget* mainHeaders_;   // StringGrid1
    QTableWidget* addedHeaders_;  // StringGrid2
    QPushButton* transferButton_;
    bool t_CannCB1 = true;
};

}  // namespace korvel
