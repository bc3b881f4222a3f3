#include "ai/master/analysis.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "ai/master/budget.h"
#include "ai/master/position.h"
#include "ai/master/searcher.h"

namespace lumora::master {
namespace {

// A report of the lines comes at most this often, unless the best move or the depth every line
// finished has changed: the early depths settle lines by the hundred a second.
constexpr int LeastReportGapMs = 30;
// A position the first look decides (a five, a win by threats) gets its other lines for this
// long; its value is known.
constexpr int DecidedLinesMs = 500;
// The first look's time at most: its threat searches share it, so that a move shows soon in a
// position full of threats too.
constexpr int FirstLookMs = 150;

int milliseconds(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - since)
                                .count());
}

AnalysisReport reportOf(const BestLines& lines) {
    AnalysisReport report;
    for (const AnalysisLine& line : lines.lines) {
        AnalysedMove move{line.move, line.score, line.pv};
        if (move.line.empty() || move.line.front() != line.move)
            move.line.insert(move.line.begin(), line.move);
        report.moves.push_back(std::move(move));
    }
    report.depth = lines.depth;
    report.nodes = lines.nodes;
    report.elapsedMs = lines.elapsedMs;
    return report;
}

}  // namespace

Analysis::Analysis(std::size_t hashBytes, std::uint64_t seed)
    : position_(std::make_unique<Position>()),
      searcher_(std::make_unique<Searcher>(*position_, hashBytes, seed)),
      checkBudget_(std::make_unique<SearchBudget>()),
      checks_(std::make_unique<ThreatSearch>(*position_, *checkBudget_, hashBytes / 8)) {
    position_->setEvaluation(Evaluation::Standard);
    position_->reset(15, Rule::Lumora);
}

Analysis::~Analysis() = default;

bool Analysis::setPosition(int size, Rule rule, std::span<const SetStone> stones, Colour toMove) {
    Position& pos = *position_;
    const auto valid = [&] {
        std::vector<bool> taken(static_cast<std::size_t>(size * size), false);
        for (const SetStone& s : stones) {
            if (s.at.x < 0 || s.at.y < 0 || s.at.x >= size || s.at.y >= size) return false;
            const auto cell = static_cast<std::size_t>(s.at.y * size + s.at.x);
            if (taken[cell]) return false;
            taken[cell] = true;
        }
        return size >= MinEngineBoardSize && size <= MaxEngineBoardSize;
    };
    if (pos.size() != size || pos.rule() != rule || !valid()) {
        // The tables' keys tell neither sizes nor rules apart.
        pos.reset(size, rule);
        searcher_->clear();
        checks_->clear();
        stones_.clear();
        if (!valid()) return false;
    }
    // The stones in common stay, with what the tables learnt from them.
    std::size_t common = 0;
    while (common < stones_.size() && common < stones.size() && stones_[common] == stones[common])
        ++common;
    while (stones_.size() > common) {
        pos.undo();
        stones_.pop_back();
    }
    // A stone of the side not to move comes after a pass; the side to move after it follows the
    // stone's colour, whatever came between.
    for (std::size_t k = common; k < stones.size(); ++k) {
        if (pos.side() != stones[k].colour) pos.pass();
        pos.play(Position::index(stones[k].at.x, stones[k].at.y));
        stones_.push_back(stones[k]);
    }
    if (pos.side() != toMove) pos.pass();
    return true;
}

AnalysisReport Analysis::bestMoves(const Limits& limits, int count, const std::atomic<bool>* stop) {
    return reportOf(searcher_->analyse(limits, std::max(count, 1), stop, nullptr));
}

void Analysis::analyse(int count, const std::atomic<bool>& stop,
                       const std::function<void(const AnalysisReport&)>& report) {
    Position& pos = *position_;
    if (pos.empties() == 0) return;
    for (const SetStone& s : stones_)
        if (pos.lineResult(Position::index(s.at.x, s.at.y)) != LineResult::None) return;
    const auto start = std::chrono::steady_clock::now();
    count = std::max(count, 1);
    std::uint64_t nodesBefore = 0;
    const auto send = [&](AnalysisReport r) {
        r.elapsedMs = milliseconds(start);
        r.nodes += nodesBefore;
        if (report) report(r);
    };

    // The first look: the steps before the main search (a five, a block, a win by threats)
    // and its first iteration. Its move shows at once; when those steps decide the position,
    // the deepening has nothing to add to its value, and the other lines get a short search.
    const SearchResult first = searcher_->run(Limits{FirstLookMs, 1, 0}, &stop, {});
    if (stop.load()) return;
    const bool decided = first.mainFromMs < 0 && std::abs(first.score) > MateBound;
    AnalysisReport opening;
    opening.moves.push_back({first.move, first.score, first.pv});
    opening.depth = first.depth;
    opening.nodes = first.nodes;
    nodesBefore = first.nodes;
    if (decided && count == 1) {
        opening.final = true;
        send(opening);
        return;
    }
    send(opening);

    // Then the lines, one ply deeper at a time, each with the full window, until stopped.
    // The lines of the first iteration come after the first look's, whose depth they do not
    // take back.
    int lastMs = milliseconds(start);
    int lastDepth = opening.depth;
    Point lastBest = first.move;
    SearchListener listener;
    listener.lines = [&](const BestLines& lines) {
        if (lines.lines.empty() || lines.depth < lastDepth) return;
        const int ms = milliseconds(start);
        const bool news = lines.depth > lastDepth || lines.lines.front().move != lastBest;
        if (!news && ms - lastMs < LeastReportGapMs) return;
        lastMs = ms;
        lastDepth = lines.depth;
        lastBest = lines.lines.front().move;
        AnalysisReport r = reportOf(lines);
        if (static_cast<int>(r.moves.size()) > count)
            r.moves.resize(static_cast<std::size_t>(count));
        send(std::move(r));
    };
    const Limits limits = decided ? Limits::timeBudget(DecidedLinesMs) : Limits::untilStopped();
    // One line is searched as two: the search of a single line ends at once where only one
    // move is left (a four to block), while the position after that move still has a value to
    // find.
    AnalysisReport last =
        reportOf(searcher_->analyse(limits, std::max(count, 2), &stop, &listener));
    if (stop.load()) return;
    if (static_cast<int>(last.moves.size()) > count)
        last.moves.resize(static_cast<std::size_t>(count));
    last.final = true;
    send(std::move(last));
}

ThreatWin Analysis::findThreatWin(Threats threats, int depth, int timeMs,
                                  const std::atomic<bool>* stop) {
    Position& pos = *position_;
    ThreatWin win;
    win.threats = threats;
    checkBudget_->start(Limits::timeBudget(std::max(timeMs, 1)), MaxPly / 2, stop, {});
    const Colour attacker = pos.side();
    const Colour defender = other(attacker);
    int move = checks_->findWin(threats, depth, 0);
    if (move < 0) {
        win.verdict = checks_->ranOut() ? ThreatWin::Verdict::OutOfTime : ThreatWin::Verdict::None;
        return win;
    }
    win.verdict = ThreatWin::Verdict::Wins;

    // The line: the winner's moves, each answered by the defence that holds out longest.
    std::vector<int> played;
    const auto place = [&](int i) {
        pos.play(i);
        played.push_back(i);
        win.line.push_back(Position::point(i));
    };
    int left = depth;
    while (pos.empties() > 0) {
        place(move);
        if (pos.lineResult(move) == LineResult::Wins) break;
        --left;
        // The defender: a four must be blocked at its cell (the attacker wins at once with two,
        // or when the block is black's forbidden point); a threat of an open four has answers
        // on its lines and fours of the defender's own.
        int fives[2];
        int reply = -1;
        if (pos.findKind(attacker, MakesFive, fives, 2) > 0) {
            reply = fives[0];
            if (!pos.legal(defender, reply)) {
                win.forcedFoul = true;
                break;
            }
        } else {
            int longest = -1;
            for (int y = pos.scanY0(); y <= pos.scanY1(); ++y)
                for (int x = pos.scanX0(); x <= pos.scanX1(); ++x) {
                    const int i = Position::index(x, y);
                    if (!pos.empty(i) || !pos.legal(defender, i)) continue;
                    if (pos.bestShape(attacker, i) < Block4 && pos.kind(defender, i) < MakesBlock4)
                        continue;
                    pos.play(i);
                    int needed = -1;
                    for (int d = 1; d <= left && needed < 0; ++d) {
                        checks_->startLook(0);
                        if (checks_->attackerWins(attacker, d, threats)) needed = d;
                        if (checks_->ranOut()) break;
                    }
                    pos.undo();
                    if (checkBudget_->aborted()) break;
                    // An answer the look cannot refute ends the line here.
                    if (needed < 0) needed = left + 1;
                    if (needed > longest) {
                        longest = needed;
                        reply = i;
                    }
                }
            if (checkBudget_->aborted() || reply < 0 || longest > left) {
                win.cut = true;
                break;
            }
        }
        place(reply);
        // The winner: the block of the defender's four, else the next threat.
        if (pos.findKind(defender, MakesFive, fives, 1) > 0) {
            move = fives[0];
            ++left;
        } else {
            move = checks_->findWin(threats, std::max(left, 1), 0);
            if (move < 0) {
                win.cut = true;
                break;
            }
        }
    }
    while (!played.empty()) {
        pos.undo();
        played.pop_back();
    }
    return win;
}

}  // namespace lumora::master
