// The 606 x 430 board pictures: the built-in wooden board and the three board looks.
#pragma once

#include <QImage>

namespace artgen {

enum class Look { Wood, Marble, Crystal };

// The fonts of the board pictures' title, and the Debian packages that bring them: the pictures'
// pixels depend on them, so nothing is painted without them.
struct TitleFont {
    const char* family;
    const char* package;
};
inline constexpr TitleFont LatinTitleFont{"Z003", "fonts-urw-base35"};
inline constexpr TitleFont ChineseTitleFont{"AR PL UKai CN", "fonts-arphic-ukai"};

// Places the program relies on; the stones are centred on the grid lines.
constexpr int BoardWidth = 606;
constexpr int BoardHeight = 430;
constexpr int gridLine(int k) {
    return 28 * k - 9;
}  // k = 1..15 -> 19..411
constexpr int PanelLeft = 432;  // side panel: title, gauge, buttons, cup
constexpr int GaugeFrameLeft = 443, GaugeFrameRight = 578;
constexpr int GaugeFrameTop = 71, GaugeFrameBottom = 90;

// scale 2 paints the same picture at twice the pixels (1212 x 860) for high-density screens;
// every place above is then at twice its coordinate.
QImage paintBoard(Look look, int scale = 1);

}  // namespace artgen
