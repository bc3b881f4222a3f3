// Checks the artwork the build paints against what the program relies on: sizes, formats, the
// grid under the stones, the gauge's frame, the stones' see-through colour and the cut-out disc.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>

namespace lumora::ui {
namespace {

QString asset(const char* name) {
    return QStringLiteral(LUMORA_ASSETS_DIR "/") + name;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t le32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t le16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// The header fields the program's loader cares about: an uncompressed 24-bit Windows bitmap.
void expectBmp24(const char* name, int width, int height) {
    SCOPED_TRACE(name);
    const QByteArray bytes = readAll(asset(name));
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(le32(bytes, 14), 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(static_cast<int>(le32(bytes, 18)), width);
    EXPECT_EQ(static_cast<int>(le32(bytes, 22)), height);
    EXPECT_EQ(le16(bytes, 28), 24);
    EXPECT_EQ(le32(bytes, 30), 0u);  // BI_RGB, no compression
    const QImage image(asset(name));
    EXPECT_EQ(image.size(), QSize(width, height));
}

double lum(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

int gridLine(int k) {
    return 28 * k - 9;
}

const char* const BoardPictures[] = {"board.jpg", "Picture1.bmp", "Picture2.bmp", "Picture3.bmp"};

TEST(BoardArtworkTest, BoardPicturesHaveTheWindowsSizeAndFormat) {
    const QImage board(asset("board.jpg"));
    ASSERT_FALSE(board.isNull());
    EXPECT_EQ(board.size(), QSize(606, 430));
    // Baseline JPEG: a SOF0 frame and no progressive SOF2 (0xFF never precedes 0xC0/0xC2 in
    // the coded data, where it is always stuffed).
    const QByteArray bytes = readAll(asset("board.jpg"));
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2)));
    for (const char* look : {"Picture1.bmp", "Picture2.bmp", "Picture3.bmp"}) {
        expectBmp24(look, 606, 430);
    }
}

// Every grid line is engraved: a dark pixel row on the line itself with a light one just
// after it, and plain board between the lines, so the stones sit on the lines.
TEST(BoardArtworkTest, GridLinesAreEngravedAt28kMinus9) {
    for (const char* name : BoardPictures) {
        SCOPED_TRACE(name);
        const QImage img(asset(name));
        ASSERT_EQ(img.size(), QSize(606, 430));
        for (int k = 1; k <= 15; ++k) {
            SCOPED_TRACE(k);
            const int c = gridLine(k);
            double onV = 0, afterV = 0, offV = 0, onH = 0, afterH = 0, offH = 0;
            int n = 0;
            for (int j = 1; j <= 14; ++j) {
                const int mid = gridLine(j) + 14;  // half-way between two lines
                onV += lum(img, c, mid);
                afterV += lum(img, c + 1, mid);
                offV += (lum(img, c - 5, mid) + lum(img, c + 6, mid)) / 2;
                onH += lum(img, mid, c);
                afterH += lum(img, mid, c + 1);
                offH += (lum(img, mid, c - 5) + lum(img, mid, c + 6)) / 2;
                ++n;
            }
            EXPECT_LT(onV / n, offV / n - 30) << "vertical line";
            EXPECT_GT(afterV / n, offV / n + 3) << "vertical light edge";
            EXPECT_LT(onH / n, offH / n - 30) << "horizontal line";
            EXPECT_GT(afterH / n, offH / n + 3) << "horizontal light edge";
        }
        // Nothing engraved beyond the grid: the next column of lines would be at 439.
        double beyond = 0, inside = 0;
        for (int y = 40; y < 400; ++y) {
            beyond += lum(img, gridLine(15) + 8, y);
            inside += lum(img, gridLine(15) + 14, y);
        }
        EXPECT_NEAR(beyond / 360, inside / 360, 20);
    }
}

// The gauge sits at 443..576 x 72..89 inside a thin sunken frame 443..578 x 71..90.
TEST(BoardArtworkTest, GaugeFrameIsAThinSunkenRectangle) {
    for (const char* name : BoardPictures) {
        SCOPED_TRACE(name);
        const QImage img(asset(name));
        double top = 0, above = 0, bottom = 0, inside = 0;
        for (int x = 450; x <= 570; ++x) {
            top += lum(img, x, 71);
            above += lum(img, x, 69);
            bottom += lum(img, x, 90);
            inside += lum(img, x, 85);
        }
        EXPECT_LT(top / 121, above / 121 - 15);
        EXPECT_GT(bottom / 121, inside / 121 + 15);
        double right = 0, gap = 0;
        for (int y = 73; y <= 88; ++y) {
            right += lum(img, 578, y);
            gap += lum(img, 577, y);
        }
        EXPECT_GT(right / 16, gap / 16 + 15);
    }
}

TEST(StoneArtworkTest, DiscMaskIsExactlyTheCutOut) {
    const std::array<std::pair<int, int>, 22> rows = {{
        {7, 14}, {6, 16}, {4, 17}, {3, 18}, {2, 19}, {1, 20}, {1, 20}, {0, 21},
        {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {1, 20},
        {1, 20}, {2, 19}, {3, 18}, {4, 17}, {6, 16}, {7, 14},
    }};
    const QImage disc = QImage(asset("disc.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(disc.size(), QSize(22, 22));
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 22; ++x) {
            const QRgb p = disc.pixel(x, y);
            const bool inside = x >= rows[y].first && x <= rows[y].second;
            EXPECT_EQ(qAlpha(p), inside ? 255 : 0) << "x " << x << " y " << y;
            if (inside) {
                EXPECT_EQ(p & 0xffffff, 0u) << "x " << x << " y " << y;
            }
        }
    }
}

TEST(StoneArtworkTest, StonesAreShadedBallsWithoutPureWhite) {
    const QImage disc = QImage(asset("disc.png")).convertToFormat(QImage::Format_ARGB32);
    double mean[2] = {0, 0};
    const char* const names[2] = {"stone_white.png", "stone_black.png"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const QImage stone = QImage(asset(names[i])).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(stone.size(), QSize(22, 22));
        EXPECT_TRUE(stone.hasAlphaChannel());
        int larger = 0, shown = 0;
        double lo = 255, hi = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 22; ++x) {
                const QRgb p = stone.pixel(x, y);
                EXPECT_NE(p & 0xffffff, 0xffffffu) << "pure white at " << x << "," << y;
                EXPECT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255);
                const bool inDisc = qAlpha(disc.pixel(x, y)) == 255;
                // The stone covers the whole cut-out and a little more.
                if (inDisc) {
                    EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
                }
                if (!inDisc && qAlpha(p) == 255) ++larger;
                if (inDisc) {
                    const double l = qGray(p);
                    mean[i] += l;
                    lo = std::min(lo, l);
                    hi = std::max(hi, l);
                    ++shown;
                }
            }
        }
        EXPECT_GT(larger, 0);
        mean[i] /= shown;
        EXPECT_GT(hi - lo, 60) << "shaded, with a highlight";
        if (i == 0) {
            EXPECT_LE(hi, 240);
        }
    }
    EXPECT_GT(mean[0], mean[1] + 100);
}

TEST(GlyphArtworkTest, GlyphsAre16x16With24BitsAndAKeyColourBottomLeft) {
    for (const char* name :
         {"glyph_save.bmp", "glyph_new.bmp", "glyph_open.bmp", "glyph_undo.bmp"}) {
        expectBmp24(name, 16, 16);
        SCOPED_TRACE(name);
        const QImage glyph(asset(name));
        const QRgb key = glyph.pixel(0, 15);
        int drawn = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) drawn += glyph.pixel(x, y) != key;
        }
        EXPECT_GT(drawn, 40);
        EXPECT_LT(drawn, 200);
        // The corners are see-through too, so the picture does not show a coloured square.
        EXPECT_EQ(glyph.pixel(0, 0), key);
        EXPECT_EQ(glyph.pixel(15, 0), key);
        EXPECT_EQ(glyph.pixel(15, 15), key);
    }
}

TEST(GlyphArtworkTest, TrianglesPointTheRightWayInTheirColours) {
    // "重新": blue, pointing right (more drawn pixels on the left half); "悔棋": red, left.
    const struct {
        const char* name;
        bool pointsRight;
        bool blue;
    } cases[] = {{"glyph_new.bmp", true, true}, {"glyph_undo.bmp", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage glyph(asset(c.name));
        const QRgb key = glyph.pixel(0, 15);
        int left = 0, right = 0, blue = 0, red = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb p = glyph.pixel(x, y);
                if (p == key) continue;
                (x < 8 ? left : right) += 1;
                blue += qBlue(p) > qRed(p) + 60;
                red += qRed(p) > qBlue(p) + 60;
            }
        }
        EXPECT_EQ(left > right, c.pointsRight);
        EXPECT_GT(c.blue ? blue : red, 30);
    }
}

TEST(IconArtworkTest, IconAndAboutPictureHaveTheirSizes) {
    const QImage icon(asset("icon.png"));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    const QImage about(asset("about.png"));
    EXPECT_EQ(about.size(), QSize(32, 31));
    // Olive ground: more red and green than blue, at a corner away from the stones.
    const QRgb ground = about.pixel(2, 28);
    EXPECT_GT(qGreen(ground), qBlue(ground) + 40);
    EXPECT_GT(qRed(ground), qBlue(ground) + 40);
}

}  // namespace
}  // namespace lumora::ui
