// The 606 x 430 board pictures: the built-in wooden board and the three board looks.
#pragma once

#include <QImage>

namespace artgen {

enum class Look { Wood, Marble, Crystal };

// Places the program relies on; the stones are centred on the grid lines.
constexpr int kBoardWidth = 606;
constexpr int kBoardHeight = 430;
constexpr int GridLine(int k) {
    return 28 * k - 9;
}  // k = 1..15 -> 19..411
constexpr int kPanelLeft = 432;  // side panel: title, gauge, buttons, cup
constexpr int kGaugeFrameLeft = 443, kGaugeFrameRight = 578;
constexpr int kGaugeFrameTop = 71, kGaugeFrameBottom = 90;

// scale 2 paints the same picture at twice the pixels (1212 x 860) for high-density screens;
// every place above is then at twice its coordinate.
QImage PaintBoard(Look look, int scale = 1);

}  // namespace artgen
