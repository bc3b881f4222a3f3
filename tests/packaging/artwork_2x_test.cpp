// The pictures for high-density screens (name@2x.ext) and the desktop icons: each is the same
// drawing as its 1x picture at exactly twice the pixels (or at the icon theme's size), in the
// same file format, with the places the program relies on at twice their coordinates.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>

namespace {

QString asset(const QString& name) {
    return QStringLiteral(LUMORA_ASSETS_DIR "/") + name;
}

QImage load(const QString& name) {
    return QImage(asset(name)).convertToFormat(QImage::Format_ARGB32);
}

QString twiceName(const QString& name) {
    const int dot = name.lastIndexOf('.');
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

// The big picture reduced by `factor` in each direction, every pixel the plain mean of its
// block (alpha included), so a drawing at a finer grid can be set beside the coarse one.
QImage shrink(const QImage& big, int factor) {
    QImage small(big.width() / factor, big.height() / factor, QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const QRgb p = big.pixel(x * factor + i, y * factor + j);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                }
            }
            const int n = factor * factor;
            small.setPixel(x, y, qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n));
        }
    }
    return small;
}

// Mean absolute difference per channel (0..255) of two pictures of one size; colour counts
// only where the reference is shown, so see-through pixels of any colour compare equal.
double meanDifference(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const double shown = qAlpha(p) / 255.0;
            total += shown * (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                              std::abs(qBlue(p) - qBlue(q))) +
                     std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return total / (4.0 * a.width() * a.height());
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t le(const QByteArray& b, int at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

struct Pair {
    const char* name;
    // Largest mean difference (0..255 a channel) between the 1x picture and the @2x one
    // shrunk to its size. Pictures with fine texture or hard one-pixel detail differ more.
    double tolerance;
};

// Measured: boards up to 1.7 (the JPEG's own loss), stones 0.3, glyphs up to 3.6 (their
// finer diagonals), icon and About picture 0.3; the cut-out disc 2.1 (its round edge
// against the table's steps).
const Pair Pairs[] = {
    {"board.jpg", 3},       {"Picture1.bmp", 3},    {"Picture2.bmp", 3},   {"Picture3.bmp", 3},
    {"stone_white.png", 2}, {"stone_black.png", 2}, {"disc.png", 3},       {"glyph_save.bmp", 4},
    {"glyph_new.bmp", 4},   {"glyph_open.bmp", 4},  {"glyph_undo.bmp", 4}, {"icon.png", 2},
    {"about.png", 2},
};

double toleranceOf(const char* name) {
    for (const Pair& pair : Pairs) {
        if (std::string(pair.name) == name) return pair.tolerance;
    }
    return 0;
}

TEST(HighDensityArtworkTest, EveryPictureHasATwiceAsLargeTwinOfTheSameLookAndFormat) {
    for (const Pair& pair : Pairs) {
        const QString name = QString::fromLatin1(pair.name);
        SCOPED_TRACE(pair.name);
        const QImage one = load(name);
        const QImage two = load(twiceName(name));
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(two.isNull()) << "missing " << qPrintable(twiceName(name));
        EXPECT_EQ(two.size(), one.size() * 2);
        EXPECT_LE(meanDifference(one, shrink(two, 2)), pair.tolerance);

        // The same file format as the 1x picture, down to the BMP header the loader reads.
        EXPECT_EQ(QImageReader(asset(twiceName(name))).format(),
                  QImageReader(asset(name)).format());
        EXPECT_EQ(QImage(asset(twiceName(name))).hasAlphaChannel(),
                  QImage(asset(name)).hasAlphaChannel());
        if (name.endsWith(QStringLiteral(".bmp"))) {
            const QByteArray bytes = readAll(asset(twiceName(name)));
            ASSERT_GE(bytes.size(), 54);
            EXPECT_EQ(le(bytes, 2, 4), static_cast<std::uint32_t>(bytes.size()));
            EXPECT_EQ(le(bytes, 14, 4), 40u);  // BITMAPINFOHEADER
            EXPECT_EQ(le(bytes, 28, 2), 24u);  // bits per pixel
            EXPECT_EQ(le(bytes, 30, 4), 0u);   // no compression
        }
    }
}

// The look comparison above must tell pictures apart, or it proves nothing: the nearest
// different pictures differ by more than twice what a picture may differ from its twin.
TEST(HighDensityArtworkTest, LookComparisonTellsDifferentPicturesApart) {
    const std::pair<const char*, const char*> different[] = {
        {"Picture1.bmp", "Picture2.bmp"},
        {"Picture2.bmp", "Picture3.bmp"},
        {"stone_white.png", "stone_black.png"},
        {"glyph_save.bmp", "glyph_open.bmp"},
        {"icon.png", "about.png"},
    };
    for (const auto& [a, b] : different) {
        SCOPED_TRACE(std::string(a) + " against " + b);
        const QImage one = load(QString::fromLatin1(a));
        const QImage two = shrink(load(twiceName(QString::fromLatin1(b))), 2);
        const QSize size = one.size().boundedTo(two.size());
        EXPECT_GT(meanDifference(one.copy(0, 0, size.width(), size.height()),
                                 two.copy(0, 0, size.width(), size.height())),
                  2 * toleranceOf(a));
    }
}

double lum(const QImage& img, int x, int y) {
    return qGray(img.pixel(x, y));
}

// Each engraved line, two pixels dark then two pixels light at twice its 1x place, so stones
// drawn at twice the size still sit on the lines.
TEST(HighDensityArtworkTest, BoardGridLinesAreAtTwiceTheirPlaces) {
    for (const char* name :
         {"board@2x.jpg", "Picture1@2x.bmp", "Picture2@2x.bmp", "Picture3@2x.bmp"}) {
        SCOPED_TRACE(name);
        const QImage img = load(QString::fromLatin1(name));
        ASSERT_EQ(img.size(), QSize(1212, 860));
        for (int k = 1; k <= 15; ++k) {
            SCOPED_TRACE(k);
            const int c = 2 * (28 * k - 9);
            double dark = 0, light = 0, off = 0;
            int n = 0;
            for (int j = 1; j <= 14; ++j) {
                const int mid = 2 * (28 * j - 9 + 14);
                for (const bool across : {false, true}) {
                    const auto at = [&](int d) {
                        return across ? lum(img, mid, c + d) : lum(img, c + d, mid);
                    };
                    dark += std::max(at(0), at(1));
                    light += std::min(at(2), at(3));
                    off += (at(-10) + at(12)) / 2;
                    ++n;
                }
            }
            EXPECT_LT(dark / n, off / n - 30) << "dark groove";
            EXPECT_GT(light / n, off / n + 3) << "light edge";
        }
    }
}

// The fine disc is the round outline the 1x table traces: opaque well inside the table, clear
// well outside it, and partly opaque all along its edge, so the fine stones it cuts out have smooth
// edges. The fine stones' own outlines follow the table, a cell larger all round, so the disc's
// edge always cuts stone.
TEST(HighDensityArtworkTest, TheFineDiscHasASmoothEdgeAndTheStonesReachBeyondIt) {
    const QImage disc1 = load(QStringLiteral("disc.png"));
    const QImage disc2 = load(QStringLiteral("disc@2x.png"));
    ASSERT_EQ(disc2.size(), QSize(44, 44));
    const auto inTable = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 22 && y < 22 && qAlpha(disc1.pixel(x, y)) == 255;
    };
    std::array<int, 4> partlyByQuadrant{};
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            const QRgb p = disc2.pixel(x, y);
            const int cx = x / 2, cy = y / 2;
            const int around = inTable(cx - 1, cy) + inTable(cx + 1, cy) + inTable(cx, cy - 1) +
                               inTable(cx, cy + 1) + inTable(cx, cy);
            if (around == 5) {
                EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
            }
            if (around == 0) {
                EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
            }
            if (qAlpha(p) > 0) {
                EXPECT_EQ(p & 0xffffff, 0u) << x << "," << y;
            }
            if (qAlpha(p) > 0 && qAlpha(p) < 255) ++partlyByQuadrant[(y / 22) * 2 + x / 22];
        }
    }
    // The edge crosses about 35 pixels in each quarter of the circle.
    for (const int partly : partlyByQuadrant) EXPECT_GE(partly, 25);
    for (const char* name : {"stone_white@2x.png", "stone_black@2x.png"}) {
        SCOPED_TRACE(name);
        const QImage stone = load(QString::fromLatin1(name));
        ASSERT_EQ(stone.size(), QSize(44, 44));
        int larger = 0;
        for (int y = 0; y < 44; ++y) {
            for (int x = 0; x < 44; ++x) {
                const QRgb p = stone.pixel(x, y);
                ASSERT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255) << x << "," << y;
                // Pure white is the sprites' see-through colour.
                if (qAlpha(p) == 255) {
                    EXPECT_NE(p & 0xffffff, 0xffffffu) << x << "," << y;
                }
                const bool inDisc = qAlpha(disc2.pixel(x, y)) > 0;
                if (inDisc) {
                    EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
                }
                if (!inDisc && qAlpha(p) == 255) ++larger;
            }
        }
        EXPECT_GT(larger, 0) << "the stone reaches past the cut-out";
    }
}

TEST(HighDensityArtworkTest, GlyphsKeepTheSeeThroughKeyBottomLeft) {
    for (const char* name :
         {"glyph_save@2x.bmp", "glyph_new@2x.bmp", "glyph_open@2x.bmp", "glyph_undo@2x.bmp"}) {
        SCOPED_TRACE(name);
        const QImage glyph = load(QString::fromLatin1(name));
        ASSERT_EQ(glyph.size(), QSize(32, 32));
        EXPECT_EQ(glyph.pixel(0, 31), 0xffff00ffu);
    }
}

// The application icon in every size of the desktop's icon theme: square, see-through round
// the tile's corners, and the same picture as the program's own 32 x 32 icon.
TEST(DesktopIconTest, IconThemeSizesShowTheProgramsIcon) {
    const QImage icon = load(QStringLiteral("icon.png"));
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage themed = load(QStringLiteral("hicolor/%1x%1/apps/lumora.png").arg(size));
        ASSERT_EQ(themed.size(), QSize(size, size));
        EXPECT_TRUE(QImage(asset(QStringLiteral("hicolor/%1x%1/apps/lumora.png").arg(size)))
                        .hasAlphaChannel());
        EXPECT_LT(qAlpha(themed.pixel(0, 0)), 32);
        EXPECT_EQ(qAlpha(themed.pixel(size / 2, size / 2)), 255);
        // Compared on the finest grid both sizes divide into (32 x 32 down to 8 x 8).
        const int grid = std::gcd(32, size);
        EXPECT_LE(meanDifference(shrink(icon, 32 / grid), shrink(themed, size / grid)),
                  toleranceOf("icon.png"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
