// The mark over the stones that decided a finished game.
#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

#include "game/board.h"

namespace lumora::ui {

// Lies over the board picture, above every stone, and takes no mouse events: everything under it
// works as without it. It rings each stone of the run and joins their centres with a line: red for
// the five that won, blue for the six or more that lost for their maker.
class WinLineMarker : public QWidget {
    Q_OBJECT
  public:
    // `board`: the board picture, whose grid the cells are placed on; `parent` is its parent.
    explicit WinLineMarker(QWidget* board, QWidget* parent);

    // Marks `cells` (in order along their line) and shows the mark on top; no cells hide it.
    void mark(const std::vector<CellRef>& cells);
    const std::vector<CellRef>& cells() const { return cells_; }

    // The centre of the stone on `cell`, in the marker's parent's pixels, as the sprites lie.
    QPointF stoneCentre(CellRef cell) const;

    static constexpr int RingRadius = 13;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* board_;
    std::vector<CellRef> cells_;
};

}  // namespace lumora::ui
