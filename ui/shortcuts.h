// The usual keyboard shortcuts, beside the menu's access keys.
#pragma once

namespace lumora::ui {

class MainWindow;

// Ctrl+N new game, Ctrl+O open, Ctrl+S save, F1 help (on their menu items, which show them), and
// Ctrl+Z, which clicks 悔棋 and so does nothing while it is greyed.
void installShortcuts(MainWindow& window);

}  // namespace lumora::ui
