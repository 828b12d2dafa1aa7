#pragma once

#include "web/script_answer_place.h"
#include "web/shown_page.h"
#include "web/ui/browser_view.h"
#include "workbook/list_rows.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QsciScintilla;

// The web-page preview "Form30": shows the main grid's selected cell in the embedded browser, as an
// address built by one of five address templates, as a local file under a folder prefix, or as HTML;
// runs the user's scripts against the page and writes their results, and picture addresses taken from
// the page, into the active sheet; shows the selected cells' pictures as a thumbnail page. It is the
// page of the characteristics helper (element texts, selected text, page search, F7) and of the
// option tool (the admin panel's attribute list). A value is taken from the page only for the row
// whose cell the page was loaded for, once it has loaded. The browser is created at the first show.
namespace korvel {

class CharacteristicsHelperWindow;
class ImageColumnWindow;
class OptionToolSettingsWindow;
class OptionToolWindow;
class Sheets;
class StringGrid;
class ThumbnailSettingsWindow;

class WebPreviewWindow final : public QWidget {
    Q_OBJECT
public:
    WebPreviewWindow(Sheets& model, BrowserFactory factory, QWidget* parent);

    // The browser; null before the first show.
    BrowserView* browser() const { return browser_; }
    // The option tool's settings (Form4): the addresses of the shop's admin panel.
    OptionToolSettingsWindow* optionToolSettings() const { return form4_; }

    // Makes the preview the page of the characteristics helper and of the option tool: their requests
    // come here and the page's values go to them. Done once by the main window.
    void linkProductTools(CharacteristicsHelperWindow* form58, OptionToolWindow* form29);

    // Shows cell (ACol, ARow) of SG unless LoadAnyWay is false and the reacting column (SpinEdit5,
    // when not 0) is another column. While the characteristics helper is on, a cell of its key
    // column opens that row in the helper (the other flags are the helper's) and the cell's article
    // number is searched in the page shown.
    void PerformF30ItemLoad(StringGrid& SG, int ARow, int ACol, bool LoadAnyWay, bool MakeSelectF58LB2Item,
                            bool MustObtainFullData, bool OnlyUpdateLB2ViewInfo);
    // Shows a cell text by the display mode; one link of it.
    void F30C1Load(const QString& text);
    void NavigateF30CH1(const QString& text);

    // F2: the script of mode 1 or 2 at the mouse position, in the page's own world; what it reports
    // with alert() goes to the sheet and row current when it ran, and only while they still are and
    // the sheet's rows are unmoved (otherwise the user is told). F6: the picture address under the
    // mouse, into the row current when it was asked for, on the same terms. Both run only on a loaded
    // page of the current row.
    void Action2Execute();
    void Action6Execute();
    // The text of the page element under the mouse into the helper's selected characteristic (the
    // element is marked red); F7: the helper's next row to fill. Both only while the helper is on.
    void Action3Execute();
    void Action4Execute();
    // Shows the window (restored when minimised) with `address` loaded: an attribute's admin page.
    void showAddress(const QString& address);
    // The thumbnail page of the active sheet's selection.
    void F30LoadSelectedImageCells();
    // Find in page: mode 0 or 1 forward, -1 backward; stop.
    void MakeF30ChromiumFind(int FindingMode);
    void StopF30ChrMainFinding();

    // The page's HTML / text, or "" when none came within 10 seconds. Events keep running meanwhile.
    QString GETChromium1HTMLSourceV();
    QString GETChromium1WebPageSourceV();

    // A message of the program's scripts (or of its thumbnail page), routed by its prefix.
    void takePageMessage(const QString& text);

    QString cachedNavigateText() const { return t_CACHEDF30NavigateText; }
    // Whether the page on screen is still loading.
    bool pageLoading() const { return page_.loading(); }
    // The display mode: 1..5 the address templates, 0 mode "L", -1 mode "HTML".
    int displayMode() const;

signals:
    // The window opened with its browser ready / closed.
    void browserWindowOpened();
    void browserWindowClosed();
    // A thumbnail click selected (col, row) of the active grid: the grid should scroll it to its top left.
    void gridCellShown(int col, int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void createBrowser();
    void Button4Click();
    void saveScrollPosition();
    void showFindBar();
    void escape();
    QWidget* buildAttributePanel();
    bool helperIsOn() const;
    bool takeContextMenu(Qt::KeyboardModifiers modifiers);
    void startNewFind(const QString& text);
    void requestSelectedText();
    void readAttributeList(bool append);
    void copyPageText();
    QLineEdit* modeTemplate() const;

    // Runs a program script whose answers write where the command began: each answer is taken only
    // while `stays` holds (it says why not), the page is the one the script ran on and
    // `pageStillServes` holds (it says why not). The answers come through the event loop, when the
    // user may have moved on or changed the cell the page was asked from.
    void runAnswerScript(const QString& code, std::function<bool()> stays, std::function<bool()> pageStillServes);
    // A script whose answer goes into the characteristics helper's open row: only on a loaded page of
    // that row, and while the helper is shown and still has that row of an unmoved sheet.
    void runHelperScript(const QString& code);
    // Whether the page on screen may give a value for row `row` of sheet `sheet`; otherwise the user
    // is told why not.
    bool pageServes(int sheet, int row);
    // The same for the active sheet's current row; true when the current cell lies left of
    // `firstColumn` or above `firstRow`, where the command writes nothing or says so itself.
    bool pageServesCurrentCell(int firstColumn, int firstRow);
    void stopLoading();

    void F30_GETJSDATA(const QString& payload);
    void F30_GETJS2DATA(const QString& payload);
    void F30_GETJS6DATA(const QString& payload);
    void F30_GETJSRESULTMULTI(const QString& text);

    Sheets& model_;
    BrowserFactory factory_;
    BrowserView* browser_ = nullptr;
    QWidget* browserHost_ = nullptr;

    QList<QRadioButton*> modes_;  // RadioButton1..7 in tag order
    QLineEdit* prefix_ = nullptr;     // Edit1
    QLineEdit* separator_ = nullptr;  // Edit2
    QList<QLineEdit*> templates_;     // Edit3..Edit7
    QLineEdit* findText_ = nullptr;   // Edit8
    QSpinBox* width_ = nullptr;       // SpinEdit1
    QSpinBox* height_ = nullptr;      // SpinEdit2
    QSpinBox* resultColumn1_ = nullptr;
    QSpinBox* resultColumn2_ = nullptr;
    QSpinBox* reactingColumn_ = nullptr;
    QsciScintilla* script1_ = nullptr;
    QsciScintilla* script2_ = nullptr;
    QListWidget* links_ = nullptr;    // ListBox1
    QWidget* editorPanel_ = nullptr;  // Panel2
    QWidget* findBar_ = nullptr;      // Panel26
    QToolButton* editorButton_ = nullptr;  // ToolButton7
    QToolButton* stateButton_ = nullptr;   // ToolButton4
    QToolButton* gotoScrollButton_ = nullptr;  // ToolButton2
    QPushButton* thumbnailsButton_ = nullptr;  // Button1 "IV"
    QToolButton* attributeButton_ = nullptr;   // ToolButton6
    QWidget* attributePanel_ = nullptr;        // Panel15
    ImageColumnWindow* form61_;
    ThumbnailSettingsWindow* form59_;
    OptionToolSettingsWindow* form4_;
    QPointer<CharacteristicsHelperWindow> form58_;
    QPointer<OptionToolWindow> form29_;

    bool t_WBIsCreated = false;
    bool t_WindowPosIsAssigned = false;
    QString t_CACHEDF30NavigateText;
    int t_F81_CACHEdXPos = 0;
    int t_F81_CACHEdYPos = 0;
    // A find in the page runs: the helper's close stops it.
    bool t_F30Chromium1FindingIsActive = false;
    // The thumbnail page shown last: its alert token, the sheet it was built from and that sheet's
    // rows then (a click names a grid row).
    QString thumbnailToken_;
    ListRows thumbnailRows_;
    // Where the user's script ran last: its answers go there only.
    ScriptAnswerPlace userRun_;
    // The page on screen and the row it was loaded for; the row of the cell shown last, whose pages
    // are asked for that row (before the browser is asked: it may report the load at once).
    ShownPage page_;
    std::optional<PageRow> cellRow_;
};

}  // namespace korvel
