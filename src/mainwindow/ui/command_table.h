#pragma once

class QMainWindow;

namespace korvel {

class CommandRegistry;

// Declares every command of the main window "Form1": the buttons of both tool bars, the items of the
// main menu and of the pop-up menus, and the key actions, with their captions, hints, keys and
// pictures. The image picker and web preview buttons are shown only with `browserTools`.
void declareMainWindowCommands(CommandRegistry& registry, bool browserTools);

// Builds the tool bars "ToolBar1" and "ToolBar2", the main menu and the pop-up menus "PopupMenu1",
// "PopupMenu2", "PopupMenu4" and "PopupMenu5" from lists of declared command names.
void buildMainWindowLayout(QMainWindow& window, CommandRegistry& registry);

}  // namespace korvel
