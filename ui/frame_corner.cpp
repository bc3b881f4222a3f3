#include "ui/frame_corner.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace lumora::ui {

namespace {

// Watches a native window until it is shown. Its show event comes after the widget has set the
// window's geometry and right before the window system is asked to map it, so the frame position
// set then is the one the window manager reads when it frames the window.
class FrameCornerOnShow : public QObject {
  public:
    FrameCornerOnShow(QWindow& window, QPoint corner) : QObject(&window), corner_(corner) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            static_cast<QWindow*>(watched)->setFramePosition(corner_);
            deleteLater();
        }
        return false;
    }

  private:
    QPoint corner_;
};

}  // namespace

void placeFrameAt(QWidget& window, QPoint corner) {
    window.move(corner);
    QWindow* handle = window.windowHandle();
    if (window.isVisible() || handle == nullptr) return;
    if (handle->findChild<FrameCornerOnShow*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new FrameCornerOnShow(*handle, corner);
}

}  // namespace lumora::ui
