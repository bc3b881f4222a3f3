// Where the program's other windows open the first time: near the main window and within the
// screen it is on, never partly off it.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace lumora::ui {

// The client rectangle (frame excluded, as QWidget::setGeometry takes it) for a window of `size`
// opened for `owner`: the size shrunk to what the available area of owner's screen holds, and the
// window with its frame (estimated from owner's own) within that area.
//
// centredOver: centred over owner's frame, as help opens over the game it explains.
QRect centredOver(const QWidget& owner, QSize size);
// besideOf: right of owner's frame where there is room, else moved left as far as it must be;
// its top level with owner's. For a window worth seeing beside the game, as the review is.
QRect besideOf(const QWidget& owner, QSize size);

}  // namespace lumora::ui
