#include "ui/widgets/picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumora::ui {

Picture::Picture(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void Picture::setPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    rebuildShown();
    if (autoSize_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void Picture::setTransparent(bool on, QRgb colour) {
    transparent_ = on;
    transparentColour_ = colour;
    rebuildShown();
    update();
}

void Picture::rebuildShown() {
    if (!transparent_ || picture_.isNull()) {
        shown_ = picture_;
        return;
    }
    shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparentColour_ & RGB_MASK;
    for (int y = 0; y < shown_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
        for (int x = 0; x < shown_.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
}

void Picture::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), shown_);
}

void Picture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint position = event->position().toPoint();
    const bool click = pressed_ && rect().contains(position);
    pressed_ = false;
    if (click) emit clicked(position);
}

}  // namespace lumora::ui
