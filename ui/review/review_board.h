// The review's board, painted at any size: the grid, the stones of the position shown with their
// move numbers, the last stone marked, 大师's best move ringed and, on request, the line it
// expects as numbered ghost stones.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>
#include <vector>

#include "ai/master/types.h"

namespace lumora::ui {

class ReviewBoard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Side = 15;

    explicit ReviewBoard(QWidget* parent = nullptr);

    // The game's moves, alternately from black, and how many of them are on the board.
    void setMoves(std::vector<master::Point> moves);
    void setShown(int count);
    int shown() const { return shown_; }
    // The board's wood (or marble, or crystal) and its lines, from the chosen look.
    void setColours(const QColor& board, const QColor& lines);
    const QColor& boardColour() const { return boardColour_; }
    void setNumbersShown(bool on);
    // 大师's choice in the position shown and the line it expects after it (the choice first).
    void setBest(std::optional<master::Point> best, std::vector<master::Point> line);
    void setLineShown(bool on);

    // Where a cell's centre lies in the widget now.
    QPointF cellCentre(master::Point p) const;

    QSize sizeHint() const override { return {520, 520}; }
    QSize minimumSizeHint() const override { return {240, 240}; }

  signals:
    // The wheel turned by `steps` notches: positive away from the person (back in the game).
    void wheelTurned(int steps);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // The distance between two lines and the centre of the top left cell.
    double pitch() const;
    QPointF origin() const;
    void paintStone(QPainter& painter, QPointF centre, double radius, bool black,
                    double opacity) const;

    std::vector<master::Point> moves_;
    int shown_ = 0;
    QColor boardColour_{222, 176, 105};
    QColor lineColour_{60, 40, 20};
    bool numbersShown_ = true;
    bool lineShown_ = false;
    std::optional<master::Point> best_;
    std::vector<master::Point> line_;
    int wheelRest_ = 0;  // eighths of a degree not yet a whole notch
};

}  // namespace lumora::ui
