// A picture on a window, as the board and the stone sprites are shown.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace lumora::ui {

// Paints its picture stretched over the whole control. With auto-size on, the control takes the
// size of every picture it is given; with transparency on, the pixels of exactly the transparent
// colour are left unpainted, so what lies beneath shows through. A picture twice as fine may stand
// beside the plain one; a screen with more than one device pixel per logical pixel shows it in the
// same place, and everything else (size, clicks, the plain picture) goes by the plain one.
class Picture : public QWidget {
    Q_OBJECT
  public:
    explicit Picture(QWidget* parent = nullptr);

    // A new plain picture drops the twice-as-fine one.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Twice the plain picture's pixels, device pixel ratio 2; a null image removes it. Its own
    // alpha, if it has one, is kept: the fine stones' edges are partly see-through.
    void setTwicePicture(const QImage& picture);
    const QImage& twicePicture() const { return twice_; }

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
    QImage keyed(const QImage& picture) const;

    QImage picture_;
    QImage shown_;  // the picture with the see-through colour turned into alpha
    QImage twice_;
    QImage twiceShown_;
    bool autoSize_ = false;
    bool transparent_ = false;
    QRgb transparentColour_ = qRgb(255, 255, 255);
    bool pressed_ = false;
};

}  // namespace lumora::ui
