// The one way the windows run 大师 beside them: a thread of their own that runs one piece of work
// at a time (a move, a hint, a review) and hands its reports back on the window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace lumora::ui {

// One thread, made at the first start(), runs the work it is given, one piece at a time. Every
// start() replaces what was asked before: the work under way is stopped through the stop flag it
// was given, and whatever it or a cancelled piece would still report is dropped on arrival by its
// serial number. The destructor stops the work and joins the thread, so nothing the work uses
// goes while it runs; whatever it queued and nothing ran yet goes with it. Its owner keeps it as
// its last member, so that it goes first.
//
// Made, called and destroyed on one thread with an event loop, the window's, where the reports
// and answers run; the work runs on the worker's.
class WorkerThread {
  public:
    // Hands reports of one piece of work to the context's thread.
    class Reports {
      public:
        // `report` runs on the window's thread if the work is still the one wanted then.
        void post(std::function<void()> report) const;

      private:
        friend class WorkerThread;
        Reports(WorkerThread& owner, std::uint64_t serial) : owner_(owner), serial_(serial) {}
        WorkerThread& owner_;
        std::uint64_t serial_;
    };
    // What the work found, to be handed on on the window's thread; empty for nothing.
    using Answer = std::function<void()>;
    // The work: it must end soon once `stop` is set, and should throw nothing (a throw is logged
    // and ends it with no answer).
    using Work = std::function<Answer(const std::atomic<bool>& stop, const Reports& reports)>;

    // `ended` runs on the window's thread after each piece of work the thread ran has ended and its
    // answer was handed on or, for work no longer wanted, dropped: nothing of it can arrive any
    // more. (Work cancelled before it began never runs, nor ends.)
    explicit WorkerThread(std::function<void()> ended = {});
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Stops what runs or waits, and starts `work`.
    void start(Work work);
    // Stops the work under way or waiting, if any: its answer and reports are dropped.
    void cancel();

    // True from start() until the answer was handed on, or cancel().
    bool busy() const { return current_.has_value(); }
    // True while the thread runs a piece of work, cancelled ones included.
    bool working() const { return working_.load(); }

  private:
    struct Job {
        std::uint64_t serial;
        Work work;
    };
    void run();  // the thread's loop
    // On the window's thread: whether the work of `serial` is still the one wanted.
    bool wanted(std::uint64_t serial) const { return current_ == serial; }

    QObject receiver_;  // what the reports are queued to, on the window's thread
    std::function<void()> ended_;
    std::uint64_t nextSerial_ = 1;
    std::optional<std::uint64_t> current_;  // what the window waits for

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;  // guarded by mutex_
    bool quit_ = false;           // guarded by mutex_
    std::atomic<bool> stop_{false};
    std::atomic<bool> working_{false};
    std::thread thread_;
};

}  // namespace lumora::ui
