// The gauge that shows how far the computer's search has come.
#pragma once

#include <QString>
#include <QWidget>

namespace lumora::ui {

// A bar filling red from the left over white, a black border, and the percentage centred in
// colours inverted against the bar beneath. It repaints itself at once when the shown percentage
// changes, because the search that drives it keeps the event loop waiting.
class ProgressGauge : public QWidget {
    Q_OBJECT
  public:
    explicit ProgressGauge(QWidget* parent = nullptr);

    void setProgress(int value);  // clamped to 0..100
    int progress() const { return progress_; }
    QString text() const;
    // How often the gauge painted itself; lets tests see that a change painted at once.
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int progress_ = 0;
    int paintCount_ = 0;
};

}  // namespace lumora::ui
