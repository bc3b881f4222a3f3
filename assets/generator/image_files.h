// Writers for the picture files the program loads.
#pragma once

#include <QImage>
#include <QString>

namespace artgen {

// 24-bit uncompressed Windows BMP (BITMAPINFOHEADER, bottom-up rows), written by hand so the
// format does not depend on what an image plug-in chooses.
bool writeBmp24(const QImage& image, const QString& path);
// PNG keeping the alpha channel as drawn (non-premultiplied 8-bit RGBA).
bool writePng(const QImage& image, const QString& path);
// Baseline (sequential, not progressive) JPEG.
bool writeJpeg(const QImage& image, const QString& path, int quality);

}  // namespace artgen
