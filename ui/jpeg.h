// JPEG decoding through libjpeg, for the board picture carried inside the program.
#pragma once

#include <QByteArray>
#include <QImage>

namespace lumora::ui {

// The decoded picture, or a null image when the bytes are not a JPEG libjpeg can read.
QImage decodeJpeg(const QByteArray& bytes);

}  // namespace lumora::ui
