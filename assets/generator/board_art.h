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

QImage PaintBoard(Look look);

}  // namespace artgen
