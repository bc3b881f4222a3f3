// The board as the person sees it: its picture, a sprite for every stone, the blink of the newest
// stone, the hint's ring, the mark over the run that decided a game, and the keyboard's frame.
#pragma once

#include <QImage>
#include <array>
#include <optional>
#include <vector>

#include "game/board.h"
#include "ui/board_geometry.h"
#include "ui/widgets/picture.h"

class QTimer;

namespace lumora::ui {

class BoardCursor;
class HintMarker;
class StoneSprite;
class WinLineMarker;

// The board picture itself, clicks included (Picture::clicked, in its own pixels; grid() maps
// them to cells). The stones and the marks are not its children but lie beside it on its parent,
// stacked above it in the order they come: a look smaller than the built-in picture leaves the
// stones where they are, painted over the window's background instead of cut off with the picture.
//
// The board also takes the keyboard. The first arrow key (or Enter or Space) shows a frame round
// the newest stone's cell, or the centre on an empty board; the arrow keys move it a cell at a
// time, up to the edges; Enter or Space then choose its cell (cellChosen), as a click there
// would; Esc hides it. Nothing shows until a key is used, and the mouse moved over the board or
// pressed on it hides the frame again. Tab away hides it too, Tab back shows it afresh: it is
// the board's visible focus.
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

    // The keyboard's cell while its frame is shown.
    std::optional<CellRef> cursorCell() const;
    BoardCursor* cursor() const { return cursor_; }

  signals:
    // Enter or Space on the keyboard's cell.
    void cellChosen(CellRef cell);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // The frame on `cell`, which keeps it until the pointer moves from where it is now.
    void showCursor(CellRef cell);
    void hideCursor();
    // The arrow keys' step; the first key only shows the frame where it starts.
    void moveCursor(int columns, int rows);
    // Where the frame starts: the newest stone, else the centre.
    CellRef cursorStart() const;
    // The marks and stones come on top as they are made; the frame stays above them.
    void keepCursorOnTop();
    void onBlinkTick();
    // The newest stone's number: the highest that has a sprite; 0 with none.
    int newestStone() const;
    // Paints the sprite's picture unless it has one painted for it already.
    void paintStone(StoneSprite& stone);

    QTimer* blinkTimer_ = nullptr;
    HintMarker* hintMarker_ = nullptr;
    WinLineMarker* winLineMarker_ = nullptr;
    BoardCursor* cursor_ = nullptr;
    CellRef cursorCell_{(PlaySide + 1) / 2, (PlaySide + 1) / 2};
    bool cursorShown_ = false;
    QPoint cursorPointer_;  // where the pointer was when the keys last moved the frame
    // The stone images: white, black, and the disc whose mask cuts the stones out.
    QImage whiteStone_, blackStone_, disc_;
    QImage stoneMask_;
    std::array<QImage, 2> twiceStones_;  // the cut-out stones for fine screens, by colour
    std::array<StoneSprite*, MaxMoves + 1> sprites_{};  // by move number, 1-based
    std::array<CellRef, MaxMoves + 1> cells_{};         // their cells, likewise
};

}  // namespace lumora::ui
