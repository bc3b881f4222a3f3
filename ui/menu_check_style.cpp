#include "ui/menu_check_style.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOption>

namespace lumora::ui {

void MenuCheckStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr &&
        item->checkType == QStyleOptionMenuItem::Exclusive) {
        // Items of a group are ticked like any other checkable item.
        QStyleOptionMenuItem plain(*item);
        plain.checkType = QStyleOptionMenuItem::NonExclusive;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MenuCheckStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (element != PE_IndicatorCheckBox || qobject_cast<const QMenu*>(widget) == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!(option->state & State_On)) return;
    const QRectF r = QRectF(option->rect).adjusted(2, 2, -2, -2);
    const QColor ink = option->state & State_Selected ? option->palette.highlightedText().color()
                                                      : option->palette.text().color();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QPolygonF({{r.left() + r.width() * 0.15, r.top() + r.height() * 0.55},
                                     {r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.12},
                                     {r.right() - r.width() * 0.1, r.top() + r.height() * 0.15}}));
    painter->restore();
}

}  // namespace lumora::ui
