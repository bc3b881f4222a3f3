// The About box: the program's name, version, copyright line and publisher with its picture.
#pragma once

#include <QDialog>
#include <QPoint>

namespace lumora::ui {

// Made hidden at start-up and kept for the whole run; the main window shows it modally and
// ignores the result. "确认" (the default button, so also Enter) accepts; the close box and Esc
// reject. The first opening is centred on the screen, later ones appear where the box was when it
// was last closed.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

  private:
    bool placed_ = false;
    QPoint lastPosition_;
};

}  // namespace lumora::ui
