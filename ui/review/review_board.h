// The review's board, painted at any size: the grid, the stones of the position shown with their
// move numbers, the last stone marked, 大师's best move ringed and, on request, the line it
// expects as ghost stones numbered on from the position's moves. The analysis board paints on it.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "ai/master/types.h"
#include "ui/widgets/keyboard_focus.h"

namespace lumora::ui {

// It takes no focus unless its window gives it a policy; with one, a focus the keyboard brought
// (Tab) shows as a frame round the board.
class ReviewBoard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Side = 15;

    explicit ReviewBoard(QWidget* parent = nullptr);

    // The game's moves, alternately from black, and how many of them are on the board.
    void setMoves(std::vector<master::Point> moves);
    // The colour of each move, for stones that do not take turns; empty: alternately from black.
    void setStoneColours(std::vector<master::Colour> colours);
    void setShown(int count);
    int shown() const { return shown_; }
    // The board's wood (or marble, or crystal) and its lines, from the chosen look.
    void setColours(const QColor& board, const QColor& lines);
    // The same from the look's picture (null: the built-in wood).
    void setLook(const QImage& picture);
    const QColor& boardColour() const { return boardColour_; }
    void setNumbersShown(bool on);
    // 大师's choice in the position shown and the line it expects after it (the choice first).
    void setBest(std::optional<master::Point> best, std::vector<master::Point> line);
    void setLineShown(bool on);
    // The colour of the line's first stone and its number; by default the side to move after
    // the moves shown, numbered as the move after them (a line after move 12 starts at 13).
    void setLineStart(std::optional<master::Colour> colour,
                      std::optional<int> number = std::nullopt);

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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The distance between two lines and the centre of the top left cell.
    double pitch() const;
    QPointF origin() const;
    void paintStone(QPainter& painter, QPointF centre, double radius, bool black,
                    double opacity) const;

  private:
    bool blackStone(int k) const;

    std::vector<master::Point> moves_;
    std::vector<master::Colour> stoneColours_;
    int shown_ = 0;
    QColor boardColour_{222, 176, 105};
    QColor lineColour_{60, 40, 20};
    bool numbersShown_ = true;
    bool lineShown_ = false;
    std::optional<master::Point> best_;
    std::vector<master::Point> line_;
    std::optional<master::Colour> lineFirst_;
    std::optional<int> lineNumber_;  // none: the move after those shown
    int wheelRest_ = 0;              // eighths of a degree not yet a whole notch
    KeyboardFocus keyboardFocus_;
};

}  // namespace lumora::ui
