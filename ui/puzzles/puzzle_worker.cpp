#include "ui/puzzles/puzzle_worker.h"

#include <atomic>

namespace lumora::ui {

namespace {

// The judge answers the stop flag while it works, and forgets it after.
class StopScope {
  public:
    StopScope(master::PuzzleChecker& checker, const std::atomic<bool>& stop) : checker_(checker) {
        checker_.setStop(&stop);
    }
    ~StopScope() { checker_.setStop(nullptr); }
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

  private:
    master::PuzzleChecker& checker_;
};

}  // namespace

PuzzleWorker::PuzzleWorker(QObject* parent) : QObject(parent) {}

PuzzleWorker::~PuzzleWorker() = default;

master::PuzzleChecker& PuzzleWorker::checker(Rule rule) {
    if (!checker_ || checker_->rule() != rule)
        checker_ = std::make_unique<master::PuzzleChecker>(rule, master::puzzlePlayLimits());
    return *checker_;
}

void PuzzleWorker::judge(Rule rule, PuzzleKind kind, const std::vector<master::Point>& moves,
                         master::Point move, bool known) {
    thread_.start(
        [this, rule, kind, moves, move, known](
            const std::atomic<bool>& stop, const WorkerThread::Reports&) -> WorkerThread::Answer {
            using master::MoveVerdict;
            master::PuzzleChecker& judge = checker(rule);
            const StopScope scope(judge, stop);
            PuzzleJudgement judgement;
            if (kind == PuzzleKind::Defend) {
                // The set names every move that holds, each checked by deeper searches than
                // these, which also showed every other move to lose: a shorter look only names
                // the win.
                judgement.verdict = MoveVerdict::Holds;
                if (!known) {
                    judgement.verdict = judge.judgeDefence(moves, move, &judgement.answer);
                    if (judgement.verdict != MoveVerdict::Five)
                        judgement.verdict = MoveVerdict::Fails;
                }
            } else {
                judgement.verdict = judge.judgeAttack(moves, move);
                if (known && judgement.verdict == MoveVerdict::Unsure)
                    judgement.verdict = MoveVerdict::Holds;
                if (judgement.verdict != MoveVerdict::Five) {
                    std::vector<master::Point> after = moves;
                    after.push_back(move);
                    judgement.answer = judge.bestDefence(after);
                }
            }
            if (stop.load()) return {};
            return [this, judgement] { emit judged(judgement); };
        });
}

void PuzzleWorker::findLine(Rule rule, const std::vector<master::Point>& moves, bool firstOnly) {
    thread_.start(
        [this, rule, moves, firstOnly](const std::atomic<bool>& stop,
                                       const WorkerThread::Reports&) -> WorkerThread::Answer {
            master::PuzzleChecker& judge = checker(rule);
            const StopScope scope(judge, stop);
            std::vector<master::Point> line;
            if (!firstOnly)
                line = judge.winningLine(moves);
            else if (const auto first = judge.winningMove(moves))
                line.push_back(*first);
            if (stop.load()) return {};
            return [this, line] { emit lineFound(line); };
        });
}

void PuzzleWorker::stop() {
    thread_.cancel();
}

}  // namespace lumora::ui
