// What the tests of 大师 in the window share: the window with 大师 at a fixed depth, the waits
// for its thread, and a game in which 大师 thinks until it is stopped.
#pragma once

#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "ui/master_worker.h"
#include "ui/widgets/hint_marker.h"
#include "ui_test_support.h"

namespace lumora::testing {

inline master::Limits fixedDepth(int plies) {
    master::Limits limits;
    limits.timeMs = 0;
    limits.maxDepth = plies;
    return limits;
}

// Far longer than any test runs: only a cancellation ends this search in time.
inline master::Limits longBudget() {
    master::Limits limits;
    limits.timeMs = 120000;
    return limits;
}

// Waits until `spy` (on searchEnded) has seen `count` searches end: whatever they found has then
// been handed on or dropped, so no late answer can come any more.
inline bool waitForEnded(const QSignalSpy& spy, int count = 1) {
    return QTest::qWaitFor([&] { return spy.count() >= count; }, 20000);
}

class MasterTest : public WindowTest {
  protected:
    void SetUp() override { restart(); }
    // A new program, its 大师 at a fixed depth.
    void restart(bool scripted = false) {
        start(scripted);
        worker().setMoveLimits(fixedDepth(2));
        worker().setHintLimits(fixedDepth(2));
    }

    ui::MasterWorker& worker() { return window().masterWorker(); }
    QAction* hintItem() { return item("hintItem"); }
    ui::HintMarker* marker() { return named<ui::HintMarker>("hintMarker"); }

    // Waits, with the event loop running, until `done` holds; false when it never does.
    static bool waitFor(const std::function<bool()>& done, int ms = 20000) {
        return QTest::qWaitFor(done, ms);
    }
    bool waitForStones(int count, int timeoutMs = 20000) {
        return waitFor([&] { return state().moveCount == count && !window().thinking(); },
                       timeoutMs);
    }
    // The search under way, cancelled or not, has ended.
    bool waitForIdleThread() {
        return waitFor([&] { return !worker().searching(); });
    }

    // 大师 playing: the person at (8, 8), its reply, then the person's stone at (8, 10) with the
    // engine set to think until it is stopped.
    void thinkAfterThreeStones(const master::Limits& limits = longBudget()) {
        item("checkMaster")->trigger();
        clickCell(8, 8);
        ASSERT_TRUE(waitForStones(2));
        worker().setMoveLimits(limits);
        const int column = state().board[8][10] == CellEmpty ? 8 : 6;
        clickCell(column, 10);
        ASSERT_EQ(state().moveCount, 3);
        ASSERT_TRUE(window().thinking());
        ASSERT_TRUE(waitFor([&] { return worker().searching(); }));
    }
};

}  // namespace lumora::testing
