// The keyboard's mark on the board: a frame round the cell the arrow keys have moved to, where
// Enter or Space puts the stone. It is no stone and takes no clicks: they reach the board beneath.
#pragma once

#include <QWidget>

namespace lumora::ui {

// A rounded square round one cell, drawn above the stones and the hint's ring: light halo, dark
// outline, bright core, so it reads on every look and never looks like the hint's red ring.
class BoardCursor : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Size = 32;

    explicit BoardCursor(QWidget* parent = nullptr);

    // Centres the frame on `centre` (in the parent's pixels), on top of its siblings, and shows it.
    void showAt(QPoint centre);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumora::ui
