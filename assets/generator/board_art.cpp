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

#include "coffee_cup.h"
#include "materials.h"
#include "noise.h"

namespace artgen {
namespace {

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
