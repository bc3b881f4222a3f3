// Whether a control's focus came from the keyboard: the controls show their focus only then, so
// that a mouse player, who never presses Tab, sees them as they always were.
#pragma once

#include <Qt>

namespace lumora::ui {

// Fed the reasons of a control's focus events. Tab and Backtab bring a keyboard focus; the window
// or a menu going away and coming back leaves it as it was; anything else (a click, the control
// being the first of a window just shown) is no keyboard focus.
class KeyboardFocus {
  public:
    void focusIn(Qt::FocusReason reason) {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            keyboard_ = true;
        else if (!windowAway(reason))
            keyboard_ = false;
    }
    void focusOut(Qt::FocusReason reason) {
        if (!windowAway(reason)) keyboard_ = false;
    }
    // While the control has the focus: whether the keyboard brought it.
    bool fromKeyboard() const { return keyboard_; }

  private:
    static bool windowAway(Qt::FocusReason reason) {
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }

    bool keyboard_ = false;
};

}  // namespace lumora::ui
