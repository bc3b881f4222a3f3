#include "ui/review/review_worker.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

namespace lumora::ui {

ReviewWorker::ReviewWorker(QObject* parent) : QObject(parent) {}

ReviewWorker::~ReviewWorker() {
    stop();
}

void ReviewWorker::start(std::vector<master::Point> moves, const master::ReviewSettings& settings) {
    stop();
    const std::uint64_t serial = ++serial_;
    running_ = true;
    // A flag of its own for each review: the thread may still read it after a later start().
    stopFlag_ = std::make_unique<std::atomic<bool>>(false);
    const std::atomic<bool>* stopFlag = stopFlag_.get();
    // Every report is queued to this object on its own thread and handed on only while its
    // review is still the one wanted.
    auto post = [this, serial](auto deliver) {
        QMetaObject::invokeMethod(
            this,
            [this, serial, deliver = std::move(deliver)] {
                if (serial == serial_ && running_) deliver();
            },
            Qt::QueuedConnection);
    };
    thread_ = std::thread([this, post, stopFlag, moves = std::move(moves), settings] {
        master::ReviewCallbacks callbacks;
        callbacks.stop = stopFlag;
        callbacks.judged = [this, post](const master::MoveJudgement& judgement) {
            post([this, judgement] { emit judged(judgement); });
        };
        int lastPermille = -1;
        callbacks.progress = [this, post, &lastPermille](double share) {
            const int permille = static_cast<int>(share * 1000.0 + 0.5);
            if (permille == lastPermille) return;
            lastPermille = permille;
            post([this, permille] { emit progressed(permille); });
        };
        master::GameReview review;
        try {
            review = master::reviewGame(moves, settings, callbacks);
        } catch (...) {
            // A review that failed ends as one that was stopped: the moves judged so far stay.
            review.complete = false;
        }
        if (stopFlag->load()) return;
        const bool complete = review.complete;
        post([this, complete] {
            running_ = false;
            emit progressed(1000);
            emit finished(complete);
        });
    });
}

void ReviewWorker::stop() {
    running_ = false;
    if (stopFlag_) stopFlag_->store(true);
    join();
}

void ReviewWorker::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace lumora::ui
