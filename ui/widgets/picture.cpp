#include "ui/widgets/picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumora::ui {

Picture::Picture(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void Picture::setPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    shown_ = keyed(picture_);
    twice_ = twiceShown_ = QImage();
    if (autoSize_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void Picture::setTwicePicture(const QImage& picture) {
    if (picture.isNull())
        twice_ = QImage();
    else
        twice_ = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32);
    twiceShown_ = keyed(twice_);
    update();
}

void Picture::setTransparent(bool on, QRgb colour) {
    transparent_ = on;
    transparentColour_ = colour;
    shown_ = keyed(picture_);
    twiceShown_ = keyed(twice_);
    update();
}

QImage Picture::keyed(const QImage& picture) const {
    if (!transparent_ || picture.isNull()) return picture;
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparentColour_ & RGB_MASK;
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
    return shown;
}

void Picture::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter painter(this);
    if (!twiceShown_.isNull() && devicePixelRatioF() > 1.0) {
        // Between 1x and 2x the fine picture is scaled down a little: smoothly, not by dropping
        // rows.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), twiceShown_);
        return;
    }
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
