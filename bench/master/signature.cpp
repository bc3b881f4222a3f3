// 大师's bench signature: every position of the suite searched under every rule for a fixed
// number of nodes, one thread, a fresh engine (empty tables, seed 1) for each, and the nodes of
// all the searches added up. No clock takes part, so the total is the same on every machine,
// compiler and optimisation, and almost any change of the engine's search or evaluation changes
// it: a commit that changes 大师's play gives the new total in its message ("Bench: N"), as
// Stockfish's and Rapfi's do. The rules' lines, the total and the time go to the standard
// output, the time (which varies) to the standard error.
//   lumora-master-signature [--nodes N] [--expect TOTAL] DIR|FILE...
// A position whose stones cannot stand under a rule (black's forbidden point under renju, or a
// game already decided there) is left out of that rule, and counted.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master_chooser.h"
#include "bench/suite.h"

namespace {

using namespace lumora;

// The nodes each position is searched for by default: the whole suite under the four rules in
// a few seconds.
constexpr std::uint64_t DefaultNodes = 20000;
// The engine's table: large enough that the searches do not fill it.
constexpr std::size_t TableBytes = 8 << 20;

const char* ruleName(Rule rule) {
    switch (rule) {
        case Rule::Lumora:
            return "lumora";
        case Rule::ExactFive:
            return "exact five";
        case Rule::Freestyle:
            return "freestyle";
        case Rule::Renju:
            return "renju";
    }
    return "?";
}

// The nodes of one search of `moves` under `rule`, or nothing where the stones cannot stand.
std::optional<std::uint64_t> searchNodes(const std::vector<master::Point>& moves, Rule rule,
                                         std::uint64_t nodes) {
    master::Engine engine(TableBytes, 1);
    engine.newGame(PlaySide, rule);
    for (const master::Point p : moves)
        if (!engine.play(p)) return std::nullopt;
    if (engine.outcome() != master::Engine::Outcome::None) return std::nullopt;
    return engine.search(master::Limits::nodeBudget(nodes)).nodes;
}

int usage() {
    std::fprintf(stderr,
                 "usage: lumora-master-signature [--nodes N] [--expect TOTAL] DIR|FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::uint64_t nodes = DefaultNodes;
    std::string expected;
    while (args.size() >= 2 && (args[0] == "--nodes" || args[0] == "--expect")) {
        if (args[0] == "--expect") {
            expected = args[1];
        } else {
            char* end = nullptr;
            nodes = std::strtoull(args[1].c_str(), &end, 10);
            if (*end != '\0' || nodes == 0) return usage();
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    const std::vector<std::string> files = bench::suiteFiles(args);
    if (files.empty()) return usage();
    std::vector<std::vector<master::Point>> positions;
    for (const std::string& file : files) {
        GameState state;
        if (!bench::loadPosition(file, state)) return 2;
        const auto moves = alternatingMoves(state);
        if (!moves) {
            std::fprintf(stderr, "%s: the sides did not take turns\n", file.c_str());
            return 2;
        }
        positions.push_back(*moves);
    }

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t total = 0;
    for (const Rule rule : AllRules) {
        std::uint64_t ruleNodes = 0;
        int searched = 0;
        for (const auto& moves : positions) {
            if (const auto n = searchNodes(moves, rule, nodes)) {
                ruleNodes += *n;
                ++searched;
            }
        }
        std::printf("%-10s %3d positions (%zu left out) %10llu nodes\n", ruleName(rule), searched,
                    positions.size() - searched, static_cast<unsigned long long>(ruleNodes));
        total += ruleNodes;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
    std::fflush(stdout);
    std::fprintf(stderr, "%llu nodes a position, %.2f s, %.0f nodes/s\n",
                 static_cast<unsigned long long>(nodes), seconds,
                 seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
    if (!expected.empty() && expected != std::to_string(total)) {
        std::fprintf(stderr, "大师's bench signature is %llu, expected %s\n",
                     static_cast<unsigned long long>(total), expected.c_str());
        return 1;
    }
    return 0;
}
