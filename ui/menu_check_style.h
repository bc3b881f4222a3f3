// The look of the menus' check marks.
#pragma once

#include <QProxyStyle>

namespace lumora::ui {

// Shows a menu's check marks as plain ticks beside the checked items and nothing beside the
// others, instead of the style's check boxes, also for the items of an exclusive group (which the
// style would give radio buttons). Give it to each QMenu.
class MenuCheckStyle : public QProxyStyle {
    Q_OBJECT
  public:
    MenuCheckStyle() = default;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace lumora::ui
