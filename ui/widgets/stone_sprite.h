// One stone on the board.
#pragma once

#include <QImage>

#include "ui/board_geometry.h"
#include "ui/widgets/picture.h"

namespace lumora::ui {

// A 22 x 22 picture laid over the board, whose pure white pixels are see-through. Its picture is
// the stone image cut out by the disc (see BoardView::paintStone), or a copy of the finished
// picture of the stone two moves earlier, which has the same colour.
class StoneSprite : public Picture {
    Q_OBJECT
  public:
    static constexpr int Size = BoardGeometry::StoneSize;
    static constexpr QRgb SeeThrough = 0xffffffff;  // pure white

    enum Colour { White = 0, Black = 1 };

    StoneSprite(Colour colour, QWidget* parent);

    Colour colour() const { return colour_; }
    // Set while the sprite still waits for a picture painted for it; a copied picture leaves it
    // set (deliberately: that is how the stones have always been drawn, and the window's tests
    // check it), and a change of the board look sets it again for every stone.
    bool needsPicture() const { return needsPicture_; }
    void setNeedsPicture(bool needs) { needsPicture_ = needs; }

    // Takes over the finished picture of another stone of the same colour.
    void copyPictureOf(const StoneSprite& other);

  private:
    Colour colour_;
    bool needsPicture_ = true;
};

// Draws an image of the stone list onto a bitmap as the form library's image list does: a bitmap
// of another size becomes a white 22 x 22 one first; then the image's opaque pixels are copied.
void drawListImage(QImage& bitmap, const QImage& image);

}  // namespace lumora::ui
