#include "ui/widgets/win_line_marker.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/board_geometry.h"

namespace lumora::ui {

namespace {

const QColor WonColour(220, 30, 30);
const QColor LostColour(30, 80, 220);

}  // namespace

WinLineMarker::WinLineMarker(QWidget* board, QWidget* parent) : QWidget(parent), board_(board) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QPointF WinLineMarker::stoneCentre(CellRef cell) const {
    return BoardGeometry(board_->pos()).stoneCentre(cell);
}

void WinLineMarker::mark(const std::vector<CellRef>& cells) {
    cells_ = cells;
    if (cells_.empty()) {
        hide();
        return;
    }
    // Just big enough for the rings, so the rest of the window never repaints for the mark.
    QRectF area;
    for (const CellRef cell : cells_) {
        const QPointF centre = stoneCentre(cell);
        area |= QRectF(centre - QPointF(RingRadius + 2, RingRadius + 2),
                       QSizeF(2 * RingRadius + 4, 2 * RingRadius + 4));
    }
    setGeometry(area.toAlignedRect());
    raise();
    show();
    update();
}

void WinLineMarker::paintEvent(QPaintEvent*) {
    if (cells_.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-pos());
    QColor colour = cells_.size() == 5 ? WonColour : LostColour;
    QPen ring(colour, 2.0);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    for (const CellRef cell : cells_)
        painter.drawEllipse(stoneCentre(cell), RingRadius - 1.0, RingRadius - 1.0);
    colour.setAlpha(170);
    painter.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(stoneCentre(cells_.front()), stoneCentre(cells_.back()));
}

}  // namespace lumora::ui
