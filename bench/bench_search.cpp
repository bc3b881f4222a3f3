// Time per computer move on the suite of saved positions, fast path against the plain search.
//   lumora-bench [--levels 5,9] [--seed N] [--repeat N] [--fast-only] DIR|FILE...
//       For each level and position: one move by the plain search and the best of --repeat moves
//       by the fast path, both in this process; checks the moves agree and prints per level the
//       median and the worst time per move and the ratio of the plain search's total to the fast
//       path's.
//   lumora-bench --reference-move --level L --seed N FILE
//       One move by the plain search, printed as lumora-analyze prints it ("move C R"), so whole
//       processes of both can be timed alike.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/classic/computer_player.h"
#include "ai/classic/reference/reference_player.h"
#include "bench/suite.h"
#include "tools/common/command_line.h"

namespace {

using namespace lumora;
using namespace lumora::classic;
using namespace lumora::classic::reference;
using Clock = std::chrono::steady_clock;

// One move as lumora-analyze makes it: a fresh player.
template <typename Player>
CellRef oneMove(const GameState& state, int level, unsigned seed) {
    Random random(seed);
    NullProgress progress;
    Player player(random, progress);
    player.setLevel(static_cast<Level>(level));
    return player.chooseMove(state);
}

CellRef move(const GameState& state, int level, unsigned seed, bool reference) {
    return reference ? oneMove<ReferencePlayer>(state, level, seed)
                     : oneMove<ComputerPlayer>(state, level, seed);
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int printReferenceMove(int level, unsigned seed, const std::string& path) {
    GameState state;
    if (!bench::loadPosition(path, state)) return 1;
    const CellRef chosen = move(state, level, seed, true);
    std::printf("move %d %d\n", chosen.column, chosen.row);
    return 0;
}

// A level of the classic player, 1, 5 or 9; nothing for anything else.
std::optional<int> parseLevel(std::string_view text) {
    const auto level = parseWholeNumber(text, 1, 9);
    if (!level || (*level != 1 && *level != 5 && *level != 9)) return std::nullopt;
    return static_cast<int>(*level);
}

// "5,9": levels separated by commas.
std::optional<std::vector<int>> parseLevels(std::string_view text) {
    std::vector<int> levels;
    for (;;) {
        const std::size_t comma = text.find(',');
        const auto level = parseLevel(text.substr(0, comma));
        if (!level) return std::nullopt;
        levels.push_back(*level);
        if (comma == std::string_view::npos) return levels;
        text.remove_prefix(comma + 1);
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: lumora-bench [--levels 5,9] [--seed N] [--repeat N] [--fast-only] "
                 "DIR|FILE...\n"
                 "       lumora-bench --reference-move --level L --seed N FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels{5, 9};
    unsigned seed = 1;
    int repeat = 3;
    bool referenceMove = false;
    bool withReference = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--levels" && hasValue) {
            const auto list = parseLevels(argv[++i]);
            if (!list) return usage();
            levels = *list;
        } else if (arg == "--level" && hasValue) {
            const auto level = parseLevel(argv[++i]);
            if (!level) return usage();
            levels = {*level};
        } else if (arg == "--seed" && hasValue) {
            const auto value = parseWholeNumber(argv[++i], 0, Random::max());
            if (!value) return usage();
            seed = static_cast<unsigned>(*value);
        } else if (arg == "--repeat" && hasValue) {
            const auto value = parseWholeNumber(argv[++i], 1, 1000);
            if (!value) return usage();
            repeat = static_cast<int>(*value);
        } else if (arg == "--fast-only") {
            withReference = false;
        } else if (arg == "--reference-move") {
            referenceMove = true;
        } else {
            args.push_back(arg);
        }
    }
    if (referenceMove) {
        if (args.size() != 1 || levels.size() != 1) {
            std::fprintf(stderr, "usage: lumora-bench --reference-move --level L --seed N FILE\n");
            return 2;
        }
        return printReferenceMove(levels[0], seed, args[0]);
    }

    const std::vector<std::string> files = bench::suiteFiles(args);
    if (files.empty()) {
        std::fprintf(stderr, "usage: lumora-bench [--levels 5,9] [--seed N] DIR|FILE...\n");
        return 2;
    }
    std::vector<GameState> states(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!bench::loadPosition(files[i], states[i])) return 1;

    std::printf("%zu positions, seed %u, in-process time per move\n", files.size(), seed);
    std::printf("| level | fast median | fast worst | plain median | plain worst | ratio |\n");
    std::printf("|---|---|---|---|---|---|\n");
    int mismatches = 0;
    for (const int level : levels) {
        std::vector<double> fast;
        std::vector<double> plain;
        double worst = 0;
        for (std::size_t i = 0; i < states.size(); ++i) {
            double best = 1e9;
            CellRef fastMove;
            for (int r = 0; r < repeat; ++r) {
                const auto start = Clock::now();
                fastMove = move(states[i], level, seed, false);
                best = std::min(best, seconds(Clock::now() - start));
            }
            const auto start = Clock::now();
            const CellRef plainMove = withReference ? move(states[i], level, seed, true) : fastMove;
            plain.push_back(withReference ? seconds(Clock::now() - start) : best);
            fast.push_back(best);
            worst = std::max(worst, best);
            if (fastMove.column != plainMove.column || fastMove.row != plainMove.row) {
                std::fprintf(stderr, "level %d %s: fast (%d, %d), plain (%d, %d)\n", level,
                             files[i].c_str(), fastMove.column, fastMove.row, plainMove.column,
                             plainMove.row);
                ++mismatches;
            }
        }
        double fastTotal = 0;
        double plainTotal = 0;
        for (double t : fast) fastTotal += t;
        for (double t : plain) plainTotal += t;
        std::printf("| %d | %.3f ms | %.3f ms | %.1f ms | %.1f ms | %.0fx |\n", level,
                    median(fast) * 1e3, worst * 1e3, median(plain) * 1e3,
                    *std::max_element(plain.begin(), plain.end()) * 1e3, plainTotal / fastTotal);
        std::fprintf(stderr, "level %d: totals: fast %.1f ms, plain %.1f ms\n", level,
                     fastTotal * 1e3, plainTotal * 1e3);
        std::vector<std::size_t> order(fast.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&fast](std::size_t a, std::size_t b) { return fast[a] > fast[b]; });
        for (std::size_t i = 0; i < order.size() && i < 3; ++i)
            std::fprintf(stderr, "level %d: slow %s %.3f ms\n", level, files[order[i]].c_str(),
                         fast[order[i]] * 1e3);
    }
    if (mismatches) std::fprintf(stderr, "%d moves differ\n", mismatches);
    return mismatches ? 1 : 0;
}
