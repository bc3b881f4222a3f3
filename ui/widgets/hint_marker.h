// The hint's mark: a ring around a board cell, shown for a moment above the stones. It is no
// stone and takes no clicks: they reach the board beneath.
#pragma once

#include <QTimer>
#include <QWidget>

namespace lumora::ui {

class HintMarker : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Size = 30;
    static constexpr int ShownMs = 1500;

    explicit HintMarker(QWidget* parent = nullptr);

    // Centres the ring on `centre` (in the parent's pixels), raises it above its siblings and
    // shows it for ShownMs.
    void showAt(QPoint centre);
    // Hides it at once.
    void clear();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer hideTimer_;
};

}  // namespace lumora::ui
