/*
 * Wires quick pastes into every sheet's cell editor. An event filter on each editor and its
 * viewport turns Ctrl+1..Ctrl+9 into a paste of snippets 0..8, and turns a right click into
 * PopupMenu3. The menu's snippet items are refilled from QuickPastes just before it opens.
 * QuickPastes gets the list through a callback that reads the settings window's text, and every
 * edit there only sets its reload flag. Editors are hooked both for the sheets present at
 * construction and for sheets created later through sheetViewCreated.
 */
#include "mainwindow/ui/quick_paste_commands.h"

#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/command_guard.h"
#include "workbook/ui/window_manners.h"
#include "mainwindow/ui/quick_paste_window.h"
#include "mainwindow/ui/scintilla_text.h"
#include "mainwindow/ui/sheet_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace korvel {

namespace {

// The snippet number (1..9) of Ctrl+digit, Shift or not; 0 for any other key. With Shift the key
// reports the shifted character, so the digit row is recognised by its scan code (evdev codes 10..18).
int quickPasteKey(const QKeyEvent* key)
{
    // Ctrl must be down and Alt and Meta up, so Ctrl+Alt+3 gives 0 and the key passes on.
    if (!(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    // Unshifted digits map directly: Key_3 minus Key_0 gives 3.
    if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9)
        return key->key() - Qt::Key_0;
    const quint32 scan = key->nativeScanCode();
    // Scan code 10 gives snippet 1, and 18 gives 9.
    if ((key->modifiers() & Qt::ShiftModifier) && scan >= 10 && scan <= 18)
        return int(scan) - 9;
    return 0;
}

}  // namespace

QuickPasteCommands::QuickPasteCommands(MainWindow* window, QObject* parent)
    : QObject(parent),
      window_(window),
      settings_(new QuickPasteSettingsWindow(window)),
      pastes_([this] { return settings_->listText(); }),
      menu_(new QMenu(window))
{
    connect(settings_, &QuickPasteSettingsWindow::listChanged, this,
            [this] { pastes_.t_LoadNewQuickPastesDataArray = true; });

    menu_->setObjectName(QStringLiteral("PopupMenu3"));
    for (int k = 0; k < kQuickPasteMenuItems; ++k) {
        QAction* item = menu_->addAction(QString());
        item->setObjectName(QStringLiteral("N%1").arg(68 + k));
        // Items start hidden; PopupMenu3Popup shows and captions the ones the list fills.
        item->setVisible(false);
        // k is captured by value, so item 0 pastes snippet 0, item 1 pastes snippet 1, and so on.
        connect(item, &QAction::triggered, this, guarded([this, k] { PasteQuickPastes(k); }));
    }
    menu_->addSeparator();
    menu_->addAction(window->commands().bind(QStringLiteral("N66"), [this] { bringForward(settings_); }));
    connect(menu_, &QMenu::aboutToShow, this, &QuickPasteCommands::PopupMenu3Popup);

    connect(window, &MainWindow::sheetViewCreated, this, [this](int, SheetView* view) { attach(view); });
    for (int index : window->sheetModel().tabs()) {
        if (SheetView* view = window->sheetView(index))
            attach(view);
    }
}

void QuickPasteCommands::attach(SheetView* view)
{
    CellEditorWidget* editor = view->cellEditor();
    editor->installEventFilter(this);
    // The viewport needs the filter too, because the editor is a scroll area whose mouse and
    // context-menu events arrive at its viewport.
    editor->viewport()->installEventFilter(this);
}

bool QuickPasteCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (const int number = quickPasteKey(static_cast<QKeyEvent*>(event))) {
            // Key numbers 1..9 become indexes 0..8. The event is consumed, so the editor does not
            // also type the digit.
            PasteQuickPastes(number - 1);
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A disabled editor gets no menu, and its event goes on to the default handling.
        if (widget && widget->isEnabled()) {
            menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuickPasteCommands::PasteQuickPastes(int ElementIndexToPaste)
{
    SheetView* view = window_->activeSheetView();
    if (!view)
        return;
    CellEditorWidget* editor = view->cellEditor();
    // The editor's current selection is passed in so a snippet can place it at [SELECTED]. An
    // empty result leaves the editor untouched.
    const std::optional<QString> text = pastes_.quickPasteText(ElementIndexToPaste, scintillaSelectedText(*editor));
    if (text)
        replaceScintillaSelection(*editor, *text);
}

void QuickPasteCommands::PopupMenu3Popup()
{
    const QList<QuickPasteMenuItem> items = pastes_.PopupMenu3Items();
    const QList<QAction*> actions = menu_->actions();
    // The loop is bounded by both lists, so items past the end of the snippet list keep whatever
    // state they had before.
    for (int k = 0; k < items.size() && k < actions.size(); ++k) {
        QString caption = items[k].caption;
        // A snippet shows as written: "&" would otherwise mark a mnemonic.
        caption.replace(u'&', QStringLiteral("&&"));
        actions[k]->setText(caption);
        actions[k]->setVisible(items[k].visible);
        actions[k]->setEnabled(items[k].enabled);
    }
}

}  // namespace korvel
