// The small pictures: stones, the cut-out disc, button glyphs, icon and About picture.
#pragma once

#include <QImage>
#include <array>
#include <utility>

namespace artgen {

constexpr int kStoneSize = 22;

// First and last opaque column of the cut-out disc, row by row.
extern const std::array<std::pair<int, int>, kStoneSize> kDiscRows;

QImage PaintDisc();
// colourIndex 0: the white stone, 1: the black stone.
QImage PaintStone(int colourIndex);

enum class Glyph { Save, New, Open, Undo };
// 16 x 16, opaque; the bottom-left pixel holds the see-through key colour.
QImage PaintGlyph(Glyph glyph);
constexpr QRgb kGlyphKey = 0xffff00ff;

// A corner of a board with two black and two white stones. The icon (32 x 32) sits on a
// rounded wooden tile; the About picture (32 x 31) is square on an olive ground.
QImage PaintIcon();
QImage PaintAboutPicture();

}  // namespace artgen
