#include "ui/review/review_worker.h"

#include <atomic>
#include <utility>

namespace lumora::ui {

ReviewWorker::ReviewWorker(QObject* parent) : QObject(parent) {}

ReviewWorker::~ReviewWorker() = default;

void ReviewWorker::start(std::vector<master::Point> moves, const master::ReviewSettings& settings) {
    thread_.start([this, moves = std::move(moves), settings](
                      const std::atomic<bool>& stop,
                      const WorkerThread::Reports& reports) -> WorkerThread::Answer {
        master::ReviewCallbacks callbacks;
        callbacks.stop = &stop;
        callbacks.judged = [this, &reports](const master::MoveJudgement& judgement) {
            reports.post([this, judgement] { emit judged(judgement); });
        };
        int lastPermille = -1;
        callbacks.progress = [this, &reports, &lastPermille](double share) {
            const int permille = static_cast<int>(share * 1000.0 + 0.5);
            if (permille == lastPermille) return;
            lastPermille = permille;
            reports.post([this, permille] { emit progressed(permille); });
        };
        master::GameReview review;
        try {
            review = master::reviewGame(moves, settings, callbacks);
        } catch (...) {
            // A review that failed ends as one that was stopped: the moves judged so far stay.
            review.complete = false;
        }
        if (stop.load()) return {};
        return [this, complete = review.complete] {
            emit progressed(1000);
            emit finished(complete);
        };
    });
}

void ReviewWorker::stop() {
    thread_.cancel();
}

}  // namespace lumora::ui
