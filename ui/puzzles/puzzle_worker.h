// 大师 in the puzzle window (习题), on a thread of its own: it judges the person's move, finds its
// own answer (the defence that holds out longest, the win after a defence that fails), and the
// winning line for 提示 and 答案. The window goes on answering meanwhile; each result comes back
// as a signal on the window's thread.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "ai/master/puzzle_check.h"
#include "game/puzzles/puzzle.h"
#include "ui/worker_thread.h"

namespace lumora::ui {

// What 大师 made of the person's move.
struct PuzzleJudgement {
    master::MoveVerdict verdict = master::MoveVerdict::Unsure;
    // A win: after a move that holds, 大师's defence. After one that fails, the defender's reply
    // that holds; a defence that fails: the first move of the opponent's win. None when the
    // search named none.
    std::optional<master::Point> answer;
};

// One piece of work at a time on a WorkerThread: a new one stops the one under way (the searches
// answer the stop flag within milliseconds) and whatever it would still report is dropped. The
// judge of the rule asked last is kept (its tables are large); the destructor joins the thread
// before it goes.
class PuzzleWorker : public QObject {
    Q_OBJECT
  public:
    explicit PuzzleWorker(QObject* parent = nullptr);
    ~PuzzleWorker() override;

    // The side to move in the position of `moves` (black first, in turn) under `rule` plays
    // `move`, attacking (a win by fours or by threes and fours) or defending (`kind`). `known`:
    // the move is among the set's checked answers, which hold whatever a short look finds. A
    // defence holds only when known: the set names every move that holds.
    void judge(Rule rule, PuzzleKind kind, const std::vector<master::Point>& moves,
               master::Point move, bool known);
    // The side to move's shortest win by threats in the position of `moves`, played out under
    // the best defence, or only its first move (`firstOnly`, for 提示); empty when none is found.
    void findLine(Rule rule, const std::vector<master::Point>& moves, bool firstOnly = false);
    // Ends the work under way, if any: nothing of it is reported any more.
    void stop();
    bool running() const { return thread_.busy(); }

  signals:
    void judged(const lumora::ui::PuzzleJudgement& judgement);
    void lineFound(const std::vector<lumora::master::Point>& line);

  private:
    // The judge of `rule`, made on the worker's thread when the rule changes; only that thread
    // uses it.
    master::PuzzleChecker& checker(Rule rule);

    std::unique_ptr<master::PuzzleChecker> checker_;
    WorkerThread thread_;  // last: it goes first, and joins before the judge goes
};

}  // namespace lumora::ui
