#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace lumora::ui {

namespace {

// Gap between the owner's frame and a window opened beside it.
constexpr int Gap = 8;

// The frame the window manager gives owner's windows, around the client area: owner's own
// frame, which is all there is to go by before the new window is shown (none off screen).
QMargins frameOf(const QWidget& owner) {
    const QRect frame = owner.frameGeometry();
    const QRect client = owner.geometry();
    return {std::max(0, client.left() - frame.left()), std::max(0, client.top() - frame.top()),
            std::max(0, frame.right() - client.right()),
            std::max(0, frame.bottom() - client.bottom())};
}

// Where client areas may lie on owner's screen: its available area less the frame.
QRect clientArea(const QWidget& owner, const QMargins& frame) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    return available.marginsRemoved(frame);
}

// `r` moved the least way into `area`, which is at least as large.
QRect inside(QRect r, const QRect& area) {
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

}  // namespace

QRect centredOver(const QWidget& owner, QSize size) {
    const QMargins frame = frameOf(owner);
    const QRect area = clientArea(owner, frame);
    QRect r(QPoint(0, 0), size.boundedTo(area.size()));
    r.moveCenter(owner.frameGeometry().center());
    return inside(r, area);
}

QRect besideOf(const QWidget& owner, QSize size) {
    const QMargins frame = frameOf(owner);
    const QRect area = clientArea(owner, frame);
    const QRect ownerFrame = owner.frameGeometry();
    QRect r(QPoint(ownerFrame.right() + 1 + Gap + frame.left(), ownerFrame.top() + frame.top()),
            size.boundedTo(area.size()));
    return inside(r, area);
}

}  // namespace lumora::ui
