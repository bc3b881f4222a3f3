// The advantage across the game: position k (after k stones) at x, black's advantage up and
// white's down; a forced win sits on the top or bottom edge. The judged moves' marks are coloured
// dots on the curve, the position shown a vertical line; a click picks the position under it.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>
#include <vector>

#include "ai/master/review.h"

namespace lumora::ui {

class AdvantageCurve : public QWidget {
    Q_OBJECT
  public:
    explicit AdvantageCurve(QWidget* parent = nullptr);

    // A game of `moves` stones, nothing known yet.
    void reset(int moves);
    // What the engine saw in position `position` (0 the empty board).
    void setAssessment(int position, const master::PositionAssessment& assessment);
    // The mark of move `number` (1-based), drawn at the position it left.
    void setMark(int number, master::MoveMark mark);
    void setCurrent(int position);

    // The curve's height for a score from black's side: -1 .. 1, a forced result at the edge.
    static double heightOf(const master::PositionAssessment& assessment);
    // The colour a mark is shown in, in the list and on the curve (invalid for none).
    static QColor markColour(master::MoveMark mark);
    // The position drawn nearest to x, and the x a position is drawn at.
    int positionAt(double x) const;
    double xOf(int position) const;

    QSize sizeHint() const override { return {400, 120}; }
    QSize minimumSizeHint() const override { return {160, 60}; }

  signals:
    void positionClicked(int position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    double yOf(double height) const;
    QRectF plotArea() const;

    std::vector<std::optional<double>> heights_;  // by position
    std::vector<master::MoveMark> marks_;         // by move number - 1
    int current_ = 0;
};

}  // namespace lumora::ui
