#include "ui/master_worker.h"

#include <QMetaObject>
#include <cmath>

namespace lumora::ui {

MasterWorker::MasterWorker(QObject* parent) : QObject(parent) {}

MasterWorker::~MasterWorker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.reset();
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void MasterWorker::requestMove(const GameState& state) {
    post(Kind::Move, state);
}

void MasterWorker::requestHint(const GameState& state) {
    post(Kind::Hint, state);
}

void MasterWorker::cancelRequest() {
    current_.reset();
    const std::lock_guard lock(mutex_);
    pending_.reset();
    stop_ = true;
}

void MasterWorker::cancelHint() {
    if (current_ && current_->kind == Kind::Hint) cancelRequest();
}

void MasterWorker::post(Kind kind, const GameState& state) {
    cancelRequest();
    const std::uint64_t serial = nextSerial_++;
    current_ = Asked{kind, serial};
    {
        const std::lock_guard lock(mutex_);
        pending_ = Job{kind, serial, state, kind == Kind::Move ? moveLimits_ : hintLimits_};
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
    if (kind == Kind::Move) emit moveProgress(0);
}

void MasterWorker::deliver(Kind kind, std::uint64_t serial, CellRef cell, const GameState& state) {
    if (!current_ || current_->serial != serial) return;
    current_.reset();
    if (kind == Kind::Move)
        emit moveChosen(cell);
    else
        emit hintFound(cell, state);
}

void MasterWorker::run() {
    MasterChooser chooser;
    chooser.setStopFlag(&stop_);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_) return;
            job = std::move(*pending_);
            pending_.reset();
            // A cancel from now on reaches this job's search.
            stop_ = false;
            searching_ = true;
        }
        int shown = -1;
        chooser.setLimits(job.limits);
        if (job.kind == Kind::Move) {
            chooser.setProgress([this, &shown, serial = job.serial](const master::Progress& p) {
                const int percent = static_cast<int>(std::lround(p.fraction * 100));
                if (percent == shown) return;
                shown = percent;
                QMetaObject::invokeMethod(
                    this,
                    [this, serial, percent] {
                        if (current_ && current_->serial == serial) emit moveProgress(percent);
                    },
                    Qt::QueuedConnection);
            });
        } else {
            chooser.setProgress({});
        }
        const CellRef cell =
            job.kind == Kind::Move ? chooser.chooseMove(job.state) : chooser.hintFor(job.state);
        searching_ = false;
        QMetaObject::invokeMethod(
            this,
            [this, kind = job.kind, serial = job.serial, cell, state = job.state] {
                deliver(kind, serial, cell, state);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace lumora::ui
