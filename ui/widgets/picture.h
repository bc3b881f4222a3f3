// A picture on a window, as the board and the stone sprites are shown.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace lumora::ui {

// Paints its picture stretched over the whole control. With auto-size on, the control takes the
// size of every picture it is given; with transparency on, the pixels of exactly the transparent
// colour are left unpainted, so what lies beneath shows through.
class Picture : public QWidget {
    Q_OBJECT
  public:
    explicit Picture(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    void setAutoSize(bool on) { autoSize_ = on; }
    void setTransparent(bool on, QRgb colour = qRgb(255, 255, 255));
    bool isTransparent() const { return transparent_; }

  signals:
    // The left button was pressed over the picture and released over it, at `position` (the
    // picture's own pixels, where the button came up).
    void clicked(QPoint position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void rebuildShown();

    QImage picture_;
    QImage shown_;  // the picture with the see-through colour turned into alpha
    bool autoSize_ = false;
    bool transparent_ = false;
    QRgb transparentColour_ = qRgb(255, 255, 255);
    bool pressed_ = false;
};

}  // namespace lumora::ui
