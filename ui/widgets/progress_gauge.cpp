#include "ui/widgets/progress_gauge.h"

#include <QPainter>
#include <algorithm>

namespace lumora::ui {

ProgressGauge::ProgressGauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void ProgressGauge::setProgress(int value) {
    value = std::clamp(value, 0, 100);
    if (value == progress_) return;
    progress_ = value;
    // The event loop is blocked while the search runs, so an update() would never be seen.
    if (isVisible())
        repaint();
    else
        update();
}

QString ProgressGauge::text() const {
    return QString::asprintf("%d%%", progress_);
}

void ProgressGauge::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const int fill = inner.width() * progress_ / 100;
    const QRect filled(inner.left(), inner.top(), fill, inner.height());
    const QRect rest(inner.left() + fill, inner.top(), inner.width() - fill, inner.height());
    painter.fillRect(filled, QColor(255, 0, 0));
    painter.fillRect(rest, QColor(255, 255, 255));
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // The text in the colours inverted against what lies beneath: cyan over red, black over white.
    painter.setFont(font());
    painter.setClipRect(filled);
    painter.setPen(QColor(0, 255, 255));
    painter.drawText(inner, Qt::AlignCenter, text());
    painter.setClipRect(rest);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(inner, Qt::AlignCenter, text());
}

}  // namespace lumora::ui
