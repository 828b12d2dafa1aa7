#pragma once

#include "web/characteristics_autofill.h"

#include <QWidget>

#include <functional>

class QListWidget;
class QsciScintilla;

namespace korvel {

class CharacteristicsHelper;
class Sheets;

// "Настройка функции автозаполнения характеристик" (Form63): the page's characteristics beside the
// table characteristics of the helper's row, the synonym rules and the ignored words; fills the row
// from the page and lets the user link names by hand.
class CharacteristicsAutoFillWindow : public QWidget {
    Q_OBJECT
public:
    CharacteristicsAutoFillWindow(Sheets& model, CharacteristicsHelper& helper, QWidget* parent = nullptr);

    // Where the page comes from: its HTML and its address (the preview's main frame). Without them
    // the page is empty.
    void setPageSource(std::function<QString()> html, std::function<QString()> address);
    // Whether the page may be read for row `row` of sheet `sheet` (the page on screen was loaded for
    // it and is not loading; otherwise it tells the user); asked before and after the page is read.
    void setPageCheck(std::function<bool(int sheet, int row)> check);

    // Reads the page characteristics, lists the row's characteristics (all, or only the empty ones)
    // and matches them.
    void MakeF63AUTO(bool LoadAllChars);
    // ToolButton2: writes the matched values into the helper's row.
    void fill();
    // ToolButton3 "Связать выделенные": links the focused page and table names and teaches the
    // synonym rules.
    void linkSelected();
    // Whether the last reading found page characteristics (ListBox1 not empty).
    bool hasPageCharacteristics() const;

signals:
    // The fill wrote the row: the report for the helper's memo.
    void filled(const QString& report);

private:
    void showLists();
    QListWidget* makeList(const char* name);

    Sheets& model_;
    CharacteristicsHelper& helper_;
    CharacteristicsAutoFill autoFill_;
    std::function<QString()> pageHtml_;
    std::function<QString()> pageAddress_;
    std::function<bool(int, int)> pageCheck_;
    QListWidget* listBox1_;
    QListWidget* listBox2_;
    QsciScintilla* synEdit1_;
    QsciScintilla* synEdit2_;
};

}  // namespace korvel
