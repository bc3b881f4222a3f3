#include "ui/review/review_board.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <utility>

namespace lumora::ui {

namespace {

// The wheel's notch in eighths of a degree.
constexpr int WheelNotch = 120;

}  // namespace

ReviewBoard::ReviewBoard(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

void ReviewBoard::setMoves(std::vector<master::Point> moves) {
    moves_ = std::move(moves);
    shown_ = std::min<int>(shown_, static_cast<int>(moves_.size()));
    update();
}

void ReviewBoard::setStoneColours(std::vector<master::Colour> colours) {
    stoneColours_ = std::move(colours);
    update();
}

bool ReviewBoard::blackStone(int k) const {
    if (k < static_cast<int>(stoneColours_.size()))
        return stoneColours_[static_cast<std::size_t>(k)] == master::Colour::Black;
    return k % 2 == 0;
}

void ReviewBoard::setShown(int count) {
    shown_ = std::clamp(count, 0, static_cast<int>(moves_.size()));
    update();
}

void ReviewBoard::setColours(const QColor& board, const QColor& lines) {
    boardColour_ = board;
    lineColour_ = lines;
    update();
}

void ReviewBoard::setLook(const QImage& picture) {
    // The look's average for the wood, a darker shade of it for the lines; the middle of the
    // picture only, so that the frame around the board stays out of it.
    if (picture.isNull()) {
        setColours(QColor(222, 176, 105), QColor(60, 40, 20));
        return;
    }
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    quint64 count = 0;
    const int x0 = image.width() / 8;
    const int y0 = image.height() / 8;
    for (int y = y0; y < image.height() - y0; ++y)
        for (int x = x0; x < image.width() - x0; ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += static_cast<quint64>(qRed(pixel));
            green += static_cast<quint64>(qGreen(pixel));
            blue += static_cast<quint64>(qBlue(pixel));
            ++count;
        }
    if (count == 0) {
        setColours(QColor(222, 176, 105), QColor(60, 40, 20));
        return;
    }
    const QColor board(static_cast<int>(red / count), static_cast<int>(green / count),
                       static_cast<int>(blue / count));
    setColours(board, board.darker(320));
}

void ReviewBoard::setNumbersShown(bool on) {
    numbersShown_ = on;
    update();
}

void ReviewBoard::setBest(std::optional<master::Point> best, std::vector<master::Point> line) {
    best_ = best;
    line_ = std::move(line);
    update();
}

void ReviewBoard::setLineShown(bool on) {
    lineShown_ = on;
    update();
}

void ReviewBoard::setLineStart(std::optional<master::Colour> colour, std::optional<int> number) {
    lineFirst_ = colour;
    lineNumber_ = number;
    update();
}

double ReviewBoard::pitch() const {
    // Room for the coordinates: one pitch on every side.
    const double side = std::min(width(), height());
    return side / (Side + 1);
}

QPointF ReviewBoard::origin() const {
    const double p = pitch();
    const double boardSide = p * (Side + 1);
    return {(width() - boardSide) / 2 + p, (height() - boardSide) / 2 + p};
}

QPointF ReviewBoard::cellCentre(master::Point point) const {
    const double p = pitch();
    const QPointF o = origin();
    return {o.x() + point.x * p, o.y() + point.y * p};
}

void ReviewBoard::paintStone(QPainter& painter, QPointF centre, double radius, bool black,
                             double opacity) const {
    painter.save();
    painter.setOpacity(opacity);
    QRadialGradient shade(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    if (black) {
        shade.setColorAt(0, QColor(110, 110, 110));
        shade.setColorAt(1, QColor(10, 10, 10));
    } else {
        shade.setColorAt(0, QColor(255, 255, 255));
        shade.setColorAt(1, QColor(200, 200, 195));
    }
    painter.setBrush(shade);
    painter.setPen(
        QPen(black ? QColor(0, 0, 0) : QColor(120, 120, 120), std::max(1.0, radius / 14)));
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void ReviewBoard::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double p = pitch();
    const QPointF o = origin();
    const double last = p * (Side - 1);

    // The board with a margin of half a pitch around the lines; the coordinates outside it.
    painter.fillRect(rect(), palette().window());
    const QRectF wood(o.x() - p * 0.6, o.y() - p * 0.6, last + p * 1.2, last + p * 1.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(boardColour_);
    painter.drawRoundedRect(wood, p * 0.15, p * 0.15);
    if (hasFocus() && keyboardFocus_.fromKeyboard()) {
        painter.setPen(QPen(palette().highlight().color(), std::max(2.0, p / 12)));
        painter.setBrush(Qt::NoBrush);
        const double out = p * 0.12;
        painter.drawRoundedRect(wood.adjusted(-out, -out, out, out), p * 0.2, p * 0.2);
    }

    painter.setPen(QPen(lineColour_, std::max(1.0, p / 28)));
    for (int i = 0; i < Side; ++i) {
        painter.drawLine(QPointF(o.x(), o.y() + i * p), QPointF(o.x() + last, o.y() + i * p));
        painter.drawLine(QPointF(o.x() + i * p, o.y()), QPointF(o.x() + i * p, o.y() + last));
    }
    painter.setPen(QPen(lineColour_, std::max(1.5, p / 14)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(o.x(), o.y(), last, last));
    painter.setBrush(lineColour_);
    painter.setPen(Qt::NoPen);
    for (const auto& [x, y] :
         std::array<std::pair<int, int>, 5>{{{3, 3}, {11, 3}, {7, 7}, {3, 11}, {11, 11}}})
        painter.drawEllipse(cellCentre({x, y}), p / 9, p / 9);

    QFont font = painter.font();
    font.setPixelSize(std::max(7, static_cast<int>(p * 0.38)));
    painter.setFont(font);
    painter.setPen(palette().windowText().color());
    for (int i = 0; i < Side; ++i) {
        const QString column(QChar('a' + i));
        const QString row = QString::number(Side - i);
        painter.drawText(QRectF(o.x() + i * p - p / 2, o.y() + last + p * 0.6, p, p * 0.4),
                         Qt::AlignCenter, column);
        painter.drawText(QRectF(o.x() - p, o.y() + i * p - p / 2, p * 0.4, p), Qt::AlignCenter,
                         row);
    }

    const double radius = p * 0.46;
    QFont numberFont = font;
    numberFont.setPixelSize(std::max(6, static_cast<int>(p * 0.36)));
    painter.setFont(numberFont);
    for (int k = 0; k < shown_; ++k) {
        const bool black = blackStone(k);
        const QPointF centre = cellCentre(moves_[static_cast<std::size_t>(k)]);
        paintStone(painter, centre, radius, black, 1.0);
        const bool lastStone = k == shown_ - 1;
        if (numbersShown_) {
            // The last stone's number too in the stone's own contrast: the red ring marks it, and
            // red on black could not be read.
            painter.setPen(black ? Qt::white : Qt::black);
            painter.drawText(QRectF(centre.x() - p / 2, centre.y() - p / 2, p, p), Qt::AlignCenter,
                             QString::number(k + 1));
        } else if (lastStone) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(220, 30, 30));
            painter.drawEllipse(centre, radius / 4, radius / 4);
        }
        if (lastStone && numbersShown_) {
            painter.setPen(QPen(QColor(220, 30, 30), std::max(1.0, p / 20)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, radius, radius);
        }
    }

    // The expected line as ghost stones, the side to move first, numbered on from the stones on
    // the board as the moves they would be (unless told otherwise): no two stones carry the same
    // number.
    if (lineShown_) {
        const bool firstBlack = lineFirst_ ? *lineFirst_ == master::Colour::Black : shown_ % 2 == 0;
        const int firstNumber = lineNumber_.value_or(shown_ + 1);
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const bool black = firstBlack == (i % 2 == 0);
            const QPointF centre = cellCentre(line_[i]);
            paintStone(painter, centre, radius, black, 0.45);
            painter.setPen(black ? QColor(255, 255, 255) : QColor(0, 0, 0));
            painter.drawText(QRectF(centre.x() - p / 2, centre.y() - p / 2, p, p), Qt::AlignCenter,
                             QString::number(firstNumber + static_cast<int>(i)));
        }
    }
    if (best_) {
        painter.setPen(QPen(QColor(20, 160, 60), std::max(2.0, p / 10)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(cellCentre(*best_), radius * 0.9, radius * 0.9);
    }
}

void ReviewBoard::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void ReviewBoard::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_.focusOut(event->reason());
    update();
    QWidget::focusOutEvent(event);
}

void ReviewBoard::wheelEvent(QWheelEvent* event) {
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / WheelNotch;
    wheelRest_ -= steps * WheelNotch;
    if (steps != 0) emit wheelTurned(steps);
    event->accept();
}

}  // namespace lumora::ui
