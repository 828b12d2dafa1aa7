#pragma once

#include "workbook/list_rows.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace korvel {

class Sheets;
class StringGrid;

// "Ручное сопоставление товаров" (Form49): for a title of the main table chosen on the right, the
// titles of the added table sharing words with it, best first, with the shared words on lime; the
// chosen pair's mapped cells go into every main row with that title.
class ManualMatchingWindow : public QWidget {
    Q_OBJECT
public:
    ManualMatchingWindow(Sheets& model, const StringGrid& added, QWidget* parent = nullptr);

    void setMapping(const QString& lines);
    // Left "Получить данные": the titles of the added table.
    void fillAddedTitles();
    // Right "Получить данные": the titles of the main table, the active sheet.
    void fillMainTitles();
    // A click on main title `index`: the added titles ranked against it.
    void rankFor(int index);
    // "Добавить данные" into the sheet the main titles were taken from, whichever sheet is active: the
    // rows that received the data; std::nullopt when it did not run.
    std::optional<QList<int>> addData();
    // t_F49LB2ColorIndexes: 1 for each main title marked done.
    const std::vector<int>& doneMarks() const { return t_F49LB2ColorIndexes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHeader(bool main);
    void setResult(const QString& text, const QColor& colour);

    Sheets& model_;
    const StringGrid& added_;
    ListRows main_;  // the sheet the main titles were taken from
    QSpinBox* addedColumn_;   // SpinEdit1
    QSpinBox* mainColumn_;    // SpinEdit2
    QSpinBox* addedHeader_;   // SpinEdit3
    QSpinBox* mainHeader_;    // SpinEdit4
    QLabel* itemText_;        // Label6
    QListWidget* addedList_;  // ListBox1
    QListWidget* mainList_;   // ListBox2
    QPlainTextEdit* mapping_;
    QPushButton* addButton_;
    QLabel* result_;          // Label4
    QStringList t_F49_List1Data;
    std::vector<int> t_F49LB2ColorIndexes;
};

}  // namespace korvel
