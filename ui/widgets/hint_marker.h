// The hint's mark: a ring around a board cell, above the stones. It is no stone and takes no
// clicks: they reach the board beneath.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace lumora::ui {

// The ring stays fully drawn for HeldMs, then fades out and is gone ShownMs after it appeared,
// unless the window takes it away sooner (a stone placed, a new game, an undo, another hint).
class HintMarker : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Size = 32;
    static constexpr int HeldMs = 4500;
    static constexpr int ShownMs = 6000;

    explicit HintMarker(QWidget* parent = nullptr);

    // Centres the ring on `centre` (in the parent's pixels), raises it above its siblings and
    // shows it afresh, fully drawn.
    void showAt(QPoint centre);
    // Hides it at once.
    void clear();

    // How strongly the ring is drawn: 1 while it is held, falling to 0 as it fades.
    qreal opacity() const { return opacity_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void onFadeTick();

    QElapsedTimer shownFor_;
    QTimer holdTimer_;  // ends the held time
    QTimer fadeTimer_;  // steps the fade
    qreal opacity_ = 1.0;
};

}  // namespace lumora::ui
