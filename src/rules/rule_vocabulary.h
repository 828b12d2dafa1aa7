#pragma once

#include "rules/rule_placement.h"

#include <QList>
#include <QString>

// The rule language offered as commands of the rule-list editor: its left column of caption
// buttons, its top bar, the rules pane's context menu and the pop-up menus. Each entry says what
// its control (named by `name`) shows and does; the window builds its controls from these lists.
namespace korvel {

enum class RuleCommandAction {
    Place,          // placement kind `placement` with `text` (Wrap/Block also `closing`)
    OneRule,        // wrap the selection in an [ONERULE] group
    MirrorAll,
    MirrorSelected,
    Clear,          // asks "Подтверждаете очистку?", then empties the rules
    RuleFile,       // a picked file as a "[LOADFROMFILE]:" line
    Help,           // says that the program has no help pages
    Cancel,
    Done,
    Cut,
    Copy,
    Paste,
    SelectAll,
    LongHints,      // the long-hints check button
    OpenMenu,       // opens the pop-up menu `menu`
    Submenu,        // a submenu made of the list `menu`
    Note,           // a disabled information item
    Separator,
    Nothing,        // offered, no action
};

struct RuleCommand {
    QString name;
    QString caption;
    RuleCommandAction action = RuleCommandAction::Nothing;
    Placement placement = Placement::AtCaret;
    QString text;
    QString closing;
    QString refusal;
    // With a selection the command wraps it in `wrapOpen` and `wrapClose` instead.
    bool wrapWhenSelected = false;
    QString wrapOpen;
    QString wrapClose;
    QString menu;   // the menu an OpenMenu or Submenu entry stands for
    QString hint;   // the fixed hint (long hints are separate)
};

// The command lists by the name of their tool bar or menu: "ToolBar1" (left column), "ToolBar3" (top
// bar), "PopupMenu1" (rules pane), "N25", "N42", "PopupMenu4", "PopupMenu6", "PopupMenu7",
// "PopupMenu8", "PopupMenu9". An unknown name gives an empty list.
const QList<RuleCommand>& ruleCommandList(const QString& listName);
// The first command named `name` in any list; nullptr when none.
const RuleCommand* findRuleCommand(const QString& name);

// What a Place, OneRule, MirrorAll or MirrorSelected command does to the rules pane (the other
// actions leave it as it is). A refusal leaves the pane unchanged.
PlacementResult applyRuleCommand(const RuleCommand& command, const RulesPane& pane);

// The 23 operator buttons of the left column that carry long hints, and the long hint of each ("" for
// any other name). Lines are joined with CR LF.
const QStringList& longHintButtons();
QString longHint(const QString& buttonName);

}  // namespace korvel
