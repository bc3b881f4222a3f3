// Placing a top-level window by the corner of its frame, title bar included.
#pragma once

#include <QPoint>

class QWidget;

namespace lumora::ui {

// Moves `window` so that its frame's top-left corner lies at `corner` of the screen. Once the
// window is shown and framed, QWidget::move() does just that. Before it is first shown the frame
// is not known, and Qt would ask the window system to put the window's own corner there (the
// title bar then lies above it, off the screen): when `window` is about to be shown the window
// system is asked instead to put the frame's corner there, whatever frame it gives the window.
void placeFrameAt(QWidget& window, QPoint corner);

}  // namespace lumora::ui
