// The thread the windows run 大师's work on: answers and reports on the window's thread, a new
// piece of work stopping the one under way and dropping what it would still say, work that
// throws, and a worker that goes while its work runs.
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/worker_thread.h"

namespace lumora::ui {
namespace {

class WorkerThreadTest : public ::testing::Test {
  protected:
    // Work that runs until it is stopped (or, with `stops` false, not at all), then reports and
    // answers with `name`.
    WorkerThread::Work work(std::string name, bool stops) {
        return [this, name, stops](const std::atomic<bool>& stop,
                                   const WorkerThread::Reports& reports) -> WorkerThread::Answer {
            started_ = true;
            while (stops && !stop.load()) QThread::msleep(1);
            reports.post([this, name] { log_.push_back("report " + name); });
            return [this, name] {
                EXPECT_EQ(QThread::currentThread(), window_);
                log_.push_back("answer " + name);
            };
        };
    }
    bool waitForEnded(int count) {
        return QTest::qWaitFor([&] { return ended_ >= count; }, 20000);
    }

    QThread* const window_ = QThread::currentThread();
    std::vector<std::string> log_;
    std::atomic<bool> started_{false};
    int ended_ = 0;
    std::unique_ptr<WorkerThread> thread_ = std::make_unique<WorkerThread>([this] { ++ended_; });
};

TEST_F(WorkerThreadTest, AnswersOnTheContextsThread) {
    thread_->start(work("a", false));
    EXPECT_TRUE(thread_->busy());
    ASSERT_TRUE(waitForEnded(1));
    EXPECT_EQ(log_, (std::vector<std::string>{"report a", "answer a"}));
    EXPECT_FALSE(thread_->busy());
    EXPECT_FALSE(thread_->working());
}

TEST_F(WorkerThreadTest, ANewPieceStopsTheOneUnderWayAndDropsWhatItWouldSay) {
    thread_->start(work("long", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return started_.load(); }, 20000));
    EXPECT_TRUE(thread_->working());
    thread_->start(work("next", false));
    ASSERT_TRUE(waitForEnded(2));
    EXPECT_EQ(log_, (std::vector<std::string>{"report next", "answer next"}));

    started_ = false;
    thread_->start(work("cancelled", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return started_.load(); }, 20000));
    thread_->cancel();
    EXPECT_FALSE(thread_->busy());
    ASSERT_TRUE(waitForEnded(3));
    EXPECT_EQ(log_.size(), 2u);

    // Work cancelled at once says nothing, whether or not the thread had taken it yet; so the
    // wait is for what the last piece says, not for a count of ends.
    thread_->start(work("never", false));
    thread_->cancel();
    thread_->start(work("last", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log_.size() >= 4; }, 20000));
    EXPECT_EQ(log_, (std::vector<std::string>{"report next", "answer next", "report last",
                                              "answer last"}));
}

TEST_F(WorkerThreadTest, WorkThatThrowsEndsWithoutAnAnswerAndTheThreadGoesOn) {
    thread_->start(
        [](const std::atomic<bool>&, const WorkerThread::Reports&) -> WorkerThread::Answer {
            throw std::runtime_error("broken");
        });
    ASSERT_TRUE(waitForEnded(1));
    EXPECT_FALSE(thread_->busy());
    thread_->start(work("after", false));
    ASSERT_TRUE(waitForEnded(2));
    EXPECT_EQ(log_, (std::vector<std::string>{"report after", "answer after"}));
}

TEST_F(WorkerThreadTest, GoingStopsTheWorkAndWaitsForIt) {
    thread_->start(work("long", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return started_.load(); }, 20000));
    thread_.reset();   // returns only once the work has seen its stop flag
    QTest::qWait(20);  // what it queued went with the worker
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(ended_, 0);
}

}  // namespace
}  // namespace lumora::ui
