/*
 * Turns clicks into board cells and paints marks over the board that the base class draws. Each
 * setter replaces its whole list and asks for a repaint, and paintEvent draws from the two lists.
 * A left press is only accepted; the release finds the cell through cellAt and emits cellClicked,
 * leaving it to the receiver to decide whether a stone goes there.
 */
#include "ui/analysis/analysis_board.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace lumora::ui {

AnalysisBoard::AnalysisBoard(QWidget* parent) : ReviewBoard(parent) {
    setCursor(Qt::PointingHandCursor);
}

void AnalysisBoard::setCandidates(std::vector<Candidate> candidates) {
    candidates_ = std::move(candidates);
    update();
}

void AnalysisBoard::setForbidden(std::vector<master::Point> points) {
    forbidden_ = std::move(points);
    update();
}

// Rounds to the nearest line on each axis: with a pitch of 40 and an origin at 20, x = 95 gives
// 1.875 and so column 2.
std::optional<master::Point> AnalysisBoard::cellAt(QPointF position) const {
    const double p = pitch();
    const QPointF o = origin();
    const int x = static_cast<int>(std::lround((position.x() - o.x()) / p));
    const int y = static_cast<int>(std::lround((position.y() - o.y()) / p));
    // Tested before cellCentre is asked, so that it is only given cells on the board.
    if (x < 0 || y < 0 || x >= Side || y >= Side) return std::nullopt;
    const QPointF centre = cellCentre({x, y});
    if (std::abs(position.x() - centre.x()) > p / 2 || std::abs(position.y() - centre.y()) > p / 2)
        return std::nullopt;
    return master::Point{x, y};
}

void AnalysisBoard::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here too; the stone goes down on the release.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        ReviewBoard::mousePressEvent(event);
}

void AnalysisBoard::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press, even from outside it, so dragging
    // off the board before letting go places nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        ReviewBoard::mouseReleaseEvent(event);
        return;
    }
    if (const auto cell = cellAt(event->position())) emit cellClicked(*cell);
    event->accept();
}

void AnalysisBoard::paintEvent(QPaintEvent* event) {
    // The base paints first; what is drawn after it lies on top of the stones and lines.
    ReviewBoard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double p = pitch();

    // Black's forbidden points: a small red cross.
    painter.setPen(QPen(QColor(200, 30, 30), std::max(1.5, p / 14), Qt::SolidLine, Qt::RoundCap));
    // Half the width of the cross, so a pitch of 50 gives arms of 8 pixels each way from the
    // centre.
    const double arm = p * 0.16;
    for (const master::Point& point : forbidden_) {
        const QPointF c = cellCentre(point);
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }

    // The best moves: a disc each with the value inside, the best one green.
    QFont font = painter.font();
    font.setBold(true);
    const double radius = p * 0.44;
    for (const Candidate& candidate : candidates_) {
        const QPointF c = cellCentre(candidate.at);
        painter.setPen(QPen(candidate.best ? QColor(10, 110, 40) : QColor(25, 70, 150),
                            std::max(1.0, p / 24)));
        painter.setBrush(candidate.best ? QColor(30, 170, 70, 215) : QColor(50, 110, 210, 190));
        painter.drawEllipse(c, radius, radius);
        // As large as fits inside the disc.
        int size = std::max(6, static_cast<int>(p * 0.36));
        // The size starts at 36% of the pitch and shrinks until the text fits: a pitch of 40
        // starts at 14 pixels with 33.4 to fill. At 6 it stops, even if the text is still too
        // wide.
        font.setPixelSize(size);
        while (size > 6 && QFontMetricsF(font).horizontalAdvance(candidate.value) > radius * 1.9) {
            font.setPixelSize(--size);
        }
        // The painter holds its own copy of the font, so the size found for this value has to be
        // set again for each disc.
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(c.x() - p / 2, c.y() - p / 2, p, p), Qt::AlignCenter,
                         candidate.value);
    }
}

}  // namespace lumora::ui
