// The tactics suite of the strong player.
//
//   lumora-master-tactics make OUT [--games N] [--seed S] [--min-vcf L] [--append 1]
//       Plays games of the strong player against itself (random openings, shallow searches,
//       three rules, 15 x 15 and 20 x 20) and writes the positions with a known answer: wins in
//       one, fours to block, and wins by continuous fours of 2 to 7 attacking moves. Every
//       answer is worked out by the plain exhaustive solver below, which shares nothing with the
//       engine. --min-vcf keeps only wins by fours of at least L moves; --append adds to OUT.
//   lumora-master-tactics check FILE
//       Re-derives every answer of FILE with the exhaustive solver (no engine involved).
//   lumora-master-tactics run FILE [--ms N]
//       Asks the engine for a move in every position with N ms (default 200) and prints the share
//       solved by kind, and the slowest move.
//
// A line of the suite: KIND RULE SIZE | MOVES | ANSWERS, moves and answers as "x,y" (0-based).
// KIND is win1, block or vcfN (N attacking moves); ANSWERS are all the moves that solve it.

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "tools/common/command_line.h"

namespace {

using lumora::master::Engine;
using lumora::master::Limits;
using lumora::master::Point;
using lumora::master::Rule;

// ---------------------------------------------------------------------------------------------
// The exhaustive solver: a plain board and direct line counting.

class Plain {
  public:
    Plain(int size, Rule rule) : n_(size), rule_(rule), cells_(size * size, 0) {}

    int at(int x, int y) const {
        return x < 0 || y < 0 || x >= n_ || y >= n_ ? -1 : cells_[y * n_ + x];
    }
    void set(int x, int y, int c) { cells_[y * n_ + x] = c; }
    int size() const { return n_; }

    // What a stone of c on the empty cell (x, y) does: 1 wins, -1 loses (a six under Lumora's
    // rule), 0 neither.
    int result(int x, int y, int c) const {
        static const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        bool five = false;
        bool six = false;
        for (const auto& d : dirs) {
            int run = 1;
            for (int k = 1; at(x + k * d[0], y + k * d[1]) == c; ++k) ++run;
            for (int k = 1; at(x - k * d[0], y - k * d[1]) == c; ++k) ++run;
            if (run == 5 || (run > 5 && rule_ == Rule::Freestyle)) five = true;
            if (run > 5 && rule_ == Rule::Lumora) six = true;
        }
        return six ? -1 : five ? 1 : 0;
    }

    // The empty cells where c wins at once.
    std::vector<Point> fivePoints(int c) const {
        std::vector<Point> out;
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x)
                if (at(x, y) == 0 && nearStone(x, y, 1) && result(x, y, c) == 1)
                    out.push_back({x, y});
        return out;
    }

    // Five points of c on the four lines through (x, y), within five cells.
    int fivePointsThrough(int x, int y, int c, Point* first) const {
        static const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        int count = 0;
        for (const auto& d : dirs)
            for (int k = -5; k <= 5; ++k) {
                const int px = x + k * d[0];
                const int py = y + k * d[1];
                if (k == 0 || at(px, py) != 0) continue;
                if (result(px, py, c) == 1) {
                    if (count == 0 && first) *first = {px, py};
                    ++count;
                }
            }
        return count;
    }

    bool nearStone(int x, int y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (at(x + dx, y + dy) > 0) return true;
        return false;
    }

    // Wins of `att` (to move) by continuous fours within `depth` attacking moves.
    bool vcf(int att, int depth) {
        const int def = 3 - att;
        if (!fivePoints(att).empty()) return true;
        const std::vector<Point> threats = fivePoints(def);
        if (threats.size() >= 2) return false;
        if (depth <= 0) return false;
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                if (at(x, y) != 0 || !nearStone(x, y, 2)) continue;
                if (threats.size() == 1 && !(threats[0] == Point{x, y})) continue;
                if (result(x, y, att) != 0) continue;  // fives were handled; sixes lose
                if (winsAfterFour(att, x, y, depth)) return true;
            }
        return false;
    }

    // Plays the four (x, y) for att and answers it as the defender must.
    bool winsAfterFour(int att, int x, int y, int depth) {
        const int def = 3 - att;
        set(x, y, att);
        Point block;
        const int points = fivePointsThrough(x, y, att, &block);
        bool win = false;
        if (points >= 2) {
            win = true;
        } else if (points == 1) {
            const int answer = result(block.x, block.y, def);
            if (answer == -1)
                win = true;  // the only block makes six
            else if (answer == 0) {
                set(block.x, block.y, def);
                win = vcf(att, depth - 1);
                set(block.x, block.y, 0);
            }
        }
        set(x, y, 0);
        return win;
    }

    // Every first move of a win by continuous fours within depth, and the shortest length.
    std::vector<Point> vcfAnswers(int att, int depth, int& length) {
        length = 0;
        for (int d = 1; d <= depth; ++d) {
            std::vector<Point> out;
            for (int y = 0; y < n_; ++y)
                for (int x = 0; x < n_; ++x) {
                    if (at(x, y) != 0 || !nearStone(x, y, 2) || result(x, y, att) != 0) continue;
                    if (!fivePoints(3 - att).empty()) continue;
                    if (winsAfterFour(att, x, y, d)) out.push_back({x, y});
                }
            if (!out.empty()) {
                length = d;
                return out;
            }
        }
        return {};
    }

  private:
    int n_;
    Rule rule_;
    std::vector<int> cells_;
};

// ---------------------------------------------------------------------------------------------
// The suite file.

struct Entry {
    std::string kind;
    Rule rule = Rule::Lumora;
    int size = 15;
    std::vector<Point> moves;
    std::vector<Point> answers;
};

const char* ruleName(Rule r) {
    return r == Rule::Lumora ? "lumora" : r == Rule::ExactFive ? "exact" : "freestyle";
}

std::string pointsText(const std::vector<Point>& ps) {
    std::string s;
    for (const Point& p : ps)
        s += (s.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return s;
}

std::vector<Point> parsePoints(const std::string& text) {
    std::vector<Point> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        const auto comma = w.find(',');
        if (comma != std::string::npos)
            out.push_back({std::stoi(w.substr(0, comma)), std::stoi(w.substr(comma + 1))});
    }
    return out;
}

std::vector<Entry> readSuite(const std::string& path) {
    std::vector<Entry> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto bar1 = line.find('|');
        const auto bar2 = line.find('|', bar1 + 1);
        if (bar1 == std::string::npos || bar2 == std::string::npos) continue;
        Entry e;
        std::istringstream head(line.substr(0, bar1));
        std::string rule;
        head >> e.kind >> rule >> e.size;
        e.rule = rule == "exact"       ? Rule::ExactFive
                 : rule == "freestyle" ? Rule::Freestyle
                                       : Rule::Lumora;
        e.moves = parsePoints(line.substr(bar1 + 1, bar2 - bar1 - 1));
        e.answers = parsePoints(line.substr(bar2 + 1));
        out.push_back(e);
    }
    return out;
}

Plain replay(const Entry& e) {
    Plain b(e.size, e.rule);
    for (std::size_t k = 0; k < e.moves.size(); ++k)
        b.set(e.moves[k].x, e.moves[k].y, k % 2 == 0 ? 1 : 2);
    return b;
}

// The kind and answers of the position of `e.moves`, or false when it has no known answer.
bool classify(Entry& e, int maxVcf) {
    Plain b = replay(e);
    const int me = e.moves.size() % 2 == 0 ? 1 : 2;
    const auto mine = b.fivePoints(me);
    if (!mine.empty()) {
        e.kind = "win1";
        e.answers = mine;
        return true;
    }
    const auto theirs = b.fivePoints(3 - me);
    if (theirs.size() == 1) {
        if (b.result(theirs[0].x, theirs[0].y, me) == -1) return false;  // lost either way
        e.kind = "block";
        e.answers = theirs;
        return true;
    }
    if (!theirs.empty()) return false;
    int length = 0;
    e.answers = b.vcfAnswers(me, maxVcf, length);
    if (length >= 2) {
        e.kind = "vcf" + std::to_string(length);
        return true;
    }
    return false;
}

int makeSuite(const std::string& outPath, int games, unsigned seed, int minVcf, bool append) {
    std::mt19937 random(seed);
    std::map<std::string, int> counts;
    std::vector<Entry> suite;
    Engine engine(8 << 20, seed);
    const Rule rules[3] = {Rule::Lumora, Rule::ExactFive, Rule::Freestyle};
    for (int g = 0; g < games; ++g) {
        Entry base;
        base.rule = g % 5 < 3 ? Rule::Lumora : rules[g % 5 - 2];
        base.size = g % 7 == 6 ? 20 : 15;
        engine.newGame(base.size, base.rule);
        engine.setSeed(random());
        const int c = base.size / 2;
        std::uniform_int_distribution<int> near(-2, 2);
        while (engine.stones() < 4) engine.play({c + near(random), c + near(random)});
        // Few positions of a kind per game, to keep the suite varied.
        std::map<std::string, int> taken;
        while (engine.outcome() == Engine::Outcome::None) {
            Entry e = base;
            e.moves = engine.moves();
            if (classify(e, 7)) {
                const std::string family = e.kind.substr(0, 3);
                const bool wanted =
                    family == "vcf" ? std::stoi(e.kind.substr(3)) >= minVcf : minVcf <= 2;
                const bool take = family == "vcf" ? taken[e.kind] == 0 : random() % 3 == 0;
                if (wanted && taken[family] < (family == "vcf" ? 4 : 1) && take) {
                    ++taken[e.kind];
                    ++taken[family];
                    ++counts[e.kind];
                    suite.push_back(e);
                }
            }
            const auto r = engine.search({0, 1 + static_cast<int>(random() % 3), 20000});
            if (!engine.play(r.move)) break;
        }
    }
    std::ofstream out(outPath, append ? std::ios::app : std::ios::trunc);
    if (!append)
        out << "# Tactics suite of the strong player: KIND RULE SIZE | MOVES | ANSWERS (x,y from "
               "0).\n"
            << "# Written by lumora-master-tactics make; every answer set is complete, found by "
               "an\n"
            << "# exhaustive solver (vcfN: all first moves of wins by fours in N attacking "
               "moves).\n";
    for (const Entry& e : suite)
        out << e.kind << ' ' << ruleName(e.rule) << ' ' << e.size << " | " << pointsText(e.moves)
            << " | " << pointsText(e.answers) << '\n';
    for (const auto& [kind, n] : counts) std::printf("%-6s %d\n", kind.c_str(), n);
    std::printf("total  %zu\n", suite.size());
    return 0;
}

int checkSuite(const std::string& path) {
    int bad = 0;
    const auto suite = readSuite(path);
    for (const Entry& e : suite) {
        Entry again = e;
        const int depth = e.kind.rfind("vcf", 0) == 0 ? std::stoi(e.kind.substr(3)) : 7;
        auto sorted = [](std::vector<Point> v) {
            std::sort(v.begin(), v.end(),
                      [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
            return v;
        };
        if (!classify(again, depth) || again.kind != e.kind ||
            sorted(again.answers) != sorted(e.answers)) {
            ++bad;
            std::printf("differs: %s | %s\n", e.kind.c_str(), pointsText(e.moves).c_str());
        }
    }
    std::printf("%zu positions checked, %d differ\n", suite.size(), bad);
    return bad == 0 ? 0 : 1;
}

int runSuite(const std::string& path, int ms) {
    const auto suite = readSuite(path);
    struct Tally {
        int solved = 0, total = 0;
    };
    std::map<std::string, Tally> byKind;
    Engine engine(32 << 20, 1);
    int slowest = 0;
    std::uint64_t nodes = 0;
    double totalMs = 0;
    for (const Entry& e : suite) {
        engine.newGame(e.size, e.rule);
        for (const Point& p : e.moves) engine.play(p);
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = engine.search(Limits::timeBudget(ms));
        const int took = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - t0)
                                              .count());
        slowest = std::max(slowest, took);
        nodes += r.nodes;
        totalMs += took;
        const bool inAnswers =
            std::find(e.answers.begin(), e.answers.end(), r.move) != e.answers.end();
        const std::string family = e.kind.rfind("vcf", 0) == 0 ? "vcf" : e.kind;
        const bool solved = inAnswers && (family == "block" || r.forcedWin);
        for (const std::string& k : {family, e.kind}) {
            ++byKind[k].total;
            byKind[k].solved += solved;
            if (family == e.kind) break;
        }
        if (!solved)
            std::printf("missed %s %s %d | %s | engine %d,%d\n", e.kind.c_str(), ruleName(e.rule),
                        e.size, pointsText(e.moves).c_str(), r.move.x, r.move.y);
    }
    for (const auto& [kind, t] : byKind)
        std::printf("%-6s %4d / %4d  %6.1f %%\n", kind.c_str(), t.solved, t.total,
                    100.0 * t.solved / std::max(1, t.total));
    std::printf("positions %zu, slowest move %d ms at %d ms a move, %.0f nodes/s\n", suite.size(),
                slowest, ms, totalMs > 0 ? nodes / (totalMs / 1000) : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s make OUT [--games N] [--seed S] | check FILE | run FILE "
                     "[--ms N]\n",
                     argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    int games = 60, ms = 200, minVcf = 2;
    bool append = false;
    unsigned seed = 2026;
    lumora::OptionReader args({argv + 3, argv + argc});
    while (const auto opt = args.next()) {
        if (*opt == "--games")
            args.number(games, 1, 1000000);
        else if (*opt == "--seed")
            args.number(seed, 0, UINT_MAX);
        else if (*opt == "--ms")
            args.number(ms, 1, 3600 * 1000);
        else if (*opt == "--min-vcf")
            args.number(minVcf, 0, 100);
        else if (*opt == "--append")
            append = args.text() != "0";
        else
            args.unknown();
    }
    if (args.error()) {
        std::fprintf(stderr, "%s\n", args.error()->c_str());
        return 2;
    }
    if (command == "make") return makeSuite(path, games, seed, minVcf, append);
    if (command == "check") return checkSuite(path);
    if (command == "run") return runSuite(path, ms);
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
}
