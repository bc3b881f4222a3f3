// 大师's review of a game on a thread of its own: the window asks for a review and goes on
// answering the person; each judged move, the progress and the end come back as signals on the
// window's thread.
#pragma once

#include <QObject>
#include <vector>

#include "ai/master/review.h"
#include "ui/worker_thread.h"

namespace lumora::ui {

// One review at a time, on a WorkerThread. start() stops the one under way first; stop() sets its
// stop flag (the engine answers it within a few milliseconds), and whatever a stopped review would
// still report is dropped. The destructor joins the thread, so no review outlives the worker.
class ReviewWorker : public QObject {
    Q_OBJECT
  public:
    explicit ReviewWorker(QObject* parent = nullptr);
    ~ReviewWorker() override;

    // Reviews `moves` (alternately from black) under `settings`.
    void start(std::vector<master::Point> moves, const master::ReviewSettings& settings);
    // Ends the review under way, if any: nothing of it is reported any more.
    void stop();
    // True from start() until finished() or stop().
    bool running() const { return thread_.busy(); }

  signals:
    void judged(const lumora::master::MoveJudgement& judgement);
    // The share of the review done, in thousandths.
    void progressed(int permille);
    // The review ended: every move that can be judged was (complete), or it failed.
    void finished(bool complete);

  private:
    WorkerThread thread_;
};

}  // namespace lumora::ui
