#include "ui/widgets/hint_marker.h"

#include <QPainter>
#include <algorithm>

namespace lumora::ui {

namespace {

constexpr int FadeStepMs = 40;

}  // namespace

HintMarker::HintMarker(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(Size, Size);
    hide();
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(HeldMs);
    connect(&holdTimer_, &QTimer::timeout, &fadeTimer_, qOverload<>(&QTimer::start));
    fadeTimer_.setInterval(FadeStepMs);
    connect(&fadeTimer_, &QTimer::timeout, this, &HintMarker::onFadeTick);
}

void HintMarker::showAt(QPoint centre) {
    fadeTimer_.stop();
    opacity_ = 1.0;
    move(centre - QPoint(Size / 2, Size / 2));
    raise();
    show();
    update();
    shownFor_.start();
    holdTimer_.start();
}

void HintMarker::clear() {
    holdTimer_.stop();
    fadeTimer_.stop();
    hide();
}

void HintMarker::onFadeTick() {
    // From the clock, not by counting ticks: a busy event loop delays the ticks, never the end.
    const qint64 fading = shownFor_.elapsed() - HeldMs;
    opacity_ = std::clamp(1.0 - static_cast<qreal>(fading) / (ShownMs - HeldMs), 0.0, 1.0);
    if (opacity_ <= 0.0) {
        clear();
        return;
    }
    update();
}

void HintMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setBrush(Qt::NoBrush);
    // Three rings in one: a light halo that lifts it off dark grain and veins, a dark outline
    // that holds it on the pale boards, and a bright red core that says "here" on every look.
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 7));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(0, 0, 0, 190), 5));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor(255, 40, 40), 3));
    painter.drawEllipse(ring);
}

}  // namespace lumora::ui
