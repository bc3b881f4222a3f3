#include "board_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "noise.h"

namespace artgen {
namespace {

constexpr double Pi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

Rgb mixRgb(Rgb a, Rgb b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}
Rgb scaleRgb(Rgb a, double f) {
    return {a.r * f, a.g * f, a.b * f};
}

QRgb toQRgb(Rgb c) {
    const auto ch = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return qRgb(ch(c.r), ch(c.g), ch(c.b));
}

Rgb fromQRgb(QRgb c) {
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

// A material is sampled at a point of the 606 x 430 picture; the larger pictures sample it at
// the centres of their smaller pixels, so they show the same texture in finer detail.
using Material = std::function<Rgb(double x, double y)>;

// Light, warm board wood with its grain running across the picture.
Material lightWood() {
    return [noise = Noise(1101), fibres = Noise(1102)](double x, double y) {
        const double warp = noise.fbm(x * 0.003, y * 0.014, 4);
        const double v = y * 0.16 + 9.0 * warp + 0.5 * noise.fbm(x * 0.02, y * 0.05, 2);
        const double s = 0.5 + 0.5 * std::sin(v);
        const double ring = std::pow(s, 7.0) + 0.35 * std::pow(0.5 + 0.5 * std::sin(2.3 * v), 4.0);
        const double fibre = 0.5 + 0.5 * fibres.fbm(x * 0.012, y * 0.9, 2);
        const double patch = 0.5 + 0.5 * noise.fbm(x * 0.004 + 40, y * 0.005 + 40, 2);
        const double t = 0.38 * ring + 0.22 * fibre + 0.14 * patch;
        const Rgb light{244, 212, 160};
        const Rgb dark{196, 140, 80};
        return mixRgb(light, dark, t);
    };
}

// Dark walnut for the side panel, so the yellow button captions read well.
Material walnut() {
    return [noise = Noise(2201), fibres = Noise(2202)](double x, double y) {
        const double warp = noise.fbm(x * 0.012, y * 0.004, 3);
        const double v = x * 0.16 + 6.0 * warp + 0.7 * noise.fbm(x * 0.06, y * 0.02, 2);
        const double ring = std::pow(0.5 + 0.5 * std::sin(v), 2.5);
        const double fibre = 0.5 + 0.5 * fibres.at(x * 0.9, y * 0.03);
        const double patch = 0.5 + 0.5 * noise.fbm(x * 0.01, y * 0.008, 2);
        const double t = 0.45 * ring + 0.2 * fibre + 0.25 * patch;
        return mixRgb(Rgb{132, 82, 48}, Rgb{66, 36, 20}, t);
    };
}

// White Carrara marble: a cloudy ground with soft grey veins and fine dark threads.
Material whiteMarble() {
    return [noise = Noise(3301), veins = Noise(3302)](double x, double y) {
        const double t1 = noise.turbulence(x * 0.0045, y * 0.0045, 6);
        const double s1 = std::sin((x * 0.55 + y * 0.8) * 0.012 + 10.0 * t1);
        const double major = std::pow(1.0 - std::fabs(s1), 10.0);
        const double t2 = veins.turbulence(x * 0.006 + 7, y * 0.006 + 3, 4);
        const double s2 = std::sin((x * 0.9 - y * 0.3) * 0.015 + 9.0 * t2);
        const double minor = std::pow(1.0 - std::fabs(s2), 18.0);
        const double cloud = noise.fbm(x * 0.01 + 90, y * 0.01 + 90, 4);
        Rgb c{238, 236, 232};
        c = mixRgb(c, Rgb{214, 212, 210}, clamp01(0.5 + cloud));
        c = mixRgb(c, Rgb{132, 132, 138}, 0.75 * major);
        c = mixRgb(c, Rgb{120, 122, 130}, 0.35 * minor);
        return c;
    };
}

// Deep green marble with pale veins for the side panel.
Material greenMarble() {
    return [noise = Noise(4401), veins = Noise(4402)](double x, double y) {
        const double t1 = noise.turbulence(x * 0.008, y * 0.008, 6);
        const double s1 = std::sin((x * 0.3 + y) * 0.02 + 9.0 * t1);
        const double major = std::pow(1.0 - std::fabs(s1), 14.0);
        const double t2 = veins.turbulence(x * 0.015, y * 0.015, 5);
        const double minor = std::pow(1.0 - std::fabs(std::sin(x * 0.03 + 12.0 * t2)), 30.0);
        const double cloud = 0.5 + 0.5 * noise.fbm(x * 0.02 + 5, y * 0.02 + 5, 4);
        Rgb c = mixRgb(Rgb{18, 58, 44}, Rgb{8, 30, 24}, cloud);
        c = mixRgb(c, Rgb{170, 204, 186}, 0.7 * major);
        c = mixRgb(c, Rgb{120, 160, 140}, 0.45 * minor);
        return c;
    };
}

// Cut glass: a jittered triangle lattice of flat facets, each tilted a little so it catches
// the light differently, with faint bright edges and a broad diagonal sheen.
Material crystal(Rgb topLeft, Rgb bottomRight, double cell, double facetContrast, double edgeGlow,
                 std::uint32_t seed) {
    return [=, noise = Noise(seed)](double x, double y) {
        const auto vertex = [&](int i, int j) {
            return std::pair<double, double>{
                (i + 0.32 * noise.at(i * 1.73 + 0.31, j * 1.31 + 0.77)) * cell,
                (j + 0.32 * noise.at(i * 1.13 + 5.13, j * 1.91 + 2.41)) * cell};
        };
        const double px = x + 0.5, py = y + 0.5;
        const int ci = static_cast<int>(std::floor(px / cell));
        const int cj = static_cast<int>(std::floor(py / cell));
        double facetA = 0, facetB = 0, edgeDist = 1e9;
        bool found = false;
        for (int j = cj - 1; j <= cj + 1 && !found; ++j) {
            for (int i = ci - 1; i <= ci + 1 && !found; ++i) {
                const auto v00 = vertex(i, j), v10 = vertex(i + 1, j);
                const auto v01 = vertex(i, j + 1), v11 = vertex(i + 1, j + 1);
                const bool flip = ((i + j) & 1) != 0;
                const std::pair<double, double> tris[2][3] = {
                    {v00, v10, flip ? v01 : v11},
                    {flip ? v10 : v00, v11, v01},
                };
                for (int t = 0; t < 2 && !found; ++t) {
                    double d[3];
                    bool inside = true;
                    for (int e = 0; e < 3; ++e) {
                        const auto [ax, ay] = tris[t][e];
                        const auto [bx, by] = tris[t][(e + 1) % 3];
                        const auto [ox, oy] = tris[t][(e + 2) % 3];
                        const double ex = bx - ax, ey = by - ay;
                        const double len = std::hypot(ex, ey);
                        const double side = (ex * (py - ay) - ey * (px - ax)) / len;
                        const double other = ex * (oy - ay) - ey * (ox - ax);
                        d[e] = other > 0 ? side : -side;
                        if (d[e] < 0) inside = false;
                    }
                    if (inside) {
                        found = true;
                        edgeDist = std::min({d[0], d[1], d[2]});
                        const double id = i * 2.0 + t;
                        facetA = 0.38 * noise.at(id * 0.731 + 0.37, j * 0.917 + 0.61);
                        facetB = 0.38 * noise.at(id * 0.537 + 3.71, j * 0.643 + 1.29);
                    }
                }
            }
        }
        // Light from the upper left; a facet's brightness follows its tilt.
        const double nn = std::sqrt(facetA * facetA + facetB * facetB + 1.0);
        const double lit = (-0.5 * facetA - 0.6 * facetB + 0.62) / (nn * 0.9405);
        const double diag = (x + y) / double(BoardWidth + BoardHeight);
        Rgb c = mixRgb(topLeft, bottomRight, diag);
        c = scaleRgb(c, 1.0 + facetContrast * (lit - 0.66) * 3.0);
        const double band = std::exp(-std::pow(((x - 1.3 * y) - 60.0) / 80.0, 2.0));
        const double band2 = std::exp(-std::pow(((x - 1.3 * y) + 380.0) / 40.0, 2.0));
        c = mixRgb(c, Rgb{255, 255, 255}, 0.2 * band + 0.12 * band2);
        const double edge = 1.0 - smooth(0.0, 1.4, edgeDist);
        c = mixRgb(c, Rgb{255, 255, 255}, edgeGlow * edge);
        return c;
    };
}

struct Theme {
    Material board;
    Material panel;
    double grooveDark;   // factor for the dark half of an engraved line
    double grooveLight;  // blend toward white for the light half
    QColor titleTop, titleMid, titleBottom, titleOutline;
    QColor subtitle;
};

Theme themeFor(Look look) {
    switch (look) {
        case Look::Marble:
            return {whiteMarble(),
                    greenMarble(),
                    0.42,
                    0.75,
                    QColor(255, 240, 190),
                    QColor(222, 178, 84),
                    QColor(150, 104, 34),
                    QColor(20, 30, 22),
                    QColor(238, 230, 205)};
        case Look::Crystal:
            return {crystal({224, 240, 253}, {150, 192, 234}, 84.0, 0.06, 0.18, 5501),
                    crystal({44, 78, 150}, {12, 26, 72}, 46.0, 0.2, 0.22, 5502),
                    0.45,
                    0.8,
                    QColor(255, 255, 255),
                    QColor(196, 220, 246),
                    QColor(110, 150, 210),
                    QColor(8, 16, 48),
                    QColor(220, 236, 255)};
        case Look::Wood:
        default:
            return {lightWood(),
                    walnut(),
                    0.5,
                    0.55,
                    QColor(255, 238, 170),
                    QColor(230, 176, 70),
                    QColor(156, 98, 26),
                    QColor(44, 22, 8),
                    QColor(246, 226, 186)};
    }
}

void setPixel(QImage& img, int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = toQRgb(c);
}

Rgb getPixel(const QImage& img, int x, int y) {
    return fromQRgb(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]);
}

// Runs `paint` on every pixel that shows the layout pixel (x, y): the pixel itself at scale 1,
// a scale x scale block of pixels in the larger pictures.
template <typename Paint>
void forBlock(int scale, int x, int y, Paint&& paint) {
    for (int j = 0; j < scale; ++j) {
        for (int i = 0; i < scale; ++i) paint(x * scale + i, y * scale + j);
    }
}

// Fills the picture from the two materials, with soft light falling from the top left.
void paintMaterials(QImage& img, const Theme& theme, int scale) {
    for (int y = 0; y < BoardHeight * scale; ++y) {
        // The pixel's centre in layout coordinates (exactly (x, y) at scale 1).
        const double v = (y + 0.5) / scale - 0.5;
        for (int x = 0; x < BoardWidth * scale; ++x) {
            const double u = (x + 0.5) / scale - 0.5;
            Rgb c;
            if (x < PanelLeft * scale) {
                c = theme.board(u, v);
                const double d = std::hypot(u - 120.0, v - 90.0) / 520.0;
                c = scaleRgb(c, 1.04 - 0.1 * d * d);
            } else {
                c = theme.panel(u, v);
                const double d = std::hypot(u - 520.0, v - 40.0) / 420.0;
                c = scaleRgb(c, 1.08 - 0.2 * d);
            }
            setPixel(img, x, y, c);
        }
    }
}

// Engraved grid: each line is a dark row of pixels on the line's own centre with a light row
// just below (or right of) it, drawn from the untouched material so crossings stay even.
void paintGrid(QImage& img, const Theme& theme, int scale) {
    const QImage base = img.copy();
    const int first = gridLine(1);
    const int last = gridLine(15);
    const auto light = [&](int lx, int ly) {
        forBlock(scale, lx, ly, [&](int x, int y) {
            setPixel(img, x, y,
                     mixRgb(getPixel(base, x, y), Rgb{255, 252, 244}, theme.grooveLight));
        });
    };
    const auto dark = [&](int lx, int ly) {
        forBlock(scale, lx, ly, [&](int x, int y) {
            setPixel(img, x, y, scaleRgb(getPixel(base, x, y), theme.grooveDark));
        });
    };
    for (int k = 1; k <= 15; ++k) {
        const int c = gridLine(k);
        for (int t = first + 1; t <= last + 1; ++t) {
            light(t, c + 1);
            light(c + 1, t);
        }
    }
    for (int k = 1; k <= 15; ++k) {
        const int c = gridLine(k);
        for (int t = first; t <= last; ++t) {
            dark(t, c);
            dark(c, t);
        }
    }
    // Star points: a small dimple, dark with a light lower-right lip.
    const int stars[] = {4, 8, 12};
    for (int sy : stars) {
        for (int sx : stars) {
            if ((sx == 8) != (sy == 8)) continue;
            const double cx = gridLine(sx) + 0.5;
            const double cy = gridLine(sy) + 0.5;
            for (int y = scale * (int(cy) - 6); y < scale * (int(cy) + 7); ++y) {
                for (int x = scale * (int(cx) - 6); x < scale * (int(cx) + 7); ++x) {
                    int inDark = 0, inLight = 0;
                    for (int j = 0; j < 4; ++j) {
                        for (int i = 0; i < 4; ++i) {
                            const double px = (x + (i + 0.5) / 4) / scale;
                            const double py = (y + (j + 0.5) / 4) / scale;
                            if (std::hypot(px - cx, py - cy) <= 3.6) {
                                ++inDark;
                            } else if (std::hypot(px - cx - 0.9, py - cy - 0.9) <= 3.8) {
                                ++inLight;
                            }
                        }
                    }
                    const Rgb b = getPixel(base, x, y);
                    Rgb c = getPixel(img, x, y);
                    c = mixRgb(c, mixRgb(b, Rgb{255, 252, 244}, theme.grooveLight), inLight / 16.0);
                    c = mixRgb(c, scaleRgb(b, theme.grooveDark * 0.8), inDark / 16.0);
                    setPixel(img, x, y, c);
                }
            }
        }
    }
}

// A carved groove between the playing board and the side panel.
void paintPanelEdge(QImage& img, int scale) {
    const auto shade = [&](int column, double factor) {
        for (int y = 0; y < BoardHeight * scale; ++y) {
            for (int i = 0; i < scale; ++i) {
                const int x = column * scale + i;
                setPixel(img, x, y, scaleRgb(getPixel(img, x, y), factor));
            }
        }
    };
    shade(PanelLeft - 2, 0.8);
    shade(PanelLeft - 1, 0.45);
    shade(PanelLeft, 0.3);
    shade(PanelLeft + 1, 0.55);
    for (int y = 0; y < BoardHeight * scale; ++y) {
        for (int i = 0; i < scale; ++i) {
            const int x = (PanelLeft + 2) * scale + i;
            setPixel(img, x, y, mixRgb(getPixel(img, x, y), Rgb{255, 240, 210}, 0.25));
        }
    }
}

// A sunken rectangle: shadow along the top and left, light along the bottom and right.
void paintSunkenRect(QImage& img, int scale, int left, int top, int right, int bottom, double shade,
                     double inner) {
    const auto darken = [&](int lx, int ly, double factor) {
        forBlock(scale, lx, ly,
                 [&](int x, int y) { setPixel(img, x, y, scaleRgb(getPixel(img, x, y), factor)); });
    };
    const auto lighten = [&](int lx, int ly) {
        forBlock(scale, lx, ly, [&](int x, int y) {
            setPixel(img, x, y, mixRgb(getPixel(img, x, y), Rgb{255, 236, 190}, 0.45));
        });
    };
    for (int y = top + 1; y < bottom; ++y) {
        for (int x = left + 1; x < right; ++x) darken(x, y, inner);
    }
    for (int x = left; x <= right; ++x) {
        darken(x, top, shade);
        lighten(x, bottom);
    }
    for (int y = top; y < bottom; ++y) {
        darken(left, y, shade);
        lighten(right, y);
    }
}

void paintTitle(QPainter& p, const Theme& theme) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QFont title(LatinTitleFont.family);
    title.setStyleHint(QFont::Serif);
    title.setPixelSize(50);
    QPainterPath path;
    path.addText(0, 0, title, QStringLiteral("Lumora"));
    const QRectF box = path.boundingRect();
    const double panelCentre = (PanelLeft + 3 + BoardWidth - 1) / 2.0;
    path.translate(panelCentre - box.center().x(), 38 - box.bottom());

    // Soft drop shadow.
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawPath(path.translated(i * 0.8 + 0.5, i * 0.8 + 0.8));
    }
    QLinearGradient gold(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    gold.setColorAt(0.0, theme.titleTop);
    gold.setColorAt(0.45, theme.titleMid);
    gold.setColorAt(0.55, theme.titleBottom);
    gold.setColorAt(1.0, theme.titleMid);
    p.setBrush(gold);
    p.setPen(QPen(theme.titleOutline, 1.1));
    p.drawPath(path);
    // A thin bright edge along the upper left of every stroke.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 240, 90), 0.8));
    p.drawPath(path.translated(-0.5, -0.5));

    QFont brush(ChineseTitleFont.family);
    brush.setPixelSize(21);
    QPainterPath han;
    han.addText(0, 0, brush, QStringLiteral("五 子 棋"));
    const QRectF hb = han.boundingRect();
    han.translate(panelCentre - hb.center().x(), 63 - hb.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(han.translated(1.2, 1.2));
    p.setBrush(theme.subtitle);
    p.drawPath(han);

    // Fine rules either side of the Chinese name.
    const QRectF hr = han.boundingRect();
    const double midY = hr.center().y() + 0.5;
    QLinearGradient leftRule(PanelLeft + 10, 0, hr.left() - 6, 0);
    leftRule.setColorAt(
        0, QColor(theme.titleMid.red(), theme.titleMid.green(), theme.titleMid.blue(), 0));
    leftRule.setColorAt(1, theme.titleMid);
    p.setPen(QPen(QBrush(leftRule), 1.2));
    p.drawLine(QPointF(PanelLeft + 10, midY), QPointF(hr.left() - 6, midY));
    QLinearGradient rightRule(hr.right() + 6, 0, BoardWidth - 10, 0);
    rightRule.setColorAt(0, theme.titleMid);
    rightRule.setColorAt(
        1, QColor(theme.titleMid.red(), theme.titleMid.green(), theme.titleMid.blue(), 0));
    p.setPen(QPen(QBrush(rightRule), 1.2));
    p.drawLine(QPointF(hr.right() + 6, midY), QPointF(BoardWidth - 10, midY));
    p.setBrush(theme.titleMid);
    p.setPen(Qt::NoPen);
    for (double x : {hr.left() - 4.0, hr.right() + 4.0}) {
        QPainterPath diamond;
        diamond.moveTo(x, midY - 2.5);
        diamond.lineTo(x + 2.5, midY);
        diamond.lineTo(x, midY + 2.5);
        diamond.lineTo(x - 2.5, midY);
        diamond.closeSubpath();
        p.drawPath(diamond);
    }
    p.restore();
}

// A cup of coffee on its saucer, lit from the upper left like the rest of the picture.
void paintCoffee(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double cx = 518;

    // Shadow of the saucer on the table.
    for (int i = 0; i < 8; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 16));
        p.drawEllipse(QPointF(cx + 8, 398), 80 - i * 2.5, 22 - i * 1.2);
    }

    // Saucer: its edge, its top and the well in the middle.
    QLinearGradient saucerSide(cx - 75, 0, cx + 75, 0);
    saucerSide.setColorAt(0, QColor(214, 208, 198));
    saucerSide.setColorAt(0.35, QColor(236, 232, 224));
    saucerSide.setColorAt(1, QColor(150, 142, 132));
    p.setBrush(saucerSide);
    p.setPen(QPen(QColor(110, 98, 86), 0.8));
    p.drawEllipse(QPointF(cx, 389), 74, 21);
    QRadialGradient saucerTop(QPointF(cx - 25, 376), 90);
    saucerTop.setColorAt(0, QColor(255, 253, 248));
    saucerTop.setColorAt(0.6, QColor(234, 229, 220));
    saucerTop.setColorAt(1, QColor(196, 188, 178));
    p.setBrush(saucerTop);
    p.setPen(QPen(QColor(150, 140, 128), 0.8));
    p.drawEllipse(QPointF(cx, 384), 74, 20);
    // Gold line on the saucer's rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(205, 160, 70, 200), 1.2));
    p.drawEllipse(QPointF(cx, 384), 67, 17);
    QRadialGradient well(QPointF(cx, 384), 48);
    well.setColorAt(0, QColor(214, 208, 198));
    well.setColorAt(1, QColor(236, 232, 224));
    p.setBrush(well);
    p.setPen(QPen(QColor(190, 182, 170), 0.8));
    p.drawEllipse(QPointF(cx, 383), 44, 11);
    // The cup's shadow in the well.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(60, 40, 20, 22));
        p.drawEllipse(QPointF(cx + 5, 378), 38 - i * 2.5, 8 - i * 0.8);
    }

    // Handle: a thick loop on the right, drawn before the body so the body covers its roots.
    QPainterPath handle;
    handle.moveTo(cx + 38, 316);
    handle.cubicTo(cx + 74, 306, cx + 78, 346, cx + 32, 360);
    QLinearGradient handleShade(cx + 38, 310, cx + 70, 360);
    handleShade.setColorAt(0, QColor(250, 248, 242));
    handleShade.setColorAt(1, QColor(150, 142, 134));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 110, 100), 11, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle);
    p.setPen(QPen(QBrush(handleShade), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle.translated(-1.5, -2.5));

    // Body: a bowl narrowing toward a small foot.
    const double top = 306, rx = 46, ry = 11, bottom = 372;
    QPainterPath body;
    body.moveTo(cx - rx, top);
    body.cubicTo(cx - rx, top + 40, cx - 34, bottom - 4, cx - 26, bottom);
    body.quadTo(cx, bottom + 7, cx + 26, bottom);
    body.cubicTo(cx + 34, bottom - 4, cx + rx, top + 40, cx + rx, top);
    body.arcTo(QRectF(cx - rx, top - ry, 2 * rx, 2 * ry), 0, -180);
    body.closeSubpath();
    QLinearGradient porcelain(cx - rx, 0, cx + rx, 0);
    porcelain.setColorAt(0.0, QColor(206, 200, 190));
    porcelain.setColorAt(0.22, QColor(252, 250, 245));
    porcelain.setColorAt(0.32, QColor(255, 254, 250));
    porcelain.setColorAt(0.7, QColor(214, 208, 198));
    porcelain.setColorAt(1.0, QColor(150, 142, 132));
    p.setBrush(porcelain);
    p.setPen(QPen(QColor(110, 98, 86), 0.9));
    p.drawPath(body);

    // A deep red band with gold edges around the cup.
    p.save();
    p.setClipPath(body);
    QLinearGradient bandShade(cx - rx, 0, cx + rx, 0);
    bandShade.setColorAt(0.0, QColor(120, 20, 24));
    bandShade.setColorAt(0.28, QColor(196, 44, 44));
    bandShade.setColorAt(1.0, QColor(90, 12, 16));
    QPainterPath band;
    band.addEllipse(QPointF(cx, 334), 60, 13);
    QPainterPath bandCut;
    bandCut.addEllipse(QPointF(cx, 326), 60, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(bandShade);
    p.drawPath(band.subtracted(bandCut));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(222, 176, 80), 1.0));
    p.drawArc(QRectF(cx - 60, 334 - 13, 120, 26), 180 * 16, 180 * 16);
    p.drawArc(QRectF(cx - 60, 326 - 13, 120, 26), 180 * 16, 180 * 16);
    p.restore();

    // Rim and coffee.
    p.setPen(QPen(QColor(140, 128, 116), 0.9));
    QLinearGradient rimShade(cx - rx, 0, cx + rx, 0);
    rimShade.setColorAt(0, QColor(240, 236, 228));
    rimShade.setColorAt(1, QColor(200, 194, 184));
    p.setBrush(rimShade);
    p.drawEllipse(QPointF(cx, top), rx, ry);
    QRadialGradient coffee(QPointF(cx + 6, top + 2), 44);
    coffee.setColorAt(0.0, QColor(150, 92, 48));
    coffee.setColorAt(0.55, QColor(112, 64, 32));
    coffee.setColorAt(0.9, QColor(70, 38, 18));
    coffee.setColorAt(1.0, QColor(50, 26, 12));
    p.setBrush(coffee);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(cx, top + 1.2), rx - 4.5, ry - 2.6);
    // Crema: a pale ring and a little heart in the middle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(206, 160, 110, 150), 2.0));
    p.drawEllipse(QPointF(cx, top + 1.4), rx - 9, ry - 4.5);
    QPainterPath heart;
    heart.moveTo(cx, top + 5.5);
    heart.cubicTo(cx - 14, top - 1, cx - 7, top - 6, cx, top - 2.5);
    heart.cubicTo(cx + 7, top - 6, cx + 14, top - 1, cx, top + 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 190, 146, 210));
    p.drawPath(heart);
    // Glint on the rim.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(cx - rx + 1, top - ry + 0.5, 2 * rx - 2, 2 * ry - 1), 130 * 16, 40 * 16);

    // Steam.
    const double wisps[][3] = {{-14, 0, 1.0}, {4, 7, 0.8}, {20, 3, 0.6}};
    for (const auto& w : wisps) {
        QPainterPath s;
        const double x0 = cx + w[0];
        s.moveTo(x0, top - 8);
        s.cubicTo(x0 - 12, top - 28 - w[1], x0 + 14, top - 44, x0 + 2, top - 62 - w[1]);
        s.cubicTo(x0 - 8, top - 74, x0 + 8, top - 84, x0 + 4, top - 92);
        QLinearGradient fade(0, top - 8, 0, top - 92);
        fade.setColorAt(0, QColor(255, 255, 255, 0));
        fade.setColorAt(0.2, QColor(255, 255, 255, int(70 * w[2])));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(fade), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s);
        QLinearGradient core(0, top - 8, 0, top - 92);
        core.setColorAt(0, QColor(255, 255, 255, 0));
        core.setColorAt(0.25, QColor(255, 255, 255, int(110 * w[2])));
        core.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(QPen(QBrush(core), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s);
    }
    p.restore();
}

}  // namespace

QImage paintBoard(Look look, int scale) {
    const Theme theme = themeFor(look);
    QImage img(BoardWidth * scale, BoardHeight * scale, QImage::Format_RGB32);
    paintMaterials(img, theme, scale);
    paintGrid(img, theme, scale);
    paintPanelEdge(img, scale);
    // Slot of the progress gauge and the recess the four buttons sit in.
    paintSunkenRect(img, scale, 441, 117, 596, 198, 0.45, 0.82);
    paintSunkenRect(img, scale, GaugeFrameLeft, GaugeFrameTop, GaugeFrameRight, GaugeFrameBottom,
                    0.3, 0.35);
    QPainter p(&img);
    // The title and the cup are drawn in layout coordinates.
    if (scale != 1) p.scale(scale, scale);
    paintTitle(p, theme);
    paintCoffee(p);
    p.end();
    return img;
}

}  // namespace artgen
