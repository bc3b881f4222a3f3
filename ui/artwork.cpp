#include "ui/artwork.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "ui/jpeg.h"
#include "ui/resources.h"
#include "ui/widgets/stone_sprite.h"

namespace lumora::ui {

namespace {

constexpr qreal Twice = 2.0;

QString resourcePath(const QString& name) {
    return QStringLiteral(":/assets/") + name;
}

}  // namespace

QString twiceName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash) return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QImage artworkImage(const QString& name) {
    initResources();
    return QImage(resourcePath(name));
}

QImage twiceArtworkImage(const QString& name) {
    initResources();
    QImage image(resourcePath(twiceName(name)));
    if (!image.isNull()) image.setDevicePixelRatio(Twice);
    return image;
}

QImage twiceImageBeside(const QString& path, QSize plainSize, const char* format) {
    const QString twice = twiceName(path);
    if (!QFileInfo(twice).isFile()) return {};
    QImage image;
    if (!image.load(twice, format) || image.size() != plainSize * 2) return {};
    image.setDevicePixelRatio(Twice);
    return image;
}

QImage twiceBuiltInBoard() {
    initResources();
    QFile file(resourcePath(QStringLiteral("board@2x.jpg")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QImage board = decodeJpeg(file.readAll());
    if (!board.isNull()) board.setDevicePixelRatio(Twice);
    return board;
}

QImage cutOutTwiceStone(const QImage& stone, const QImage& disc) {
    constexpr int Size = 2 * StoneSprite::Size;
    QImage picture(Size, Size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QImage body = stone.convertToFormat(QImage::Format_ARGB32);
    const QImage mask = disc.convertToFormat(QImage::Format_ARGB32);
    // The stone's opaque pixels, each as opaque as the disc is there: the disc's partly opaque
    // rim gives the stone a smooth edge.
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const bool inStone = body.valid(x, y) && qAlpha(body.pixel(x, y)) >= 128;
            const int cover = mask.valid(x, y) ? qAlpha(mask.pixel(x, y)) : 0;
            if (inStone && cover > 0)
                picture.setPixel(x, y,
                                 (body.pixel(x, y) & RGB_MASK) | (static_cast<QRgb>(cover) << 24));
        }
    picture.setDevicePixelRatio(Twice);
    return picture;
}

bool paintsTwiceFine(const QWidget& widget) {
    return widget.devicePixelRatioF() > 1.0;
}

QIcon programIcon() {
    initResources();
    QIcon icon;
    icon.addFile(resourcePath(QStringLiteral("icon.png")), QSize(32, 32));
    icon.addFile(resourcePath(QStringLiteral("icon@2x.png")), QSize(64, 64));
    return icon;
}

QPixmap aboutPicture(qreal ratio) {
    const QString name = QStringLiteral("about.png");
    if (ratio > 1.0) {
        const QImage twice = twiceArtworkImage(name);
        if (!twice.isNull()) return QPixmap::fromImage(twice);
    }
    return QPixmap::fromImage(artworkImage(name));
}

}  // namespace lumora::ui
