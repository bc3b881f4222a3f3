#include "image_files.h"

#include <QFile>
#include <QImageWriter>
#include <cstdint>
#include <vector>

namespace artgen {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool writeBmp24(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    const std::uint32_t stride = static_cast<std::uint32_t>((w * 3 + 3) & ~3);
    const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(h);
    std::vector<std::uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + dataSize);  // file size
    put32(out, 0);              // reserved
    put32(out, 54);             // offset of the pixels
    put32(out, 40);             // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h));  // positive: bottom-up
    put16(out, 1);                              // planes
    put16(out, 24);                             // bits per pixel
    put32(out, 0);                              // BI_RGB
    put32(out, dataSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            out.push_back(line[3 * x + 2]);
            out.push_back(line[3 * x + 1]);
            out.push_back(line[3 * x]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(w * 3); pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto size = static_cast<qint64>(out.size());
    return file.write(reinterpret_cast<const char*>(out.data()), size) == size;
}

bool writePng(const QImage& image, const QString& path) {
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    rgba.setDotsPerMeterX(2835);
    rgba.setDotsPerMeterY(2835);
    QImageWriter writer(path, "png");
    writer.setCompression(100);  // Qt scales PNG compression 0..100
    return writer.write(rgba);
}

bool writeJpeg(const QImage& image, const QString& path, int quality) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDotsPerMeterX(2835);
    rgb.setDotsPerMeterY(2835);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    return writer.write(rgb);
}

}  // namespace artgen
