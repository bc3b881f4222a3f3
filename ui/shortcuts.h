// The usual keyboard shortcuts, beside the menu's access keys.
#pragma once

namespace lumora::ui {

class MainWindow;

// Ctrl+N new game, Ctrl+O open, Ctrl+S save and F1 help, on their menu items, which show them.
// The window's own items carry theirs: Ctrl+Z 悔棋 (greyed, and so doing nothing, exactly when
// the button is) and Ctrl+T 提示.
void installShortcuts(MainWindow& window);

}  // namespace lumora::ui
