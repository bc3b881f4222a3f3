#include "ai/master/puzzle_check.h"

#include <algorithm>
#include <limits>

#include "ai/master/budget.h"
#include "ai/master/main_search.h"
#include "ai/master/position.h"
#include "ai/master/threat_search.h"

namespace lumora::master {
namespace {

constexpr int BoardSize = 15;
constexpr std::size_t ThreatTableBytes = std::size_t{64} << 20;
constexpr std::size_t MainTableBytes = std::size_t{32} << 20;
// A remaining length that stands for "the attacker has no win".
constexpr int NoWin = std::numeric_limits<int>::max();

// A report of no puzzle, after a look that found one that does not hold.
PuzzleReport fail(PuzzleReport& report) {
    report.type = PuzzleType::None;
    report.answers.clear();
    return report;
}

bool before(Point a, Point b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

std::string cellText(Point p) {
    std::string text = std::to_string(BoardSize - p.y);
    text.insert(text.begin(), static_cast<char>('a' + p.x));
    return text;
}

}  // namespace

PuzzleLimits puzzlePlayLimits() {
    PuzzleLimits limits;
    limits.threatNodes = 500'000;
    limits.mainNodes = 1'000'000;
    return limits;
}

PuzzleChecker::PuzzleChecker(Rule rule, const PuzzleLimits& limits)
    : rule_(rule),
      limits_(limits),
      pos_(std::make_unique<Position>()),
      budget_(std::make_unique<SearchBudget>()) {
    pos_->setEvaluation(Evaluation::Learned);
    pos_->reset(BoardSize, rule);
    threats_ = std::make_unique<ThreatSearch>(*pos_, *budget_, ThreatTableBytes);
    main_ = std::make_unique<MainSearch>(*pos_, *budget_, *threats_, MainTableBytes);
    engine_ = std::make_unique<Engine>(MainTableBytes, 1);
    // The shipped puzzles were judged and played out with the pattern tables: the judge keeps
    // them, so that the same positions are still the same puzzles.
    engine_->setEvaluation(Evaluation::Learned);
}

PuzzleChecker::~PuzzleChecker() = default;

bool PuzzleChecker::setUp(std::span<const Point> moves, std::string& why) {
    // Each position from empty tables, so that its verdict never depends on what was looked at
    // before it (a look that fits its nodes with a full table may run out with an empty one).
    threats_->clear();
    main_->clear();
    pos_->reset(BoardSize, rule_);
    moves_.assign(moves.begin(), moves.end());
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const Point p = moves[k];
        const std::string at = "move " + std::to_string(k + 1);
        if (!pos_->onBoard(p.x, p.y) || !pos_->empty(Position::index(p.x, p.y))) {
            why = at + " is off the board or on a stone";
            return false;
        }
        const int i = Position::index(p.x, p.y);
        if (pos_->side() == Colour::Black && pos_->foul(i) != Foul::None) {
            why = at + " is black's forbidden point";
            return false;
        }
        pos_->play(i);
        if (pos_->lineResult(i) != LineResult::None) {
            why = "the game is over at " + at;
            return false;
        }
    }
    if (pos_->empties() == 0) {
        why = "the board is full";
        return false;
    }
    return true;
}

PuzzleChecker::Win PuzzleChecker::shortestWin(bool foursOnly, std::uint64_t nodes, int threeDepth) {
    Win win;
    const Colour me = pos_->side();
    const Colour opp = other(me);
    if (pos_->count(me, MakesFive)) return {true, false, 1};
    if (!pos_->count(opp, MakesFive) && pos_->hasLegal(me, MakesFlex4)) return {true, false, 2};
    const Threats threats = foursOnly ? Threats::Fours : Threats::FoursAndThrees;
    const int maxDepth = foursOnly ? limits_.fourDepth : threeDepth;
    budget_->start(Limits{0, 0, 0}, MaxPly / 2, stop_, {});
    // Fours are cheap and mostly absent: one deep look says whether there is a win at all. The
    // wider search finds its short wins long before a deep first look would.
    if (foursOnly) {
        threats_->startLook(nodes);
        const bool any = threats_->attackerWins(me, maxDepth, threats);
        if (threats_->ranOut()) win.unsure = true;
        if (!any) return win;
    }
    for (int d = 0; d <= maxDepth; ++d) {
        threats_->startLook(nodes);
        if (threats_->attackerWins(me, d, threats)) return {true, false, d + 2};
        if (threats_->ranOut()) {
            win.unsure = true;
            return win;
        }
    }
    return win;
}

PuzzleChecker::Win PuzzleChecker::anyWin(std::uint64_t nodes, int threeDepth) {
    const Win fours = shortestWin(true, nodes, threeDepth);
    if (fours.found) return fours;
    Win threes = shortestWin(false, nodes, threeDepth);
    threes.unsure = threes.unsure || (fours.unsure && !threes.found);
    return threes;
}

bool PuzzleChecker::defenderLost(Colour attacker, int threeDepth, bool& unsure) {
    budget_->start(Limits{0, 0, 0}, MaxPly / 2, stop_, {});
    const std::uint64_t nodes = limits_.threatNodes;
    if (threats_->defenderLoses(attacker, Threats::Fours, limits_.fourDepth + 1, nodes))
        return true;
    const bool foursRanOut = threats_->ranOut();
    if (threats_->defenderLoses(attacker, Threats::FoursAndThrees, threeDepth + 1, nodes))
        return true;
    unsure = foursRanOut || threats_->ranOut();
    return false;
}

bool PuzzleChecker::mainSearchWins() {
    budget_->start(Limits{0, limits_.mainDepth, limits_.mainNodes}, MaxPly / 2, stop_, {});
    main_->startMove();
    main_->setForbiddenCare(rule_ == Rule::Renju && pos_->side() == Colour::Black
                                ? eval::ForbiddenCare::Black
                                : eval::ForbiddenCare::Endgame);
    for (int depth = 1; depth <= budget_->maxDepth(); ++depth) {
        budget_->setDepth(depth);
        const int value = main_->search(depth, -Infinity, Infinity, 0, true);
        if (budget_->aborted()) return false;
        if (value > MateBound) return true;
        if (value < -MateBound) return false;
    }
    return false;
}

bool PuzzleChecker::engineWins(std::span<const Point> moves, Point more,
                               std::optional<Point>* winningMove) {
    engine_->newGame(BoardSize, rule_);
    engine_->setSeed(1);
    for (const Point p : moves) engine_->play(p);
    if (!engine_->play(more) || engine_->outcome() != Engine::Outcome::None) return false;
    const SearchResult r = engine_->search(Limits::nodeBudget(limits_.mainNodes), stop_);
    const bool wins = r.forcedWin || r.score > MateBound;
    if (wins && winningMove) *winningMove = r.move;
    return wins;
}

std::vector<Point> PuzzleChecker::playOut(bool foursOnly) {
    const Colour attacker = pos_->side();
    const Colour defender = other(attacker);
    const std::uint64_t nodes = limits_.threatNodes;
    std::vector<Point> line;
    int played = 0;
    const auto play = [&](int i) {
        line.push_back(Position::point(i));
        pos_->play(i);
        ++played;
    };
    // The attacker's moves left after the defender's reply, with the attacker to move.
    const auto remaining = [&]() {
        const Win w = shortestWin(foursOnly, nodes, limits_.threeDepth);
        return w.found ? w.length : NoWin;
    };
    // With the defender to move: its best reply (the one after which the attacker needs the
    // most moves; a natural block among equals), and those moves; -1 for no reply at all.
    const auto bestReply = [&](int& reply) {
        reply = -1;
        int five[2];
        if (pos_->count(defender, MakesFive)) return NoWin;
        const int fives = pos_->findKind(attacker, MakesFive, five, 2);
        int worst = -1;
        int worstValue = 0;
        const auto consider = [&](int r) {
            if (!pos_->empty(r) || !pos_->legal(defender, r)) return;
            pos_->play(r);
            const int left = remaining();
            pos_->undo();
            const int value = pos_->score(attacker, r) + pos_->score(defender, r);
            if (left > worst || (left == worst && value > worstValue)) {
                worst = left;
                worstValue = value;
                reply = r;
            }
        };
        if (fives > 0) {
            // A five to stop: a block of it, if the defender may play there.
            for (int k = 0; k < fives; ++k) consider(five[k]);
            return reply < 0 ? 1 : worst;
        }
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x) {
                consider(Position::index(x, y));
                if (worst == NoWin) return NoWin;
            }
        return worst;
    };

    const int maxLine = 2 * limits_.fourDepth + 4;
    while (static_cast<int>(line.size()) < maxLine) {
        int five;
        if (pos_->findKind(attacker, MakesFive, &five, 1) > 0) {
            play(five);
            break;
        }
        const int now = remaining();
        if (now == NoWin) break;
        // The attacker's stone: the first, strongest threats first, after which every reply
        // leaves a win one move shorter (or, failing that, the one that leaves the least).
        struct Try {
            int move;
            int rank;
        };
        std::vector<Try> tries;
        int blocks[2];
        const bool mustBlock = pos_->findKind(defender, MakesFive, blocks, 2) > 0;
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x) {
                const int i = Position::index(x, y);
                if (!pos_->empty(i) || !pos_->legal(attacker, i)) continue;
                if (mustBlock && i != blocks[0]) continue;
                const Kind k = pos_->kind(attacker, i);
                int rank = k == MakesFlex4 ? 6 : k == Makes4x3 ? 5 : k == MakesBlock4 ? 4 : 0;
                if (!foursOnly && rank == 0) rank = k == MakesFlex3x2 ? 3 : k == MakesFlex3 ? 2 : 0;
                if (rank == 0 && !mustBlock) continue;
                tries.push_back({i, rank * 100000 + pos_->score(attacker, i)});
            }
        std::stable_sort(tries.begin(), tries.end(),
                         [](const Try& a, const Try& b) { return a.rank > b.rank; });
        int bestMove = -1;
        int bestLeft = NoWin;
        int bestReplyCell = -1;
        for (const Try& t : tries) {
            pos_->play(t.move);
            int reply;
            const int left = bestReply(reply);
            pos_->undo();
            if (left < bestLeft) {
                bestLeft = left;
                bestMove = t.move;
                bestReplyCell = reply;
            }
            if (left < now) break;
        }
        if (bestMove < 0 || bestLeft == NoWin) break;
        play(bestMove);
        if (bestReplyCell < 0) break;  // the defender cannot stop the five
        play(bestReplyCell);
    }
    while (played-- > 0) pos_->undo();
    return line;
}

bool PuzzleChecker::quietMoveRefuted(Colour attacker, int threeDepth, std::vector<int>& tries,
                                     bool& unsure) {
    const Colour defender = other(attacker);
    // A reply that refutes none of the quiet moves tells nothing, so a try gets a share of the
    // nodes; only when no reply refutes the move does a look that ran out leave it open.
    const std::uint64_t nodes = std::max<std::uint64_t>(limits_.threatNodes / 4, 1);
    // The defender's own win by fours, now that it has a free move.
    const Win own = shortestWin(true, nodes, threeDepth);
    if (own.found) return true;
    bool doubt = own.unsure;
    const auto refutes = [&](int r) {
        if (!pos_->empty(r) || !pos_->legal(defender, r)) return false;
        pos_->play(r);
        const Win w = anyWin(nodes, threeDepth);
        pos_->undo();
        doubt = doubt || w.unsure;
        return !w.found && !w.unsure;
    };
    for (std::size_t k = 0; k < tries.size(); ++k)
        if (refutes(tries[k])) {
            // The reply that refuted this move first for the next one.
            std::rotate(tries.begin(), tries.begin() + static_cast<std::ptrdiff_t>(k),
                        tries.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return true;
        }
    for (int y = pos_->scanY0(); y <= pos_->scanY1(); ++y)
        for (int x = pos_->scanX0(); x <= pos_->scanX1(); ++x) {
            const int r = Position::index(x, y);
            if (std::find(tries.begin(), tries.end(), r) != tries.end()) continue;
            if (refutes(r)) {
                tries.insert(tries.begin(), r);
                return true;
            }
        }
    unsure = doubt;
    return false;
}

PuzzleReport PuzzleChecker::examineWin(bool foursOnly) {
    PuzzleReport report;
    const Colour me = pos_->side();
    report.line = playOut(foursOnly);
    if (report.line.empty()) {
        report.why = "the win could not be played out";
        return report;
    }
    int length = 0;
    for (std::size_t k = 0; k < report.line.size(); k += 2) ++length;
    // A line that ends with a stone the defender cannot answer: the five follows.
    if (report.line.size() % 2 == 0) ++length;
    if (length < 3) {
        report.why = "the win takes only " + std::to_string(length) + " moves";
        return report;
    }
    if (!mainSearchWins()) {
        report.why = "the main search finds no forced win";
        return report;
    }

    // Every first move after which the win is still forced: by fours, or by threes and fours
    // within answerMargin moves of the shortest win. The threats first, then the quiet moves,
    // against which the answers and the cells of the line are the replies most likely to work.
    const int answerDepth = std::min(limits_.threeDepth, length - 2 + limits_.answerMargin);
    std::vector<int> quiet;
    const auto judge = [&](int c, bool& wins, std::vector<int>* tries) {
        bool unsure = false;
        pos_->play(c);
        const bool threat = pos_->count(me, MakesFive) || pos_->threatensOpenFour(me);
        if (threat)
            wins = defenderLost(me, answerDepth - 1, unsure);
        else if (tries)
            wins = !quietMoveRefuted(me, answerDepth - 1, *tries, unsure);
        else
            quiet.push_back(c);
        pos_->undo();
        if (unsure) report.why = "the look after " + cellText(Position::point(c)) + " ran out";
        return !unsure && (threat || tries);
    };
    const auto add = [&](int c) {
        report.answers.push_back(Position::point(c));
        if (static_cast<int>(report.answers.size()) <= limits_.maxAnswers) return true;
        report.why = "more than " + std::to_string(limits_.maxAnswers) + " solutions (" +
                     (foursOnly ? "fours" : "threes") + ")";
        return false;
    };
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) {
            const int c = Position::index(x, y);
            if (!pos_->empty(c) || !pos_->legal(me, c) || !pos_->near(c)) continue;
            bool wins = false;
            if (judge(c, wins, nullptr) && wins && !add(c)) return fail(report);
            if (!report.why.empty()) return fail(report);
        }
    std::vector<int> tries;
    for (const Point p : report.answers) tries.push_back(Position::index(p.x, p.y));
    for (const Point p : report.line) tries.push_back(Position::index(p.x, p.y));
    for (const int c : quiet) {
        bool wins = false;
        judge(c, wins, &tries);
        if (!report.why.empty()) return fail(report);
        if (wins && !add(c)) return fail(report);
    }
    std::sort(report.answers.begin(), report.answers.end(), before);
    if (std::find(report.answers.begin(), report.answers.end(), report.line.front()) ==
        report.answers.end()) {
        report.why = "the line's first move is not among the solutions";
        return fail(report);
    }
    report.type = foursOnly ? PuzzleType::WinByFours : PuzzleType::WinByThreats;
    report.length = length;
    return report;
}

PuzzleReport PuzzleChecker::examineDefence(const Win& threat) {
    PuzzleReport report;
    if (threat.length < 3) {
        report.why = "the opponent's win takes only " + std::to_string(threat.length) + " moves";
        return report;
    }
    const Colour me = pos_->side();
    pos_->pass();
    const bool foursOnly = shortestWin(true, limits_.threatNodes, limits_.threeDepth).found;
    report.line = playOut(foursOnly);
    pos_->pass();
    int length = 0;
    for (std::size_t k = 0; k < report.line.size(); k += 2) ++length;
    if (report.line.size() % 2 == 0) ++length;
    if (report.line.empty() || length < 3) {
        report.why = "the opponent's win could not be played out";
        return report;
    }
    // The threat searches first: each move either loses to a win they find or may hold. The
    // main search then looks at the few that may hold, unless too many do for a puzzle.
    std::vector<int> open;
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) {
            const int c = Position::index(x, y);
            if (!pos_->empty(c) || !pos_->legal(me, c)) continue;
            pos_->play(c);
            const Win win = anyWin(limits_.threatNodes, limits_.threeDepth);
            pos_->undo();
            if (win.unsure) {
                report.why = "the look after " + cellText({x, y}) + " ran out";
                return report;
            }
            if (!win.found) open.push_back(c);
            if (static_cast<int>(open.size()) > 2 * limits_.maxAnswers) {
                report.why = "more than " + std::to_string(limits_.maxAnswers) + " moves hold";
                return report;
            }
        }
    for (const int c : open) {
        // A four of the side to move only puts the threat off by the block it forces, and
        // whether it holds rests on all that follows: such a defence is no puzzle.
        const bool four = pos_->kind(me, c) >= MakesBlock4;
        pos_->play(c);
        // The main search from this position, and 大师 as it plays: the root's own threat
        // searches, then its main search over more of the root's moves.
        const bool holds = !mainSearchWins() && !engineWins(moves_, Position::point(c));
        pos_->undo();
        if (!holds) continue;
        if (four) {
            report.why = "a four of the side to move holds (" + cellText(Position::point(c)) + ")";
            return fail(report);
        }
        report.answers.push_back(Position::point(c));
        if (static_cast<int>(report.answers.size()) > limits_.maxAnswers) {
            report.why = "more than " + std::to_string(limits_.maxAnswers) + " moves hold";
            return fail(report);
        }
    }
    if (report.answers.empty()) {
        report.why = "no move holds";
        return report;
    }
    report.type = PuzzleType::Defence;
    report.length = length;
    return report;
}

PuzzleReport PuzzleChecker::examine(std::span<const Point> moves) {
    PuzzleReport report;
    if (!setUp(moves, report.why)) return report;
    const Colour me = pos_->side();
    const Colour opp = other(me);
    if (pos_->count(me, MakesFive)) {
        report.why = "the side to move makes five";
        return report;
    }
    if (pos_->count(opp, MakesFive)) {
        report.why = "the opponent has a four: the move is forced";
        return report;
    }
    if (pos_->hasLegal(me, MakesFlex4)) {
        report.why = "the side to move makes an open four";
        return report;
    }
    const Win fours = shortestWin(true, limits_.threatNodes, limits_.threeDepth);
    if (fours.unsure) {
        report.why = "the look for a win by fours ran out";
        return report;
    }
    if (fours.found) return examineWin(true);
    const Win threes = shortestWin(false, limits_.threatNodes, limits_.threeDepth);
    if (threes.unsure) {
        report.why = "the look for a win by threes ran out";
        return report;
    }
    if (threes.found) return examineWin(false);
    pos_->pass();
    const Win threat = anyWin(limits_.threatNodes, limits_.threeDepth);
    pos_->pass();
    if (threat.unsure) {
        report.why = "the look for the opponent's win ran out";
        return report;
    }
    if (!threat.found) {
        report.why = "neither side threatens a win by threats";
        return report;
    }
    return examineDefence(threat);
}

std::string PuzzleChecker::verify(std::span<const Point> moves, PuzzleType type,
                                  std::span<const Point> answers) {
    const PuzzleReport report = examine(moves);
    if (report.type == PuzzleType::None) return "no puzzle: " + report.why;
    if (report.type != type) return "a puzzle of another kind";
    std::vector<Point> given(answers.begin(), answers.end());
    std::sort(given.begin(), given.end(), before);
    std::string missing;
    std::string extra;
    for (const Point p : report.answers)
        if (std::find(given.begin(), given.end(), p) == given.end()) missing += ' ' + cellText(p);
    for (const Point p : given)
        if (std::find(report.answers.begin(), report.answers.end(), p) == report.answers.end())
            extra += ' ' + cellText(p);
    std::string problem;
    if (!missing.empty()) problem += "answers missing:" + missing;
    if (!extra.empty()) {
        if (!problem.empty()) problem += "; ";
        problem += "not answers:" + extra;
    }
    return problem;
}

std::vector<Point> PuzzleChecker::winningLine(std::span<const Point> moves) {
    std::string why;
    if (!setUp(moves, why)) return {};
    const Win fours = shortestWin(true, limits_.threatNodes, limits_.threeDepth);
    if (fours.found) return playOut(true);
    if (shortestWin(false, limits_.threatNodes, limits_.threeDepth).found) return playOut(false);
    return {};
}

std::optional<Point> PuzzleChecker::winningMove(std::span<const Point> moves) {
    std::string why;
    if (!setUp(moves, why)) return std::nullopt;
    budget_->start(Limits{0, 0, 0}, MaxPly / 2, stop_, {});
    int move = threats_->findWin(Threats::Fours, limits_.fourDepth, limits_.threatNodes);
    // Wins by threes deeper and deeper, as shortestWin looks for them: a long look at the
    // deepest first can run out where the short ones find the win.
    for (int d = 1; move < 0 && d <= limits_.threeDepth && !budget_->aborted(); ++d)
        move = threats_->findWin(Threats::FoursAndThrees, d, limits_.threatNodes);
    if (move >= 0) return Position::point(move);
    // As the line is played out, when even those ran out.
    const std::vector<Point> line = winningLine(moves);
    if (line.empty()) return std::nullopt;
    return line.front();
}

PuzzleChecker::Outlook PuzzleChecker::outlook(std::span<const Point> moves, std::uint64_t nodes,
                                              int threeDepth) {
    Outlook look;
    std::string why;
    if (!setUp(moves, why)) return look;
    look.valid = true;
    // One look of each kind, fours first: whether there is a win, not how long it is.
    const auto win = [&]() {
        const Colour me = pos_->side();
        if (pos_->count(me, MakesFive)) return 1;
        if (!pos_->count(other(me), MakesFive) && pos_->hasLegal(me, MakesFlex4)) return 2;
        budget_->start(Limits{0, 0, 0}, MaxPly / 2, stop_, {});
        threats_->startLook(nodes);
        if (threats_->attackerWins(me, limits_.fourDepth, Threats::Fours)) return 3;
        threats_->startLook(nodes);
        if (threats_->attackerWins(me, threeDepth, Threats::FoursAndThrees)) return 4;
        return 0;
    };
    look.win = win();
    pos_->pass();
    look.threat = win();
    pos_->pass();
    return look;
}

MoveVerdict PuzzleChecker::judgeAttack(std::span<const Point> moves, Point move) {
    std::string why;
    if (!setUp(moves, why) || !pos_->onBoard(move.x, move.y)) return MoveVerdict::Fails;
    const Colour me = pos_->side();
    const int i = Position::index(move.x, move.y);
    if (!pos_->empty(i) || !pos_->legal(me, i)) return MoveVerdict::Fails;
    pos_->play(i);
    MoveVerdict verdict = MoveVerdict::Fails;
    const LineResult result = pos_->lineResult(i);
    if (result == LineResult::Wins) {
        verdict = MoveVerdict::Five;
    } else if (result == LineResult::None && pos_->empties() > 0) {
        bool unsure = false;
        bool wins = false;
        // As examineWin judges a solution's first move, within the deepest win by threes.
        const int depth = limits_.threeDepth - 1;
        if (pos_->count(me, MakesFive) || pos_->threatensOpenFour(me)) {
            wins = defenderLost(me, depth, unsure);
        } else {
            std::vector<int> tries;
            wins = !quietMoveRefuted(me, depth, tries, unsure);
        }
        verdict = wins ? MoveVerdict::Holds : unsure ? MoveVerdict::Unsure : MoveVerdict::Fails;
    }
    pos_->undo();
    return verdict;
}

MoveVerdict PuzzleChecker::judgeDefence(std::span<const Point> moves, Point move,
                                        std::optional<Point>* winningMove) {
    if (winningMove) winningMove->reset();
    std::string why;
    if (!setUp(moves, why) || !pos_->onBoard(move.x, move.y)) return MoveVerdict::Fails;
    const Colour me = pos_->side();
    const int i = Position::index(move.x, move.y);
    if (!pos_->empty(i) || !pos_->legal(me, i)) return MoveVerdict::Fails;
    pos_->play(i);
    MoveVerdict verdict = MoveVerdict::Fails;
    const LineResult result = pos_->lineResult(i);
    if (result == LineResult::Wins) {
        verdict = MoveVerdict::Five;
    } else if (result == LineResult::None && pos_->empties() > 0) {
        // The opponent's win by fours, then by threes and fours, as examine looks for it; then
        // its first move, from what the look left in the table.
        const Win win = anyWin(limits_.threatNodes, limits_.threeDepth);
        if (win.found) {
            verdict = MoveVerdict::Fails;
            if (winningMove) {
                budget_->start(Limits{0, 0, 0}, MaxPly / 2, stop_, {});
                int first =
                    threats_->findWin(Threats::Fours, limits_.fourDepth, limits_.threatNodes);
                if (first < 0)
                    first = threats_->findWin(Threats::FoursAndThrees, limits_.threeDepth,
                                              limits_.threatNodes);
                if (first >= 0) *winningMove = Position::point(first);
            }
        } else if (win.unsure) {
            verdict = MoveVerdict::Unsure;
        } else {
            // The second opinion, as examine asks it of a move that may hold: the main search,
            // then 大师 as it plays (whose move shows the win).
            const bool mainWins = mainSearchWins();
            const bool stopped = stop_ && stop_->load();
            pos_->undo();
            const std::vector<Point> before = moves_;
            std::optional<Point> engineMove;
            const bool engineWinsToo = !stopped && engineWins(before, move, &engineMove);
            if (winningMove) *winningMove = engineMove;
            if (stop_ && stop_->load()) return MoveVerdict::Unsure;
            return mainWins || engineWinsToo ? MoveVerdict::Fails : MoveVerdict::Holds;
        }
    }
    pos_->undo();
    return verdict;
}

std::optional<Point> PuzzleChecker::bestDefence(std::span<const Point> moves) {
    std::string why;
    if (!setUp(moves, why)) return std::nullopt;
    const Colour defender = pos_->side();
    const Colour attacker = other(defender);
    // A five of its own comes before any defence.
    if (int five; pos_->findKind(defender, MakesFive, &five, 1) > 0) return Position::point(five);
    // The cells worth a look: the block of a four; else the cells of the attacker's threats and
    // the defender's own fours; after a move that threatens nothing, every cell near the stones.
    std::vector<int> cells;
    int fives[2];
    const int fourCount = pos_->findKind(attacker, MakesFive, fives, 2);
    for (int k = 0; k < fourCount; ++k)
        if (pos_->legal(defender, fives[k])) cells.push_back(fives[k]);
    std::vector<int> near;
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) {
            const int c = Position::index(x, y);
            if (!pos_->empty(c) || !pos_->legal(defender, c)) continue;
            if (pos_->stones() == 0 || pos_->near(c)) near.push_back(c);
            if (fourCount == 0 &&
                (pos_->bestShape(attacker, c) >= Block4 || pos_->kind(defender, c) >= MakesBlock4))
                cells.push_back(c);
        }
    if (cells.empty()) cells = near;
    if (cells.empty()) {
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x)
                if (const int c = Position::index(x, y); pos_->empty(c) && pos_->legal(defender, c))
                    return Point{x, y};
        return std::nullopt;
    }
    int best = cells.front();
    int longest = -2;
    int bestValue = 0;
    for (const int r : cells) {
        pos_->play(r);
        // A five of its own wins; a line that loses is the last resort.
        const LineResult line = pos_->lineResult(r);
        int left = line == LineResult::Wins ? NoWin : -1;
        if (line == LineResult::None) {
            const Win w = anyWin(limits_.threatNodes, limits_.threeDepth);
            left = w.found ? w.length : NoWin;
        }
        pos_->undo();
        const int value = pos_->score(attacker, r) + pos_->score(defender, r);
        if (left > longest || (left == longest && value > bestValue)) {
            longest = left;
            bestValue = value;
            best = r;
        }
        if (longest == NoWin) break;
    }
    return Position::point(best);
}

}  // namespace lumora::master
