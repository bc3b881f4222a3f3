#include "coffee_cup.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace artgen {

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

}  // namespace artgen
