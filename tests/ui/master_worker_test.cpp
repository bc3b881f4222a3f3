// 大师's worker surviving an engine that throws, while choosing a move, while looking for a hint,
// or as it is made: the game plays on.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>

#include "master_test_support.h"
#include "support/recording_view.h"
#include "ui/master_worker.h"
#include "ui/widgets/hint_marker.h"
#include "ui/widgets/progress_gauge.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

// What the stand-ins of one test share with it; they live on the worker's thread.
struct SearchScript {
    std::atomic<int> made{0};
    std::atomic<int> throwsLeft{0};  // calls to fail, counting from the next
    std::atomic<bool> makingThrows{false};
    CellRef reply{9, 9};
};

// Answers `reply` to every question, after throwing as often as the script says.
class ScriptedSearch : public ui::WorkerSearch {
  public:
    explicit ScriptedSearch(SearchScript& script) : script_(script) {}
    void setLimits(const master::Limits&) override {}
    void setProgress(std::function<void(const master::Progress&)>) override {}
    CellRef chooseMove(const GameState&) override { return answer(); }
    CellRef hintFor(const GameState&) override { return answer(); }

  private:
    CellRef answer() {
        if (script_.throwsLeft.fetch_sub(1) > 0) throw std::runtime_error("engine fault");
        return script_.reply;
    }
    SearchScript& script_;
};

// A turn flow whose computer is a worker with a scripted search.
struct ThrowingEngineGame {
    ThrowingEngineGame() {
        flow.start();
        flow.setAsyncChooser(&worker);
        QObject::connect(&worker, &ui::MasterWorker::moveChosen,
                         [this](CellRef cell) { flow.computerMoveChosen(cell); });
    }

    SearchScript script;
    ui::MasterWorker worker{[this](const std::atomic<bool>&) -> std::unique_ptr<ui::WorkerSearch> {
        ++script.made;
        if (script.makingThrows.exchange(false)) throw std::bad_alloc();
        return std::make_unique<ScriptedSearch>(script);
    }};
    RecordingView view;
    ScriptedChooser synchronous;  // never asked: the worker answers
    TurnFlow flow{view, synchronous};
    QSignalSpy ended{&worker, &ui::MasterWorker::searchEnded};
};

// The engine throws while choosing, or cannot even be made: either way the game plays its
// fallback cell, the first empty one in column-then-row order, and the next move is asked of a
// search made anew.
TEST(ThrowingEngine, TheGamePlaysItsFallbackCellAndTheNextMoveIsAskedAfresh) {
    const struct {
        const char* name;
        bool makingThrows;
        int throws;
    } cases[] = {{"choosing", false, 1}, {"making", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowingEngineGame game;
        game.script.makingThrows = c.makingThrows;
        game.script.throwsLeft = c.throws;

        game.flow.cellClicked({8, 8});
        ASSERT_TRUE(waitForEnded(game.ended));
        EXPECT_EQ(game.flow.state().moveCount, 2);
        EXPECT_EQ(game.flow.state().board[1][1], CellComputer);
        EXPECT_TRUE(game.flow.state().humanToMove);
        EXPECT_FALSE(game.flow.thinking());
        EXPECT_FALSE(game.worker.busy());

        game.flow.cellClicked({3, 3});
        ASSERT_TRUE(waitForEnded(game.ended, 2));
        EXPECT_EQ(game.flow.state().moveCount, 4);
        EXPECT_EQ(game.flow.state().board[9][9], CellComputer);
        EXPECT_EQ(game.script.made, 2);
    }
}

TEST(ThrowingEngine, AHintThatThrowsShowsNoCellAndTheNextHintIsFound) {
    ThrowingEngineGame game;
    QSignalSpy hints(&game.worker, &ui::MasterWorker::hintFound);
    game.script.throwsLeft = 1;
    game.worker.requestHint(game.flow.state());
    ASSERT_TRUE(waitForEnded(game.ended));
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints.front().front().value<CellRef>(), CellRef{});
    EXPECT_FALSE(game.worker.busy());

    game.worker.requestHint(game.flow.state());
    ASSERT_TRUE(waitForEnded(game.ended, 2));
    ASSERT_EQ(hints.count(), 2);
    EXPECT_EQ(hints.back().front().value<CellRef>(), (CellRef{9, 9}));
}

}  // namespace
}  // namespace lumora::testing
