// The framed panel of the About box.
#pragma once

#include <QFrame>

namespace lumora::ui {

// A panel framed by a lowered outer bevel and a raised inner bevel, one pixel each.
class BevelPanel : public QFrame {
    Q_OBJECT
  public:
    explicit BevelPanel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumora::ui
