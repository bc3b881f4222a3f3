// A short note the window shows for a moment beside the board, such as why a stone may not go
// where it was put: no box to close, and nothing of the board hidden.
#pragma once

#include <QTimer>
#include <QWidget>

namespace lumora::ui {

// Light words on a dark, slightly see-through plate, so they read over any look's artwork. A text
// too long for one line is broken after its first ": " (the foul's name, then what it means). It
// takes no mouse events. show(text) shows it afresh for ShownMs; clear() hides it at once.
class NoteLabel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ShownMs = 6000;

    explicit NoteLabel(QWidget* parent = nullptr);

    void show(const QString& text);
    void clear();
    const QString& text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QTimer hideTimer_;
};

}  // namespace lumora::ui
