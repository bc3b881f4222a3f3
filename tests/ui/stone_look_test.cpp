// The stones against every board look: how well each stone stands out from the board round it,
// measured on the window's own pixels along the edge of its outline.
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ui/widgets/board_view.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

double luminance(QRgb p) {
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

// The contrast of the stone centred at `centre` (logical pixels) in `shot` (device pixels, `ratio`
// of them to a logical pixel) against its board. In each of twelve directions the mean luminance
// of the stone's edge (9.5 to 11 logical pixels from its centre) is set against that of the board
// just beyond it (12 to 14.5); the grid lines through the centre are left out. The result is the
// difference that three quarters of the directions reach: a dark vein or a facet that happens to
// pass beside the stone may take a direction or two.
double outlineContrast(const QImage& shot, QPointF centre, qreal ratio) {
    constexpr int Sectors = 12;
    std::array<double, Sectors> stone{}, board{};
    std::array<int, Sectors> stoneCount{}, boardCount{};
    const QPointF middle = centre * ratio;
    const int reach = static_cast<int>(std::ceil(15 * ratio)) + 1;
    for (int y = static_cast<int>(middle.y()) - reach; y <= middle.y() + reach; ++y) {
        for (int x = static_cast<int>(middle.x()) - reach; x <= middle.x() + reach; ++x) {
            if (!shot.valid(x, y)) continue;
            const double dx = (x + 0.5) / ratio - centre.x(), dy = (y + 0.5) / ratio - centre.y();
            if (std::abs(dx) < 2 || std::abs(dy) < 2) continue;
            const double r = std::hypot(dx, dy);
            const int sector =
                static_cast<int>((std::atan2(dy, dx) + M_PI) / (2 * M_PI) * Sectors) % Sectors;
            const double l = luminance(shot.pixel(x, y));
            if (r >= 9.5 && r <= 11) {
                stone[sector] += l;
                ++stoneCount[sector];
            } else if (r >= 12 && r <= 14.5) {
                board[sector] += l;
                ++boardCount[sector];
            }
        }
    }
    std::array<double, Sectors> contrast{};
    for (int s = 0; s < Sectors; ++s) {
        if (stoneCount[s] == 0 || boardCount[s] == 0) return 0;
        contrast[s] = std::abs(stone[s] / stoneCount[s] - board[s] / boardCount[s]);
    }
    std::sort(contrast.begin(), contrast.end());
    return contrast[Sectors / 4];
}

class StoneLookTest : public WindowTest {};

// Black and white stones spread over the board, where the grain, veins and facets differ, on the
// built-in board and on each look of the menu.
TEST_F(StoneLookTest, EveryLooksStonesStandOutFromItsBoard) {
    start(/*scripted=*/true);
    chooser_.replies = {{4, 12}, {12, 4}, {12, 12}, {8, 4}, {2, 8}};
    for (const auto& [column, row] : {std::pair{4, 4}, {8, 8}, {11, 9}, {6, 10}, {14, 14}})
        clickCell(column, row);
    ASSERT_EQ(state().moveCount, 10);
    const qreal ratio = window().devicePixelRatioF();
    window().boardView().setBlinking(false);

    for (const char* look : {"", "N11", "N21", "N31"}) {
        SCOPED_TRACE(*look != 0 ? look : "built-in");
        if (*look != 0) item(look)->trigger();
        for (int k = 1; k <= 10; ++k) sprite(k)->show();
        const QImage shot = window().clientArea()->grab().toImage();
        double weakest[2] = {255, 255};  // white, black
        for (int k = 1; k <= 10; ++k) {
            const double contrast =
                outlineContrast(shot, QRectF(sprite(k)->geometry()).center(), ratio);
            double& ofColour = weakest[sprite(k)->colour() == ui::StoneSprite::Black];
            ofColour = std::min(ofColour, contrast);
        }
        // Measured: white 44 to 67 (12 to 19 before the white stone had its rim), black 149 to
        // 183, at 1x and 2x alike.
        EXPECT_GE(weakest[0], 35.0) << "white";
        EXPECT_GE(weakest[1], 35.0) << "black";
    }
}

}  // namespace
}  // namespace lumora::testing
