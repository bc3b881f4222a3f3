// The program on a fine screen (run with QT_SCALE_FACTOR 2 and 1.5): every place, size and the
// click mapping stay in logical pixels as at 1x, while the board, the stones, the button glyphs and
// the About picture are painted from their twice-as-fine pictures.
#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ui/artwork.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/widgets/flat_button.h"
#include "ui/widgets/picture.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

QImage asset(const char* name) {
    return QImage(QStringLiteral(LUMORA_ASSETS_DIR "/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute difference per colour channel of `shot` and `picture` (of the same size), over the
// pixels where `weight` (of that size too, if given) is opaque.
double differenceFrom(const QImage& shot, const QImage& picture, const QImage& weight = {}) {
    const QImage a = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage b = picture.convertToFormat(QImage::Format_ARGB32);
    if (b.size() != a.size()) return 1e9;
    double total = 0;
    long count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!weight.isNull() && qAlpha(weight.pixel(x, y)) < 255) continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
            ++count;
        }
    return count == 0 ? 1e9 : total / (3.0 * count);
}

// `picture` painted smoothly over `logical` pixels at `ratio`, as a widget paints a picture.
QImage painted(const QImage& picture, QSize logical, qreal ratio) {
    QImage out((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(logical)), picture);
    painter.end();
    return out;
}

// The shot is what painting the fine picture gives, and not what painting the plain one gives.
void expectPaintedLike(const QImage& shot, const QImage& fine, const QImage& plain, QSize logical,
                       qreal ratio, const QImage& weight = {}) {
    const double fromFine = differenceFrom(shot, painted(fine, logical, ratio), weight);
    const double fromPlain = differenceFrom(shot, painted(plain, logical, ratio), weight);
    EXPECT_LT(fromFine, 1.0);
    EXPECT_LT(fromFine, fromPlain / 2);
}

// Opacity of `shot` at (x, y) in its own pixels, 0..1, blended between the four nearest pixels.
double opacityAt(const QImage& shot, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x - 0.5)),
              y0 = static_cast<int>(std::floor(y - 0.5));
    const double fx = x - 0.5 - x0, fy = y - 0.5 - y0;
    const auto at = [&](int px, int py) {
        return shot.valid(px, py) ? qAlpha(shot.pixel(px, py)) / 255.0 : 0.0;
    };
    return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) +
           fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
}

// How far the outline of a round picture (a stone painted on its own, see-through round it)
// lies from its centre, in `rays` directions, in logical pixels: the opacity summed outwards from
// the centre along each ray. A smooth round edge gives the same radius every way; hard steps make
// it vary by up to a step.
std::vector<double> outlineRadii(const QImage& shot, qreal ratio, int rays) {
    const double centre = shot.width() / 2.0;
    constexpr double Step = 0.05;
    std::vector<double> radii;
    for (int k = 0; k < rays; ++k) {
        const double angle = 2 * M_PI * (k + 0.5) / rays;
        double radius = 0;
        for (double r = 0; r < centre; r += Step)
            radius +=
                Step * opacityAt(shot, centre + r * std::cos(angle), centre + r * std::sin(angle));
        radii.push_back(radius / ratio);
    }
    return radii;
}

// How far the radii spread: the largest less the smallest, in logical pixels.
double spread(const std::vector<double>& radii) {
    const auto [smallest, largest] = std::minmax_element(radii.begin(), radii.end());
    return *largest - *smallest;
}

double meanOf(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

class FineScreenTest : public WindowTest {
  protected:
    qreal ratio() { return window().devicePixelRatioF(); }
};

TEST_F(FineScreenTest, LogicalPlacesAndTheClickMappingStayAsAt1x) {
    ASSERT_GT(ratio(), 1.0) << "run with QT_SCALE_FACTOR above 1";
    EXPECT_EQ(window().clientArea()->size(), QSize(605, 425));
    EXPECT_EQ(board()->geometry(), QRect(0, 0, 606, 430));
    EXPECT_EQ(undoButton()->geometry(), QRect(524, 165, 65, 25));
    // At 1.5x the corner's 7.5 device pixels are rounded by the platform.
    EXPECT_LE((window().pos() - QPoint(5, 5)).manhattanLength(), 2);

    start(true);
    chooser_.replies = {{1, 1}, {1, 15}};
    // Column and row 8 reach up to pixel 232 of the board; 233 is 9 already.
    clickBoardAt({232, 232});
    clickBoardAt({233, 233});
    ASSERT_EQ(state().moveCount, 4);
    EXPECT_EQ(state().board[8][8], CellHuman);
    EXPECT_EQ(state().board[9][9], CellHuman);
    EXPECT_EQ(sprite(1)->geometry(), QRect(28 * 8 - 19, 28 * 8 - 19, 22, 22));
    EXPECT_EQ(sprite(3)->geometry(), QRect(28 * 9 - 19, 28 * 9 - 19, 22, 22));
}

TEST_F(FineScreenTest, BoardAndStonesArePaintedFromTheFinePictures) {
    ASSERT_GT(ratio(), 1.0);
    const QImage board = this->board()->grab().toImage();
    EXPECT_EQ(board.size(), (QSizeF(606, 430) * ratio()).toSize());
    expectPaintedLike(board, asset("board@2x.jpg"), asset("board.jpg"), QSize(606, 430), ratio());

    start(true);
    chooser_.replies = {{1, 1}};
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    // Each stone's sprite, painted on its own (its see-through part left empty), is the stone
    // cut out at twice the pixels, inside the outline of the disc.
    const QImage disc = asset("disc@2x.png");
    for (const auto& [moveNumber, fineStone] :
         {std::pair{1, "stone_black@2x.png"}, std::pair{2, "stone_white@2x.png"}}) {
        const QImage fine = ui::cutOutTwiceStone(asset(fineStone), disc);
        const QImage plain = sprite(moveNumber)->picture();
        // Only well inside the disc, where the cut-outs agree on what is stone.
        QImage inside(44, 44, QImage::Format_ARGB32);
        inside.fill(Qt::transparent);
        QPainter(&inside).drawImage(QRect(4, 4, 36, 36), disc);
        expectPaintedLike(sprite(moveNumber)->grab().toImage(), fine, plain, QSize(22, 22), ratio(),
                          painted(inside, QSize(22, 22), ratio()));
    }

    // A board look brings its own fine picture from beside it.
    item("N21")->trigger();
    expectPaintedLike(this->board()->grab().toImage(), asset("Picture2@2x.bmp"),
                      asset("Picture2.bmp"), QSize(606, 430), ratio());
}

// On a fine screen the stones' edges are smooth and round, not the plain picture's steps made
// larger; the same measure finds those steps in the plain picture painted at this ratio.
TEST_F(FineScreenTest, StonesHaveSmoothRoundEdges) {
    ASSERT_GT(ratio(), 1.0);
    start(true);
    chooser_.replies = {{1, 1}};
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    constexpr int Rays = 180;
    for (int moveNumber : {1, 2}) {
        SCOPED_TRACE(moveNumber);
        const std::vector<double> radii =
            outlineRadii(sprite(moveNumber)->grab().toImage(), ratio(), Rays);
        EXPECT_NEAR(meanOf(radii), 11.0, 0.3);
        // Measured: 0.06 at 2x, 0.07 at 1.5x; the plain picture's steps 0.45.
        EXPECT_LT(spread(radii), 0.15);

        QImage plain = sprite(moveNumber)->picture().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if ((plain.pixel(x, y) & RGB_MASK) == RGB_MASK) plain.setPixel(x, y, 0);
        const QImage steps = painted(plain, QSize(22, 22), ratio());
        EXPECT_GT(spread(outlineRadii(steps, ratio(), Rays)), 0.3);
    }
}

TEST_F(FineScreenTest, GlyphsAndTheAboutPictureAreTheFineOnes) {
    ASSERT_GT(ratio(), 1.0);
    // A glyph alone on a button lies in its middle: (65 - 16) / 2, (25 - 16) / 2.
    const QImage plain = asset("glyph_new.bmp");
    ui::FlatButton button(QString(), plain);
    button.setTwiceGlyph(ui::twiceArtworkImage(QStringLiteral("glyph_new.bmp")));
    button.resize(65, 25);
    const QImage fine = ui::FlatButton::keyedGlyph(asset("glyph_new@2x.bmp"));
    const QImage shot = button.grab(QRect(24, 4, 16, 16)).toImage();
    // Only where the glyph is drawn: its see-through part shows whatever lies beneath.
    const QImage weight = painted(fine, QSize(16, 16), ratio());
    expectPaintedLike(shot, fine, ui::FlatButton::keyedGlyph(plain), QSize(16, 16), ratio(),
                      weight);

    ui::AboutDialog about;
    auto* picture = about.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(40, 24, 32, 31));
    EXPECT_EQ(picture->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(picture->pixmap().size(), QSize(64, 62));
}

}  // namespace
}  // namespace lumora::testing
