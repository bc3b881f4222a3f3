// The About box: the program's name, version, copyright line and publisher with its picture.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QPoint>

class QLabel;
class QPushButton;

namespace lumora {

// A panel framed by a lowered outer bevel and a raised inner bevel, one pixel each.
class BevelPanel : public QFrame {
    Q_OBJECT
  public:
    explicit BevelPanel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Created hidden at start-up and kept for the whole run; the main window shows it modally and
// ignores the result. "确认" (the default button, so also Enter) accepts; the close box
// rejects; Esc does nothing, as there is no Cancel button. The first opening is centred on the
// screen, later ones appear where the box was when it was last closed.
class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    BevelPanel* Panel1;
    QLabel* Image1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Label1;
    QPushButton* OKButton;

    void setVisible(bool visible) override;

  public slots:
    void OKButtonClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool placed_ = false;
    QPoint lastPos_;
};

}  // namespace lumora
