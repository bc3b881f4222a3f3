// The search's progress: a counter the search keeps, pushed to a sink that only shows it.
#pragma once

#include <algorithm>
#include <vector>

namespace lumora::classic {

// Whatever shows the search's progress while the search blocks the event loop.
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    // The search's progress in percent, 0..100, each time it changes it.
    virtual void showProgress(int percent) = 0;
    // Paint at once whatever waits to be painted; asked once before each search that runs.
    virtual void repaintNow() = 0;
};

// Shows nothing.
class NullProgress : public ProgressSink {
  public:
    void showProgress(int) override {}
    void repaintNow() override {}
};

// Keeps every value shown, in order, and counts the repaint requests: for tracing a search.
class RecordingProgress : public ProgressSink {
  public:
    void showProgress(int percent) override { shown.push_back(percent); }
    void repaintNow() override { ++repaints; }

    std::vector<int> shown;
    int repaints = 0;
};

// The search's own progress counter: clamped to 0..100, and every value set is shown.
class SearchProgress {
  public:
    explicit SearchProgress(ProgressSink& sink) : sink_(sink) {}

    void set(int percent) {
        value_ = std::clamp(percent, 0, 100);
        sink_.showProgress(value_);
    }
    int value() const { return value_; }
    void repaintNow() { sink_.repaintNow(); }

  private:
    ProgressSink& sink_;
    int value_ = 0;
};

}  // namespace lumora::classic
