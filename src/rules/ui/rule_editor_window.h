#pragma once

#include "rules/json_tree.h"
#include "rules/rule_vocabulary.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace korvel {

class RuleTextPane;
class SearchReplaceWindow;

// The rule-list editor "Form16": the rules pane "Memo1", the test source "SynEdit1" and the result
// "SynEdit2", the step log view "Panel10", the JSON structure tree "TreeView1Panel" and the rule
// vocabulary as buttons and menus. It edits the rules of one set of the search-replace window and
// writes them back there; it never touches a sheet.
class RuleEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit RuleEditorWindow(SearchReplaceWindow* searchReplace, QWidget* parent = nullptr);

    // Opens the editor on a set's rules, or brings it to the front with them when it is shown. When
    // the window is shown and holds unsaved edits, asks "Применить внесенные изменения?" first and
    // writes them to the set they came from on Yes; the rules are read from the set after that
    // answer, so that they hold what was just written.
    void openForSet(int set);

    int t_F16_ReplaceCodeSource = 0;
    bool t_Memo1HasChanges = false;

    // Commands, as the buttons and keys run them.
    void testAllRules();         // ToolButton11, Ctrl+R
    void testCaretLine();        // Ctrl+E
    void runStepLog();           // ToolButton51
    void showStep(int row);      // a click on row `row` of ListBox2
    void ExitExtendedReplaceLoggingMode();
    void SaveRData();
    void done();                 // save and close
    void ShowTreeView1Panel();
    void HideTreeView1Panel();
    void runCommand(const RuleCommand& command);
    // The long hints on or off as ToolButton28 stands.
    void ReBuildToolButtonCaptions();

    bool stepLogShown() const;
    bool treeShown() const;
    const QList<JsonTreeNode>& t_TreeView1DATAArray() const { return treeNodes_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftColumn();
    QToolBar* buildTopBar();
    QWidget* buildBottomArea();
    QWidget* buildTreePanel();
    QWidget* buildStepLogView();
    void buildActions();
    QMenu* buildMenu(const QString& listName);
    QAction* commandAction(const RuleCommand& command, QObject* parent);
    QMenu* sampleMenu(const QString& name, RuleTextPane* pane);
    void popupUnder(QMenu* menu, QWidget* button);

    // The test source takes half the bottom area beside the narrow tool bar; the result the rest.
    void splitBottomArea();
    void rulesEdited();
    void sourceEdited();
    void runTest(const QString& rules);
    void buildTree();
    void treeNodeClicked();
    QAction* windowActionFor(const QKeyEvent* key) const;
    bool handleRulesKey(QKeyEvent* key);
    bool handleFindKey(QObject* watched, QKeyEvent* key);
    void findInPane(RuleTextPane* pane, QLineEdit* box, bool next);
    void insertAtCaret(const QString& text);

    SearchReplaceWindow* searchReplace_;
    RuleTextPane* memo_;
    RuleTextPane* source_;
    RuleTextPane* result_;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QStackedWidget* rulesStack_ = nullptr;
    QStackedWidget* resultStack_ = nullptr;
    QWidget* panel3_ = nullptr;
    QWidget* panel4_ = nullptr;
    QWidget* panel6_ = nullptr;
    QWidget* panel7_ = nullptr;
    QWidget* panel10_ = nullptr;
    QWidget* treePanel_ = nullptr;
    QListWidget* listBox2_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QToolButton* autoTest_ = nullptr;     // ToolButton12
    QToolButton* longHints_ = nullptr;    // ToolButton28
    QToolButton* treeToggle_ = nullptr;   // ToolButton36
    QToolButton* stepButton_ = nullptr;   // ToolButton51
    QList<QAction*> windowActions_;
    QList<JsonTreeNode> treeNodes_;
};

}  // namespace korvel
