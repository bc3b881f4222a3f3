#include "ui/master_worker.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace lumora::ui {

WorkerSearch::~WorkerSearch() = default;

int windowSearchThreads() {
    // hardware_concurrency may say 0 when it cannot tell.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, master::MaxSearchThreads);
}

namespace {

// 大师 behind the worker.
class MasterSearch : public WorkerSearch {
  public:
    explicit MasterSearch(const std::atomic<bool>& stop) {
        chooser_.setStopFlag(&stop);
        chooser_.setOpeningBook(true);
        chooser_.setThreads(windowSearchThreads());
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
    : QObject(parent), makeSearch_(std::move(makeSearch)), thread_([this] { emit searchEnded(); }) {
    if (!makeSearch_) {
        makeSearch_ = [](const std::atomic<bool>& stop) {
            return std::make_unique<MasterSearch>(stop);
        };
    }
}

MasterWorker::~MasterWorker() = default;

void MasterWorker::requestMove(const GameState& state) {
    post(Kind::Move, state);
}

void MasterWorker::requestHint(const GameState& state) {
    post(Kind::Hint, state);
}

void MasterWorker::cancelRequest() {
    const bool stopped = thread_.busy();
    thread_.cancel();
    // The share the stopped search had used means nothing any more; its later reports are dropped,
    // so the gauge stays empty until the next search fills it.
    if (stopped) emit progress(0);
}

void MasterWorker::cancelHint() {
    if (thread_.busy() && asked_ == Kind::Hint) cancelRequest();
}

void MasterWorker::post(Kind kind, const GameState& state) {
    cancelRequest();
    asked_ = kind;
    Job job{kind, state, kind == Kind::Move ? moveLimits_ : hintLimits_, rule_};
    job.limits.strength = kind == Kind::Move ? moveStrength_ : master::FullStrength;
    thread_.start([this, job = std::move(job)](const std::atomic<bool>& stop,
                                               const WorkerThread::Reports& reports) {
        const CellRef cell = answer(job, stop, reports);
        return job.kind == Kind::Move
                   ? WorkerThread::Answer([this, cell] { emit moveChosen(cell); })
                   : WorkerThread::Answer(
                         [this, cell, state = job.state] { emit hintFound(cell, state); });
    });
    emit progress(0);
}

CellRef MasterWorker::answer(const Job& job, const std::atomic<bool>& stop,
                             const WorkerThread::Reports& reports) {
    try {
        if (!search_) search_ = makeSearch_(stop);
        search_->setLimits(job.limits);
        search_->setRule(job.rule);
        // A hint shows its progress as a move does: the person waits for it too.
        int shown = -1;
        search_->setProgress([this, &shown, &reports](const master::Progress& p) {
            const int percent = static_cast<int>(std::lround(p.fraction * 100));
            if (percent == shown) return;
            shown = percent;
            reports.post([this, percent] { emit progress(percent); });
        });
        const CellRef cell =
            job.kind == Kind::Hint ? search_->hintFor(job.state) : search_->chooseMove(job.state);
        // The callback refers to this call's `shown` and `reports`.
        search_->setProgress({});
        return cell;
    } catch (const std::exception& error) {
        qWarning("大师's search failed: %s", error.what());
    } catch (...) {
        qWarning("大师's search failed");
    }
    // Whatever the engine threw (a failed allocation, a broken invariant), the game goes on.
    search_.reset();
    return {};
}

}  // namespace lumora::ui
