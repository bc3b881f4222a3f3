#include "ui/master_worker.h"

#include <QMetaObject>
#include <QtGlobal>
#include <cmath>
#include <exception>

namespace lumora::ui {

WorkerSearch::~WorkerSearch() = default;

namespace {

// 大师 behind the worker.
class MasterSearch : public WorkerSearch {
  public:
    explicit MasterSearch(const std::atomic<bool>& stop) {
        chooser_.setStopFlag(&stop);
        chooser_.setOpeningBook(true);
    }
    void setLimits(const master::Limits& limits) override { chooser_.setLimits(limits); }
    void setRule(Rule rule) override { chooser_.setRule(rule); }
    void setProgress(std::function<void(const master::Progress&)> progress) override {
        chooser_.setProgress(std::move(progress));
    }
    CellRef chooseMove(const GameState& state) override { return chooser_.chooseMove(state); }
    CellRef hintFor(const GameState& state) override { return chooser_.hintFor(state); }

  private:
    MasterChooser chooser_;
};

}  // namespace

MasterWorker::MasterWorker(WorkerSearchFactory makeSearch, QObject* parent)
    : QObject(parent), makeSearch_(std::move(makeSearch)) {
    if (!makeSearch_) {
        makeSearch_ = [](const std::atomic<bool>& stop) {
            return std::make_unique<MasterSearch>(stop);
        };
    }
}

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
    const bool moveStopped = current_ && current_->kind == Kind::Move;
    current_.reset();
    {
        const std::lock_guard lock(mutex_);
        pending_.reset();
        stop_ = true;
    }
    // The share the stopped search had used means nothing any more; its later reports are dropped
    // by their serial number, so the gauge stays empty until the next search fills it.
    if (moveStopped) emit moveProgress(0);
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
        pending_ = Job{kind, serial, state, kind == Kind::Move ? moveLimits_ : hintLimits_, rule_};
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
    if (kind == Kind::Move) emit moveProgress(0);
}

void MasterWorker::deliver(Kind kind, std::uint64_t serial, CellRef cell, const GameState& state) {
    if (current_ && current_->serial == serial) {
        current_.reset();
        if (kind == Kind::Move)
            emit moveChosen(cell);
        else
            emit hintFound(cell, state);
    }
    emit searchEnded();
}

CellRef MasterWorker::answer(const Job& job, std::unique_ptr<WorkerSearch>& search) {
    try {
        if (!search) search = makeSearch_(stop_);
        search->setLimits(job.limits);
        search->setRule(job.rule);
        if (job.kind == Kind::Hint) {
            search->setProgress({});
            return search->hintFor(job.state);
        }
        int shown = -1;
        search->setProgress([this, &shown, serial = job.serial](const master::Progress& p) {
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
        const CellRef cell = search->chooseMove(job.state);
        // The callback refers to this call's `shown`.
        search->setProgress({});
        return cell;
    } catch (const std::exception& error) {
        qWarning("大师's search failed: %s", error.what());
    } catch (...) {
        qWarning("大师's search failed");
    }
    // Whatever the engine threw (a failed allocation, a broken invariant), the game goes on.
    search.reset();
    return {};
}

void MasterWorker::run() {
    std::unique_ptr<WorkerSearch> search;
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
        const CellRef cell = answer(job, search);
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
