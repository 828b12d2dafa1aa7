#pragma once

#include <QTableView>

namespace korvel {

// The frozen rows of a sheet's grid view: a second view over the main one, showing the first rows of
// the same model under the column numbers, with the same selection model, delegate and headers, the
// main view's column widths and horizontal scrolling, and its cells on the header background as fixed
// rows are drawn. It never scrolls vertically, takes no focus and hands the mouse on its cells to the
// main view, so that clicks, the wheel and the menu take the main view's own path.
class FrozenRowsView final : public QTableView {
    Q_OBJECT
public:
    explicit FrozenRowsView(QTableView* main);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QTableView* main_;
};

}  // namespace korvel
