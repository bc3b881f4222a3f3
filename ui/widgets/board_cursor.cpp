#include "ui/widgets/board_cursor.h"

#include <QPainter>

namespace lumora::ui {

BoardCursor::BoardCursor(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(Size, Size);
    hide();
}

void BoardCursor::showAt(QPoint centre) {
    move(centre - QPoint(Size / 2, Size / 2));
    raise();
    show();
    update();
}

void BoardCursor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF frame = QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 6));
    painter.drawRoundedRect(frame, 5, 5);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 4));
    painter.drawRoundedRect(frame, 5, 5);
    painter.setPen(QPen(QColor(40, 200, 255), 2));
    painter.drawRoundedRect(frame, 5, 5);
}

}  // namespace lumora::ui
