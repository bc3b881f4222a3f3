// 大师's review of a game on a thread of its own: the window asks for a review and goes on
// answering the person; each judged move, the progress and the end come back as signals on the
// window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "ai/master/review.h"

namespace lumora::ui {

// One review at a time. start() stops the one under way first; stop() and the destructor set its
// stop flag and join its thread (the engine answers the flag within a few milliseconds), so no
// thread outlives the worker. What a stopped review would still report is dropped by its serial
// number, and what was queued for a worker that is gone is dropped by Qt with it.
class ReviewWorker : public QObject {
    Q_OBJECT
  public:
    explicit ReviewWorker(QObject* parent = nullptr);
    ~ReviewWorker() override;

    // Reviews `moves` (alternately from black) under `settings`.
    void start(std::vector<master::Point> moves, const master::ReviewSettings& settings);
    // Ends the review under way, if any, and waits for its thread.
    void stop();
    // True from start() until finished() or stop().
    bool running() const { return running_; }

  signals:
    void judged(const lumora::master::MoveJudgement& judgement);
    // The share of the review done, in thousandths.
    void progressed(int permille);
    // The review ended: every move that can be judged was (complete), or it failed.
    void finished(bool complete);

  private:
    void join();

    std::uint64_t serial_ = 0;
    bool running_ = false;
    std::unique_ptr<std::atomic<bool>> stopFlag_;
    std::thread thread_;
};

}  // namespace lumora::ui
