// 大师 on a worker thread: the window asks for the computer's move or for a hint and goes on
// painting and blinking; the answer comes back as a signal on the window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "ai/master/strength.h"
#include "ai/master_chooser.h"
#include "game/turnflow.h"
#include "ui/worker_thread.h"

namespace lumora::ui {

// The threads 大师 searches with in the window (the computer's move, the hint and the review):
// half of the machine's cores, at least one. The window's searches run a second or less and are
// stopped at once; on more cores they only go deeper in the same time.
int windowSearchThreads();

// The searches the worker runs: 大师 (MasterChooser) in the program, stand-ins in tests. Made, set
// up and asked on the worker's thread only; `stop` (given when it is made) ends the search under
// way at once. Any of its calls may throw.
class WorkerSearch {
  public:
    virtual ~WorkerSearch();
    virtual void setLimits(const master::Limits& limits) = 0;
    // The rule the searches play by; stand-ins that know no rule may ignore it.
    virtual void setRule(Rule /*rule*/) {}
    // Called from the searching thread now and then with the share of the budget used; empty: none.
    virtual void setProgress(std::function<void(const master::Progress&)> progress) = 0;
    // The computer's stone and the person's hint, as MasterChooser::chooseMove and hintFor.
    virtual CellRef chooseMove(const GameState& state) = 0;
    virtual CellRef hintFor(const GameState& state) = 0;
};

// Makes the search, given the stop flag it must obey.
using WorkerSearchFactory =
    std::function<std::unique_ptr<WorkerSearch>(const std::atomic<bool>& stop)>;

// One WorkerThread, made at the first request, runs one search at a time (made there too, so a
// window that never asks pays for neither). Every request replaces the one before: the search
// under way is stopped through its flag, and whatever it or a cancelled request would still
// report is dropped. The destructor stops the search and joins the thread, so the engine never
// goes while a search runs on it.
//
// A search that throws costs nothing but its answer: the request is answered with no cell, (0, 0),
// so the game plays its fallback cell (playableCell) and a hint shows nothing; the search is made
// anew for the next request, since the one that threw may have been left half-changed.
//
// Every member but the thread's loop is called on the thread that made the worker.
class MasterWorker : public QObject, public AsyncChooser {
    Q_OBJECT
  public:
    // Hints think less than moves: the person waits for them with nothing to watch.
    static constexpr master::Limits DefaultHintLimits{600, 0, 0};

    // `makeSearch`: empty means 大师 itself.
    explicit MasterWorker(WorkerSearchFactory makeSearch = {}, QObject* parent = nullptr);
    ~MasterWorker() override;

    // The rule of the searches asked from now on: Lumora's, or renju (禁手规则).
    void setRule(Rule rule) { rule_ = rule; }
    Rule rule() const { return rule_; }

    // The limits of the searches asked from now on; tests set a fixed depth.
    void setMoveLimits(const master::Limits& limits) { moveLimits_ = limits; }
    void setHintLimits(const master::Limits& limits) { hintLimits_ = limits; }
    // The strength of the moves asked from now on (0 to 100, ai/master/strength.h); hints are
    // always at full strength.
    void setMoveStrength(int strength) { moveStrength_ = strength; }
    int moveStrength() const { return moveStrength_; }

    // AsyncChooser: the computer's move for `state`, answered by moveChosen.
    void requestMove(const GameState& state) override;
    // Stops whatever is asked: a move or a hint. A stopped search reports its progress as 0.
    void cancelRequest() override;
    // The person's best stone for `state`, answered by hintFound.
    void requestHint(const GameState& state);
    // Stops the search for a hint, if that is what runs; a move goes on.
    void cancelHint();

    // True from a request until its answer or its cancellation.
    bool busy() const { return thread_.busy(); }
    // True while the thread is inside a search, cancelled ones included.
    bool searching() const { return thread_.working(); }

  signals:
    void moveChosen(CellRef cell);
    void hintFound(CellRef cell, const GameState& state);
    // The share of its budget the search under way, for a move or a hint, has used so far, in
    // percent; 0 when one is asked and when it is stopped.
    void progress(int percent);
    // A search has ended and what it found has been handed on or, for a request no longer
    // wanted, dropped: nothing of it can arrive any more. Emitted after moveChosen or hintFound.
    void searchEnded();

  private:
    enum class Kind { Move, Hint };
    struct Job {
        Kind kind;
        GameState state;
        master::Limits limits;
        Rule rule;
    };

    void post(Kind kind, const GameState& state);
    // On the worker's thread: runs the job on the search, made first when there is none; no cell
    // when it throws (and then the search is dropped).
    CellRef answer(const Job& job, const std::atomic<bool>& stop,
                   const WorkerThread::Reports& reports);

    WorkerSearchFactory makeSearch_;
    master::Limits moveLimits_ = MasterChooser::DefaultLimits;
    master::Limits hintLimits_ = DefaultHintLimits;
    int moveStrength_ = master::FullStrength;
    Rule rule_ = Rule::Lumora;
    Kind asked_ = Kind::Move;  // what the window waits for, while busy()

    std::unique_ptr<WorkerSearch> search_;  // used on the worker's thread only
    WorkerThread thread_;                   // last: it goes first, joined before the search goes
};

}  // namespace lumora::ui
