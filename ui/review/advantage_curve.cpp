#include "ui/review/advantage_curve.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumora::ui {

namespace {

// A score this large (in the engine's units) draws the curve half way to the edge.
constexpr double HalfScore = 800.0;
// Short of the edge, which forced results keep for themselves.
constexpr double ScoreCeiling = 0.9;

}  // namespace

AdvantageCurve::AdvantageCurve(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    reset(0);
}

void AdvantageCurve::reset(int moves) {
    heights_.assign(static_cast<std::size_t>(std::max(0, moves) + 1), std::nullopt);
    marks_.assign(static_cast<std::size_t>(std::max(0, moves)), master::MoveMark::None);
    current_ = 0;
    update();
}

void AdvantageCurve::setAssessment(int position, const master::PositionAssessment& assessment) {
    if (position < 0 || position >= static_cast<int>(heights_.size())) return;
    heights_[static_cast<std::size_t>(position)] = heightOf(assessment);
    update();
}

void AdvantageCurve::setMark(int number, master::MoveMark mark) {
    if (number < 1 || number > static_cast<int>(marks_.size())) return;
    marks_[static_cast<std::size_t>(number - 1)] = mark;
    update();
}

void AdvantageCurve::setCurrent(int position) {
    current_ = position;
    update();
}

double AdvantageCurve::heightOf(const master::PositionAssessment& assessment) {
    if (assessment.winner) return *assessment.winner == master::Colour::Black ? 1.0 : -1.0;
    const double score = assessment.blackScore;
    return ScoreCeiling * score / (std::abs(score) + HalfScore);
}

QColor AdvantageCurve::markColour(master::MoveMark mark) {
    switch (mark) {
        case master::MoveMark::Blunder:
            return {210, 30, 30};
        case master::MoveMark::MissedWin:
            return {150, 40, 200};
        case master::MoveMark::Dubious:
            return {230, 140, 0};
        case master::MoveMark::Good:
            return {20, 150, 60};
        case master::MoveMark::None:
            break;
    }
    return {};
}

QRectF AdvantageCurve::plotArea() const {
    return QRectF(rect()).adjusted(6, 6, -6, -6);
}

double AdvantageCurve::xOf(int position) const {
    const QRectF area = plotArea();
    const int last = std::max<int>(1, static_cast<int>(heights_.size()) - 1);
    return area.left() + area.width() * position / last;
}

double AdvantageCurve::yOf(double height) const {
    const QRectF area = plotArea();
    return area.center().y() - height * area.height() / 2;
}

int AdvantageCurve::positionAt(double x) const {
    const QRectF area = plotArea();
    const int last = static_cast<int>(heights_.size()) - 1;
    if (last <= 0 || area.width() <= 0) return 0;
    const double share = (x - area.left()) / area.width();
    return std::clamp(static_cast<int>(std::lround(share * last)), 0, last);
}

void AdvantageCurve::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    painter.fillRect(rect(), QColor(250, 250, 247));
    // Black's half above, white's below, the edges the forced wins.
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), area.height() / 2),
                     QColor(225, 225, 225));
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawLine(QPointF(area.left(), area.center().y()),
                     QPointF(area.right(), area.center().y()));
    painter.setPen(QPen(QColor(190, 190, 190), 1, Qt::DashLine));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());

    QPainterPath path;
    bool started = false;
    for (std::size_t k = 0; k < heights_.size(); ++k) {
        if (!heights_[k]) continue;
        const QPointF point(xOf(static_cast<int>(k)), yOf(*heights_[k]));
        if (started) {
            path.lineTo(point);
        } else {
            path.moveTo(point);
            started = true;
        }
    }
    painter.setPen(QPen(QColor(40, 80, 170), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(Qt::NoPen);
    for (std::size_t n = 0; n < marks_.size(); ++n) {
        const std::size_t position = n + 1;
        if (marks_[n] == master::MoveMark::None || !heights_[position]) continue;
        painter.setBrush(markColour(marks_[n]));
        painter.drawEllipse(QPointF(xOf(static_cast<int>(position)), yOf(*heights_[position])), 4,
                            4);
    }

    painter.setPen(QPen(QColor(220, 30, 30), 1));
    const double x = xOf(current_);
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
}

void AdvantageCurve::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    emit positionClicked(positionAt(event->position().x()));
    event->accept();
}

}  // namespace lumora::ui
