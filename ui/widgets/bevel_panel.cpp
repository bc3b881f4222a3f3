#include "ui/widgets/bevel_panel.h"

#include <QPainter>

namespace lumora::ui {

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(false);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor light = pal.color(QPalette::Light);
    const int r = width() - 1;
    const int b = height() - 1;
    // Outer bevel, lowered: shadow on the top and left, light on the bottom and right.
    p.setPen(shadow);
    p.drawLine(0, 0, r - 1, 0);
    p.drawLine(0, 0, 0, b - 1);
    p.setPen(light);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    // Inner bevel, raised: the other way round, one pixel further in.
    p.setPen(light);
    p.drawLine(1, 1, r - 2, 1);
    p.drawLine(1, 1, 1, b - 2);
    p.setPen(shadow);
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
}

}  // namespace lumora::ui
