#include "ui/widgets/hint_marker.h"

#include <QPainter>

namespace lumora::ui {

HintMarker::HintMarker(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(Size, Size);
    hide();
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(ShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void HintMarker::showAt(QPoint centre) {
    move(centre - QPoint(Size / 2, Size / 2));
    raise();
    show();
    hideTimer_.start();
}

void HintMarker::clear() {
    hideTimer_.stop();
    hide();
}

void HintMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark outline under a bright ring reads on every board look and beside both colours.
    const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 5));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(255, 48, 48), 3));
    painter.drawEllipse(ring);
}

}  // namespace lumora::ui
