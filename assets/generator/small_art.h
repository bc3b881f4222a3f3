// The small pictures: stones, the cut-out disc, button glyphs, icon and About picture.
#pragma once

#include <QImage>
#include <array>
#include <utility>

namespace artgen {

constexpr int StoneSize = 22;

// First and last opaque column of the cut-out disc, row by row.
extern const std::array<std::pair<int, int>, StoneSize> DiscRows;

// Every picture below can be painted at scale 2 for high-density screens: the same drawing at
// twice the pixels in each direction. The stones' own outlines follow the cut-out table (DiscRows)
// at both scales, each of its cells a scale x scale block, grown by one cell. The disc is the
// table itself at scale 1, opaque or see-through; at scale 2 it is the round outline the table
// traces, with partly opaque pixels along its edge.
QImage paintDisc(int scale = 1);
// colourIndex 0: the white stone, 1: the black stone.
QImage paintStone(int colourIndex, int scale = 1);

enum class Glyph { Save, New, Open, Undo };
// 16 x 16 (32 x 32 at scale 2), opaque; the bottom-left pixel holds the see-through key
// colour. Only scales 1 and 2 are drawn.
QImage paintGlyph(Glyph glyph, int scale = 1);
constexpr QRgb GlyphKey = 0xffff00ff;

// A corner of a board with two black and two white stones. The icon (32 x 32) sits on a
// rounded wooden tile; the About picture (32 x 31) is square on an olive ground.
// The icon is painted at any size in pixels (the desktop's icon theme wants 16 to 256).
QImage paintIcon(int size = 32);
QImage paintAboutPicture(int scale = 1);

}  // namespace artgen
