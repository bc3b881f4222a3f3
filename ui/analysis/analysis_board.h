// The analysis board: the review's board, on which stones are placed by a click, 大师's best
// moves are marked with their values, and black's forbidden points under renju are crossed.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "ui/review/review_board.h"

namespace lumora::ui {

class AnalysisBoard : public ReviewBoard {
    Q_OBJECT
  public:
    // One of the best moves: its cell and its value as the board writes it.
    struct Candidate {
        master::Point at;
        QString value;
        bool best = false;
    };

    explicit AnalysisBoard(QWidget* parent = nullptr);

    void setCandidates(std::vector<Candidate> candidates);
    const std::vector<Candidate>& candidates() const { return candidates_; }
    void setForbidden(std::vector<master::Point> points);
    const std::vector<master::Point>& forbidden() const { return forbidden_; }

    // The intersection under a point of the widget: the nearest one, within half the distance
    // between two lines; none off the board.
    std::optional<master::Point> cellAt(QPointF position) const;

  signals:
    void cellClicked(lumora::master::Point cell);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::vector<Candidate> candidates_;
    std::vector<master::Point> forbidden_;
};

}  // namespace lumora::ui
