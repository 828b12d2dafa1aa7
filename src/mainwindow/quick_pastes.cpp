/*
 * Builds the quick-paste snippets from the list text and hands them to the key handler and the
 * editor's pop-up menu. QuickPastes holds the array with its reload flag; quickPasteText and
 * PopupMenu3Items call reloadWhenFlagged first, so a changed list text is read only at the next
 * use.
 */
#include "mainwindow/quick_pastes.h"

#include "workbook/text_helpers.h"

namespace korvel {

namespace {

const QString kBreakToken = QStringLiteral("{br}");
const QString kSelectedToken = QStringLiteral("[SELECTED]");
constexpr int kCaptionLength = 100;

}  // namespace

QStringList quickPasteSnippets(const QString& listText)
{
    QStringList snippets;
    for (const QString& line : splitLines(listText)) {
        QString snippet = line;
        snippet.replace(kBreakToken, QStringLiteral("\r\n"));
        // A line holding only "{br}" becomes CR LF, which trims to nothing, so it is dropped; kept
        // snippets keep their spaces.
        if (!ClearStringTails(snippet).isEmpty())
            snippets << snippet;
    }
    return snippets;
}

QuickPastes::QuickPastes(std::function<QString()> listText) : listText_(std::move(listText)) {}

void QuickPastes::LoadQuickPastes()
{
    t_LoadNewQuickPastesDataArray = false;
    // Without a reader the array is empty.
    t_QuickPastesDataArray = quickPasteSnippets(listText_ ? listText_() : QString());
}

void QuickPastes::reloadWhenFlagged()
{
    if (t_LoadNewQuickPastesDataArray)
        LoadQuickPastes();
}

std::optional<QString> QuickPastes::quickPasteText(int ElementIndexToPaste, const QString& selected)
{
    reloadWhenFlagged();
    if (ElementIndexToPaste < 0 || ElementIndexToPaste >= t_QuickPastesDataArray.size())
        return std::nullopt;
    QString text = t_QuickPastesDataArray[ElementIndexToPaste];
    text.replace(kSelectedToken, selected);
    return text;
}

QList<QuickPasteMenuItem> QuickPastes::PopupMenu3Items()
{
    reloadWhenFlagged();
    QList<QuickPasteMenuItem> items(kQuickPasteMenuItems);
    for (int k = 0; k < kQuickPasteMenuItems && k < t_QuickPastesDataArray.size(); ++k) {
        const QString prefix =
            k < kQuickPasteKeys ? QStringLiteral("(Ctrl+%1) ").arg(k + 1) : QString();
        // Item k = 0 gets "(Ctrl+1) "; the tenth item has no key prefix. Captions are cut to 100
        // characters, and hidden default items fill the places without a snippet.
        items[k] = {prefix + t_QuickPastesDataArray[k].left(kCaptionLength), true, true};
    }
    if (t_QuickPastesDataArray.isEmpty())
        items[0] = {kNoQuickPastesCaption, true, false};
    return items;
}

}  // namespace korvel
