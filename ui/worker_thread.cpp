#include "ui/worker_thread.h"

#include <QMetaObject>
#include <QtGlobal>
#include <exception>
#include <utility>

namespace lumora::ui {

void WorkerThread::Reports::post(std::function<void()> report) const {
    QMetaObject::invokeMethod(
        &owner_.receiver_,
        [owner = &owner_, serial = serial_, report = std::move(report)] {
            if (owner->wanted(serial)) report();
        },
        Qt::QueuedConnection);
}

WorkerThread::WorkerThread(std::function<void()> ended) : ended_(std::move(ended)) {}

WorkerThread::~WorkerThread() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.reset();
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::start(Work work) {
    cancel();
    const std::uint64_t serial = nextSerial_++;
    current_ = serial;
    {
        const std::lock_guard lock(mutex_);
        pending_ = Job{serial, std::move(work)};
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void WorkerThread::cancel() {
    current_.reset();
    const std::lock_guard lock(mutex_);
    pending_.reset();
    stop_ = true;
}

void WorkerThread::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_) return;
            job = std::move(*pending_);
            pending_.reset();
            // A cancel from now on reaches this job.
            stop_ = false;
            working_ = true;
        }
        Answer answer;
        try {
            answer = job.work(stop_, Reports(*this, job.serial));
        } catch (const std::exception& error) {
            qWarning("大师's work failed: %s", error.what());
        } catch (...) {
            qWarning("大师's work failed");
        }
        working_ = false;
        QMetaObject::invokeMethod(
            &receiver_,
            [this, serial = job.serial, answer = std::move(answer)] {
                if (wanted(serial)) {
                    current_.reset();
                    if (answer) answer();
                }
                if (ended_) ended_();
            },
            Qt::QueuedConnection);
    }
}

}  // namespace lumora::ui
