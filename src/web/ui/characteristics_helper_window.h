#pragma once

#include "web/characteristics_helper.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace korvel {

class CharacteristicsAutoFillWindow;
class Sheets;
class StringGrid;

// "Props Afterburner" (Form58): the characteristics helper. It lists the product rows of its sheet
// with their empty characteristic counts, opens a row, lists its empty characteristics and writes
// texts of the product's web page into them. The page itself is the web preview's: the helper asks
// for it through signals and the page text source, and the preview hands values back through
// writePageValue().
class CharacteristicsHelperWindow : public QWidget {
    Q_OBJECT
public:
    explicit CharacteristicsHelperWindow(Sheets& model, QWidget* parent = nullptr);

    CharacteristicsHelper& helper() { return helper_; }
    CharacteristicsAutoFillWindow* autoFillWindow() const { return form63_; }

    // The page's text for the page search (empty when no page is shown).
    void setPageTextSource(std::function<QString()> text);

    // Opens product row RowIndex of grid SG (the helper's grid) with key column KeyColumnIndex; the
    // preview calls it for a loaded cell of the key column.
    void LoadRowToF58(StringGrid& SG, int RowIndex, int KeyColumnIndex, bool MakeSelectCurrentItem,
                      bool MustObtainFullData, bool OnlyUpdateLB2ViewInfo);
    // Shows the window directly left of `preview`, at its top and with its height.
    void showBesidePreview(const QWidget& preview);
    // Whether page texts are wanted now: the helper's sheet is the active one (no message), the
    // window is shown and a characteristic is listed. The preview asks before it reads the page.
    bool acceptsPageValues() const;

    // F7: moves to the row with the most empty characteristics.
    void SelectMostPreferedRow(bool unused = true);
    // Finds the characteristic `Str` in the page (the text after its "|" with ClearPreVertLine).
    void WBSearch(const QString& Str, bool ClearPreVertLine);

public slots:
    // A text of the page ("[JSRESULT2]:" element text, "[JSRESULT3]:" selected text) or the typed
    // text goes into the selected characteristic of the open row; nothing while the window is closed.
    void writePageValue(const QString& payload);

signals:
    // To the web preview.
    void findInPageRequested(const QString& text);
    void stopFindingRequested();
    void previewCaptionRequested(const QString& caption);
    void selectedTextRequested();  // run the selected-text script; the answer comes to writePageValue
    void elementTextRequested();   // the element under the mouse (the preview's Action3)
    // To the main window: scroll the active grid (-1 leaves a side as it is), a value was written
    // into cell (column, row), repaint the grid.
    void gridScrollRequested(int topRow, int leftCol);
    void characteristicWritten(int column, int row);
    void gridRepaintRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addTool(const char* name, const QString& hint, const QString& text);
    void buildActions();
    void setKeyColumn();
    void recount();
    void openListedRow();
    void undoPaste();
    void autoFill();
    void autoFillSettings();
    void copyRow();
    void pasteRow();
    void showCharacteristicColumn(int item);
    void searchSelectedCharacteristic();
    void showRowList();
    void showCharacteristics(int selected);
    void repaintRowList();
    void startFind(const QString& text);

    Sheets& model_;
    CharacteristicsHelper helper_;
    std::function<QString()> pageText_;
    CharacteristicsAutoFillWindow* form63_;
    QListWidget* listBox2_;
    QLineEdit* edit1_;
    QListWidget* listBox1_;
    QLabel* label1_;
    QPlainTextEdit* memo1_;
    QSpinBox* spinEdit1_;
    QToolButton* toolButton1_;
    QToolButton* toolButton9_;
};

}  // namespace korvel
