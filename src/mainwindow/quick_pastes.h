#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Quick pastes: text snippets, one a line of the quick-paste list, that the user drops into the cell
// editor with Ctrl+1 .. Ctrl+9 or from the editor's pop-up menu. "{br}" in a line is a line break and
// "[SELECTED]" stands for the text selected in the cell editor at the moment of pasting.
namespace korvel {

// The list text at first start.
inline const QString kDefaultQuickPastesList =
    QStringLiteral("<b>[SELECTED]</b>\r\n<a href=\"\" rel=\"nofollow ugc\">[SELECTED]</a>");

// Snippets 1..9 have keys, 1..10 menu items; further snippets are never offered.
inline constexpr int kQuickPasteKeys = 9;
inline constexpr int kQuickPasteMenuItems = 10;
inline const QString kNoQuickPastesCaption =
    QStringLiteral("Добавьте хотя бы одну строку в настройках быстрой вставки");

// One snippet item of the cell editor's pop-up menu as it should show.
struct QuickPasteMenuItem {
    QString caption;
    bool visible = false;
    bool enabled = false;
};

// The snippets of a list text in order: each line (split at CR LF, CR or LF) with every "{br}"
// replaced by CR LF; a line that is blank after that is no snippet. Snippets are kept untrimmed.
QStringList quickPasteSnippets(const QString& listText);

// The snippet array and its reload flag. The list text is read through `listText` (the settings
// window's editor) whenever the flag asks for a rebuild.
class QuickPastes {
public:
    explicit QuickPastes(std::function<QString()> listText);

    QStringList t_QuickPastesDataArray;
    // Set by every change of the list text; the next use rebuilds the array first.
    bool t_LoadNewQuickPastesDataArray = true;

    // Rebuilds the array from the list text and clears the reload flag.
    void LoadQuickPastes();
    // The text that snippet ElementIndexToPaste (0-based) pastes over the editor's selection
    // `selected`: every "[SELECTED]" replaced by it. std::nullopt when there is no such snippet.
    std::optional<QString> quickPasteText(int ElementIndexToPaste, const QString& selected);
    // The ten snippet items of the cell editor's pop-up menu (captions as plain text, "&" not escaped).
    QList<QuickPasteMenuItem> PopupMenu3Items();

private:
    void reloadWhenFlagged();

    std::function<QString()> listText_;
};

}  // namespace korvel
