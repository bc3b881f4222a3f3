#include "ui/widgets/stone_sprite.h"

namespace lumora::ui {

StoneSprite::StoneSprite(Colour colour, QWidget* parent) : Picture(parent), colour_(colour) {}

void StoneSprite::copyPictureOf(const StoneSprite& other) {
    setPicture(other.picture());
    setTwicePicture(other.twicePicture());
    resize(Size, Size);
    setTransparent(true, SeeThrough);
}

void drawListImage(QImage& bitmap, const QImage& image) {
    constexpr int Size = StoneSprite::Size;
    if (bitmap.size() != QSize(Size, Size)) {
        bitmap = QImage(Size, Size, QImage::Format_RGB32);
        bitmap.fill(StoneSprite::SeeThrough);
    }
    if (bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Size && y < source.height(); ++y)
        for (int x = 0; x < Size && x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            if (qAlpha(p) >= 128) bitmap.setPixel(x, y, p | 0xff000000);
        }
}

}  // namespace lumora::ui
