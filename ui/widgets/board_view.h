// The board as the person sees it: its picture, a sprite for every stone, the blink of the newest
// stone, the hint's ring and the mark over the run that decided a game.
#pragma once

#include <QImage>
#include <array>
#include <vector>

#include "game/board.h"
#include "ui/board_geometry.h"
#include "ui/widgets/picture.h"

class QTimer;

namespace lumora::ui {

class HintMarker;
class StoneSprite;
class WinLineMarker;

// The board picture itself, clicks included (Picture::clicked, in its own pixels; grid() maps
// them to cells). The stones and the marks are not its children but lie beside it on its parent,
// stacked above it in the order they come: a look smaller than the built-in picture leaves the
// stones where they are, painted over the window's background instead of cut off with the picture.
class BoardView : public Picture {
    Q_OBJECT
  public:
    // Shows the built-in look. The hint's ring is made at once (hidden); the run's mark when a
    // game first ends.
    explicit BoardView(QWidget* parent);

    // Where the cells lie, in the parent's pixels.
    BoardGeometry grid() const { return BoardGeometry(pos()); }

    // Shows another look, `twice` the version twice as fine (null for none), and paints every
    // stone again.
    void setLook(const QImage& picture, const QImage& twice);

    // The sprites, by move number k (1..225). placeStone makes stone k's sprite on `cell`, black
    // or white, on top of everything; showStone shows it again after the blink hid it; raiseStone
    // puts it back on top; removeStone frees it.
    void placeStone(int k, CellRef cell, bool black);
    void showStone(int k);
    void raiseStone(int k);
    void removeStone(int k);
    // Null when stone k has no sprite.
    StoneSprite* sprite(int k) const;
    // Whether any stone has its sprite.
    bool hasStones() const { return newestStone() != 0; }
    // The disc's cut-out, made when the first stone is painted (null before).
    const QImage& stoneMask() const { return stoneMask_; }

    // The newest stone blinks while this is on (it is at first).
    void setBlinking(bool on);

    // The hint's ring on `cell`, until clearHint takes it away or it fades out by itself
    // (HintMarker).
    void showHint(CellRef cell);
    void clearHint();

    // Marks the run that decided the game; an empty run takes the mark away.
    void markRun(const std::vector<CellRef>& run);
    // Null until a game first ends.
    WinLineMarker* winLineMarker() const { return winLineMarker_; }

  private:
    void onBlinkTick();
    // The newest stone's number: the highest that has a sprite; 0 with none.
    int newestStone() const;
    // Paints the sprite's picture unless it has one painted for it already.
    void paintStone(StoneSprite& stone);

    QTimer* blinkTimer_ = nullptr;
    HintMarker* hintMarker_ = nullptr;
    WinLineMarker* winLineMarker_ = nullptr;
    // The stone images: white, black, and the disc whose mask cuts the stones out.
    QImage whiteStone_, blackStone_, disc_;
    QImage stoneMask_;
    std::array<QImage, 2> twiceStones_;  // the cut-out stones for fine screens, by colour
    std::array<StoneSprite*, MaxMoves + 1> sprites_{};  // by move number, 1-based
};

}  // namespace lumora::ui
