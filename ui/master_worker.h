// 大师 on a worker thread: the window asks for the computer's move or for a hint and goes on
// painting and blinking; the answer comes back as a signal on the window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ai/master_chooser.h"
#include "game/turnflow.h"

namespace lumora::ui {

// One thread, made at the first request, runs one search at a time on its MasterChooser (built
// there too, so a window that never asks pays for neither). Every request replaces the one
// before: the search under way is stopped through its flag, and whatever it or a cancelled
// request would still report is dropped on arrival by its serial number. The destructor stops
// the search and joins the thread, so the engine never goes while a search runs on it.
//
// Every member but the thread's loop is called on the thread that made the worker.
class MasterWorker : public QObject, public AsyncChooser {
    Q_OBJECT
  public:
    // Hints think less than moves: the person waits for them with nothing to watch.
    static constexpr master::Limits DefaultHintLimits{600, 0, 0};

    explicit MasterWorker(QObject* parent = nullptr);
    ~MasterWorker() override;

    // The limits of the searches asked from now on; tests set a fixed depth.
    void setMoveLimits(const master::Limits& limits) { moveLimits_ = limits; }
    void setHintLimits(const master::Limits& limits) { hintLimits_ = limits; }

    // AsyncChooser: the computer's move for `state`, answered by moveChosen.
    void requestMove(const GameState& state) override;
    // Stops whatever is asked: a move or a hint.
    void cancelRequest() override;
    // The person's best stone for `state`, answered by hintFound.
    void requestHint(const GameState& state);
    // Stops the search for a hint, if that is what runs; a move goes on.
    void cancelHint();

    // True from a request until its answer or its cancellation.
    bool busy() const { return current_.has_value(); }
    // True while the thread is inside a search, cancelled ones included.
    bool searching() const { return searching_.load(); }

  signals:
    void moveChosen(CellRef cell);
    void hintFound(CellRef cell, const GameState& state);
    // The share of the move's time used so far, in percent.
    void moveProgress(int percent);

  private:
    enum class Kind { Move, Hint };
    struct Job {
        Kind kind;
        std::uint64_t serial;
        GameState state;
        master::Limits limits;
    };

    void post(Kind kind, const GameState& state);
    void run();  // the thread's loop
    // On the window's thread: hands a finished job's answer on, unless it was dropped.
    void deliver(Kind kind, std::uint64_t serial, CellRef cell, const GameState& state);

    master::Limits moveLimits_ = MasterChooser::DefaultLimits;
    master::Limits hintLimits_ = DefaultHintLimits;
    std::uint64_t nextSerial_ = 1;
    struct Asked {
        Kind kind;
        std::uint64_t serial;
    };
    std::optional<Asked> current_;  // what the window waits for

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;  // guarded by mutex_
    bool quit_ = false;           // guarded by mutex_
    std::atomic<bool> stop_{false};
    std::atomic<bool> searching_{false};
    std::thread thread_;
};

}  // namespace lumora::ui
