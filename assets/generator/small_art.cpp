#include "small_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "noise.h"

namespace artgen {

const std::array<std::pair<int, int>, StoneSize> DiscRows = {{
    {7, 14}, {6, 16}, {4, 17}, {3, 18}, {2, 19}, {1, 20}, {1, 20}, {0, 21},
    {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {1, 20},
    {1, 20}, {2, 19}, {3, 18}, {4, 17}, {6, 16}, {7, 14},
}};

namespace {

bool inDisc(int x, int y) {
    if (y < 0 || y >= StoneSize) return false;
    return x >= DiscRows[y].first && x <= DiscRows[y].second;
}

int channel(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// The circle the table traces, in 1x pixels: its rows' ends lie about 11.07 from the centre.
constexpr double DiscCentre = 11.0;
constexpr double DiscRadius = 11.0;

}  // namespace

QImage paintDisc(int scale) {
    const int size = StoneSize * scale;
    QImage img(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int alpha = inDisc(x / scale, y / scale) ? 255 : 0;
            if (scale > 1) {
                // Finer than the table: the round outline itself, each pixel as opaque as the
                // share of it that lies inside, so the stones' edges come out smooth.
                constexpr int Samples = 8;
                int inside = 0;
                for (int j = 0; j < Samples; ++j) {
                    for (int i = 0; i < Samples; ++i) {
                        const double dx = (x + (i + 0.5) / Samples) / scale - DiscCentre;
                        const double dy = (y + (j + 0.5) / Samples) / scale - DiscCentre;
                        inside += dx * dx + dy * dy <= DiscRadius * DiscRadius;
                    }
                }
                alpha = channel(255.0 * inside / (Samples * Samples));
            }
            img.setPixel(x, y, qRgba(0, 0, 0, alpha));
        }
    }
    return img;
}

QImage paintStone(int colourIndex, int scale) {
    const bool white = colourIndex == 0;
    // Lit from the upper left and a little from the front.
    const double lx = -0.48, ly = -0.58, lz = 0.66;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    // Half-way vector between the light and the eye (0, 0, 1), for the highlight.
    double hx = lx / ln, hy = ly / ln, hz = lz / ln + 1.0;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hn;
    hy /= hn;
    hz /= hn;
    const double radius = 11.0;
    const double centre = 11.0;

    const int size = StoneSize * scale;
    QImage img(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The stone's own mask: the disc grown by one pixel, so the cut-out always trims.
            const int cx = x / scale, cy = y / scale;
            const bool opaque = inDisc(cx, cy) || inDisc(cx - 1, cy) || inDisc(cx + 1, cy) ||
                                inDisc(cx, cy - 1) || inDisc(cx, cy + 1);
            if (!opaque) {
                img.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            double r = 0, g = 0, b = 0;
            constexpr int SubSamples = 4;
            for (int j = 0; j < SubSamples; ++j) {
                for (int i = 0; i < SubSamples; ++i) {
                    const double nx = ((x + (i + 0.5) / SubSamples) / scale - centre) / radius;
                    const double ny = ((y + (j + 0.5) / SubSamples) / scale - centre) / radius;
                    const double d2 = nx * nx + ny * ny;
                    double sr, sg, sb;
                    if (d2 > 1.0) {
                        // Beyond the ball's outline: a thin dark rim keeps the edge crisp.
                        sr = sg = sb = white ? 128.0 : 14.0;
                    } else {
                        const double nz = std::sqrt(1.0 - d2);
                        const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ln);
                        const double specular = std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz),
                                                         white ? 24.0 : 30.0);
                        // Light bounced back from the board onto the lower right.
                        const double bounce = std::max(0.0, 0.55 * nx + 0.6 * ny) * (1.0 - nz);
                        if (white) {
                            // A soft grey rim towards the outline, so that the pale stone stands
                            // out from the pale boards (the marble above all) all the way round.
                            const double rim = 1.0 - 0.36 * smooth(0.74, 1.0, std::sqrt(d2));
                            const double shade = (0.66 + 0.34 * diffuse) * rim;
                            sr = 230 * shade + 40 * specular + 16 * bounce;
                            sg = 230 * shade + 40 * specular + 14 * bounce;
                            sb = 234 * shade + 40 * specular + 8 * bounce;
                        } else {
                            const double shade = 0.3 + 0.7 * diffuse;
                            sr = 40 * shade + 190 * specular + 38 * bounce;
                            sg = 40 * shade + 190 * specular + 34 * bounce;
                            sb = 46 * shade + 196 * specular + 26 * bounce;
                        }
                    }
                    r += sr;
                    g += sg;
                    b += sb;
                }
            }
            const double n = SubSamples * SubSamples;
            // Never pure white: that is the sprites' see-through colour.
            const double cap = 240.0;
            img.setPixel(x, y,
                         qRgba(channel(std::min(cap, r / n)), channel(std::min(cap, g / n)),
                               channel(std::min(cap, b / n)), 255));
        }
    }
    return img;
}

namespace {

// Glyph pictures as rows of letters; '.' is the see-through key colour.
const char* const SaveRows[16] = {
    "......kGGk......",  //
    "......kGGk......",  //
    "....kkkGGkkk....",  //
    ".....kGGGGk.....",  //
    "......kGGk......",  //
    ".......kk.......",  //
    "....kkkkkkkk....",  //
    "....kWWWWWWk....",  //
    ".D..kWggggWk..D.",  //
    ".DL.kWWWWWWk.LD.",  //
    ".DL.kWggggWk.LD.",  //
    ".DLLkWWWWWWkLLD.",  //
    ".DTTTTTTTTTTTTD.",  //
    ".DttttttttttttD.",  //
    ".DDDDDDDDDDDDDD.",  //
    "................",  //
};

const char* const OpenRows[16] = {
    ".......kk.......",  //
    "......kGGk......",  //
    ".....kGGGGk.....",  //
    "....kkkGGkkk....",  //
    "......kGGk......",  //
    "......kGGk......",  //
    "....kkkkkkkk....",  //
    "....kWWWWWWk....",  //
    ".D..kWggggWk..D.",  //
    ".DL.kWWWWWWk.LD.",  //
    ".DL.kWggggWk.LD.",  //
    ".DLLkWWWWWWkLLD.",  //
    ".DTTTTTTTTTTTTD.",  //
    ".DttttttttttttD.",  //
    ".DDDDDDDDDDDDDD.",  //
    "................",  //
};

// The same two glyphs drawn again on the 32 x 32 grid: every line keeps its weight, and the
// arrow heads and the tray's inner corners get the finer steps the extra pixels allow.
const char* const SaveRows2x[32] = {
    "............kkGGGGkk............",  //
    "............kkGGGGkk............",  //
    "............kkGGGGkk............",  //
    "............kkGGGGkk............",  //
    "........kkkkkkGGGGkkkkkk........",  //
    ".........kkkkkGGGGkkkkk.........",  //
    "..........kkGGGGGGGGkk..........",  //
    "...........kkGGGGGGkk...........",  //
    "............kkGGGGkk............",  //
    ".............kkGGkk.............",  //
    "..............kkkk..............",  //
    "...............kk...............",  //
    "........kkkkkkkkkkkkkkkk........",  //
    "........kkkkkkkkkkkkkkkk........",  //
    "........kkWWWWWWWWWWWWkk........",  //
    "........kkWWWWWWWWWWWWkk........",  //
    "..DD....kkWWggggggggWWkk....DD..",  //
    "..DD....kkWWggggggggWWkk....DD..",  //
    "..DDLL..kkWWWWWWWWWWWWkk..LLDD..",  //
    "..DDLL..kkWWWWWWWWWWWWkk..LLDD..",  //
    "..DDLLL.kkWWggggggggWWkk.LLLDD..",  //
    "..DDLLL.kkWWggggggggWWkk.LLLDD..",  //
    "..DDLLLLkkWWWWWWWWWWWWkkLLLLDD..",  //
    "..DDLLLLkkWWWWWWWWWWWWkkLLLLDD..",  //
    "..DDTTTTTTTTTTTTTTTTTTTTTTTTDD..",  //
    "..DDTTTTTTTTTTTTTTTTTTTTTTTTDD..",  //
    "..DDttttttttttttttttttttttttDD..",  //
    "..DDttttttttttttttttttttttttDD..",  //
    "..DDDDDDDDDDDDDDDDDDDDDDDDDDDD..",  //
    "..DDDDDDDDDDDDDDDDDDDDDDDDDDDD..",  //
    "................................",  //
    "................................",  //
};

const char* const OpenRows2x[32] = {
    "...............kk...............",  //
    "..............kkkk..............",  //
    ".............kkGGkk.............",  //
    "............kkGGGGkk............",  //
    "...........kkGGGGGGkk...........",  //
    "..........kkGGGGGGGGkk..........",  //
    ".........kkkkkGGGGkkkkk.........",  //
    "........kkkkkkGGGGkkkkkk........",  //
    "............kkGGGGkk............",  //
    "............kkGGGGkk............",  //
    "............kkGGGGkk............",  //
    "............kkGGGGkk............",  //
    "........kkkkkkkkkkkkkkkk........",  //
    "........kkkkkkkkkkkkkkkk........",  //
    "........kkWWWWWWWWWWWWkk........",  //
    "........kkWWWWWWWWWWWWkk........",  //
    "..DD....kkWWggggggggWWkk....DD..",  //
    "..DD....kkWWggggggggWWkk....DD..",  //
    "..DDLL..kkWWWWWWWWWWWWkk..LLDD..",  //
    "..DDLL..kkWWWWWWWWWWWWkk..LLDD..",  //
    "..DDLLL.kkWWggggggggWWkk.LLLDD..",  //
    "..DDLLL.kkWWggggggggWWkk.LLLDD..",  //
    "..DDLLLLkkWWWWWWWWWWWWkkLLLLDD..",  //
    "..DDLLLLkkWWWWWWWWWWWWkkLLLLDD..",  //
    "..DDTTTTTTTTTTTTTTTTTTTTTTTTDD..",  //
    "..DDTTTTTTTTTTTTTTTTTTTTTTTTDD..",  //
    "..DDttttttttttttttttttttttttDD..",  //
    "..DDttttttttttttttttttttttttDD..",  //
    "..DDDDDDDDDDDDDDDDDDDDDDDDDDDD..",  //
    "..DDDDDDDDDDDDDDDDDDDDDDDDDDDD..",  //
    "................................",  //
    "................................",  //
};

QImage fromRows(const char* const* rows, int size, const std::map<char, QRgb>& colours) {
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const char c = rows[y][x];
            img.setPixel(x, y, c == '.' ? GlyphKey : colours.at(c));
        }
    }
    return img;
}

// A solid triangle, outlined, its fill chosen per pixel of the 16 x 16 layout. pointRight
// picks the direction. At a larger scale the outline keeps its weight (scale pixels).
QImage triangle(bool pointRight, QRgb outline, const std::function<QRgb(int, int)>& fill,
                int scale) {
    const int size = 16 * scale;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(GlyphKey);
    // Tip and base (x) and the half height at the base; the triangle spans rows 2..13.
    const double tip = pointRight ? 13.5 : 1.5;
    const double base = pointRight ? 3.0 : 12.0;
    const double mid = 7.5, half = 6.5;
    const auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size) return false;
        const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
        const double t = (px - base) / (tip - base);  // 0 at the base, 1 at the tip
        if (t < 0 || t > 1) return false;
        return std::fabs(py - mid) <= half * (1 - t) + 0.01;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!inside(x, y)) continue;
            bool edge = false;
            for (int d = 1; d <= scale; ++d) {
                edge = edge || !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) ||
                       !inside(x, y + d);
            }
            img.setPixel(x, y, edge ? outline : fill(x / scale, y / scale));
        }
    }
    return img;
}

}  // namespace

QImage paintGlyph(Glyph glyph, int scale) {
    std::map<char, QRgb> sheetAndTray = {
        {'k', qRgb(40, 40, 48)},   {'W', qRgb(250, 250, 246)}, {'g', qRgb(140, 146, 170)},
        {'D', qRgb(70, 58, 46)},   {'L', qRgb(150, 128, 104)}, {'T', qRgb(214, 178, 120)},
        {'t', qRgb(176, 138, 88)},
    };
    switch (glyph) {
        case Glyph::Save:
            sheetAndTray['G'] = qRgb(60, 190, 80);
            return scale == 2 ? fromRows(SaveRows2x, 32, sheetAndTray)
                              : fromRows(SaveRows, 16, sheetAndTray);
        case Glyph::Open:
            sheetAndTray['G'] = qRgb(250, 196, 30);
            return scale == 2 ? fromRows(OpenRows2x, 32, sheetAndTray)
                              : fromRows(OpenRows, 16, sheetAndTray);
        case Glyph::New:
            return triangle(
                true, qRgb(0, 0, 100),
                [](int x, int y) {
                    return ((x + y) & 1) ? qRgb(20, 60, 230) : qRgb(130, 180, 255);
                },
                scale);
        case Glyph::Undo:
        default:
            return triangle(
                false, qRgb(110, 0, 0),
                [](int, int y) {
                    return y < 6 ? qRgb(255, 96, 80)
                                 : (y < 10 ? qRgb(228, 30, 30) : qRgb(184, 16, 16));
                },
                scale);
    }
}

namespace {

// A premultiplied picture with its colours divided by their alpha again, rounded to the
// nearest: Qt's own conversion takes another, approximate, path on processors with SSE4.1, and
// the pictures are to be the same on every machine.
QImage unpremultiplied(const QImage& premultiplied) {
    QImage out(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int a = qAlpha(from[x]);
            const auto divided = [a](int c) {
                return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a);
            };
            to[x] =
                qRgba(divided(qRed(from[x])), divided(qGreen(from[x])), divided(qBlue(from[x])), a);
        }
    }
    return out;
}

// The board corner shared by the icon and the About picture, laid out on a width x height
// grid and shown `scale` pixels per unit. It is drawn eight times larger and scaled down so
// every edge is smoothly antialiased, all in premultiplied colours, which Qt blends and scales
// alike on every processor.
QImage boardCorner(int width, int height, double scale, QColor ground, QColor groundDark,
                   QColor line, bool roundedTile) {
    constexpr int Oversample = 8;
    const int outWidth = static_cast<int>(std::lround(width * scale));
    const int outHeight = static_cast<int>(std::lround(height * scale));
    QImage big(outWidth * Oversample, outHeight * Oversample, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(Oversample * scale, Oversample * scale);

    QRadialGradient groundShade(QPointF(4, 4), 44);
    groundShade.setColorAt(0, ground.lighter(112));
    groundShade.setColorAt(1, groundDark);
    QPainterPath tile;
    if (roundedTile) {
        tile.addRoundedRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0), 5, 5);
    } else {
        tile.addRect(QRectF(0, 0, width, height));
    }
    p.setPen(roundedTile ? QPen(groundDark.darker(170), 1.0) : Qt::NoPen);
    p.setBrush(groundShade);
    p.drawPath(tile);
    p.setClipPath(tile);

    const double step = 9.0, first = 5.5;
    p.setPen(QPen(line, 1.1, Qt::SolidLine, Qt::FlatCap));
    for (int k = 0; k < 4; ++k) {
        const double c = first + k * step;
        p.drawLine(QPointF(c, first), QPointF(c, height + 2.0));
        p.drawLine(QPointF(first, c), QPointF(width + 2.0, c));
    }
    // The board's own border is drawn a little stronger.
    p.setPen(QPen(line, 1.8, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(first, first), QPointF(first, height + 2.0));
    p.drawLine(QPointF(first, first), QPointF(width + 2.0, first));

    const struct {
        double x, y;
        bool black;
    } stones[] = {{14.5, 14.5, true}, {23.5, 14.5, false}, {14.5, 23.5, false}, {23.5, 23.5, true}};
    for (const auto& s : stones) {
        const double r = 4.3;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(s.x + 0.7, s.y + 0.8), r, r);
        QRadialGradient ball(QPointF(s.x - 1.5, s.y - 1.6), r * 1.6);
        if (s.black) {
            ball.setColorAt(0, QColor(130, 130, 140));
            ball.setColorAt(0.35, QColor(40, 40, 46));
            ball.setColorAt(1, QColor(6, 6, 8));
        } else {
            ball.setColorAt(0, QColor(250, 250, 250));
            ball.setColorAt(0.5, QColor(226, 226, 228));
            ball.setColorAt(1, QColor(150, 150, 156));
        }
        p.setBrush(ball);
        p.setPen(QPen(s.black ? QColor(0, 0, 0) : QColor(110, 110, 116), 0.5));
        p.drawEllipse(QPointF(s.x, s.y), r, r);
    }
    p.end();
    return unpremultiplied(
        big.scaled(outWidth, outHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

QImage paintIcon(int size) {
    return boardCorner(32, 32, size / 32.0, QColor(236, 196, 132), QColor(190, 134, 70),
                       QColor(70, 40, 16), true);
}

QImage paintAboutPicture(int scale) {
    QImage img = boardCorner(32, 31, scale, QColor(150, 146, 40), QColor(112, 108, 24),
                             QColor(0, 0, 0), false);
    // The About box shows the picture without transparency.
    return img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace artgen
