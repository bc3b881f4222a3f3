// lumora-tune: the tuner of the strong player's learned evaluation.
//
//   lumora-tune generate --games N [--first-seed S] [--nodes N] [--opening-stones K]
//                        [--eval hand|learned]
//       plays N games of the engine (with the evaluation named) against itself (exact five,
//       15 x 15) and prints them, one a line, to the standard output.
//   lumora-tune fit --data FILE [--games N] [--iterations N] [--skip K] [--validate V]
//                   [--out FILE]
//       fits the evaluation's weights to the outcomes of the positions of the first N games of
//       FILE (all by default), less the last V (held out to measure the fit on), skipping the
//       first K stones of each game, and writes them as a C++ table to FILE (the standard output
//       by default), with the fit's figures on the standard error.
//   lumora-tune book --openings FILE --nodes N [--side black|white] [--book FILE]
//                    [--stop-at-score S] [--part K --parts P]
//       prints the moves of the side (black by default), as entries of a book file (a line
//       each, in full, without the file's first line; ai/master/opening_book.h), in the
//       positions that follow the openings of FILE and the moves of the book file FILE (see
//       tools/tune/book.h), each searched for N nodes; the positions of FILE whose entry scores
//       at least S (a win the side's search has found) are followed no further; with --parts,
//       only every P-th position from the K-th (from 0), so that P runs share the work.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/opening_book.h"
#include "tools/common/command_line.h"
#include "tools/tune/book.h"
#include "tools/tune/fit.h"
#include "tools/tune/games.h"
#include "tools/tune/self_play.h"

namespace {

constexpr const char* Usage =
    "usage: lumora-tune generate --games N [--first-seed S] [--nodes N] [--opening-stones K]\n"
    "                            [--eval hand|learned]\n"
    "       lumora-tune fit --data FILE [--games N] [--iterations N] [--skip K] [--validate V]\n"
    "                      [--out FILE]\n"
    "       lumora-tune book --openings FILE --nodes N [--side black|white] [--book FILE]\n"
    "                        [--stop-at-score S] [--part K --parts P]\n";

int usageError(const std::string& what) {
    std::fprintf(stderr, "lumora-tune: %s\n%s", what.c_str(), Usage);
    return 2;
}

struct Arguments {
    std::string command;
    std::uint64_t games = 0;
    std::uint64_t firstSeed = 1;
    std::uint64_t nodes = 3000;
    std::uint64_t openingStones = 4;
    std::uint64_t iterations = 12;
    std::uint64_t skip = 4;
    std::uint64_t validate = 0;
    std::string data;
    std::string evaluation = "hand";
    lumora::master::Colour side = lumora::master::Colour::Black;
    std::string out;
    std::string openings;
    std::string book;
    std::uint64_t stopAtScore = 0;  // 0: follow every position of the book
    std::uint64_t part = 0;
    std::uint64_t parts = 1;
};

// Reads the options after the command; an error message when one is wrong.
std::string parse(int argc, char** argv, Arguments& args) {
    for (int a = 2; a < argc; a += 2) {
        const std::string name = argv[a];
        if (a + 1 >= argc) return name + " needs a value";
        const std::string value = argv[a + 1];
        if (name == "--eval") {
            if (value != "hand" && value != "learned") return "--eval must be hand or learned";
            args.evaluation = value;
            continue;
        }
        if (name == "--side") {
            if (value != "black" && value != "white") return "--side must be black or white";
            args.side =
                value == "black" ? lumora::master::Colour::Black : lumora::master::Colour::White;
            continue;
        }
        std::string* file = name == "--data"       ? &args.data
                            : name == "--out"      ? &args.out
                            : name == "--openings" ? &args.openings
                            : name == "--book"     ? &args.book
                                                   : nullptr;
        if (file) {
            *file = value;
            continue;
        }
        std::uint64_t* target = name == "--games"            ? &args.games
                                : name == "--first-seed"     ? &args.firstSeed
                                : name == "--nodes"          ? &args.nodes
                                : name == "--opening-stones" ? &args.openingStones
                                : name == "--iterations"     ? &args.iterations
                                : name == "--skip"           ? &args.skip
                                : name == "--validate"       ? &args.validate
                                : name == "--stop-at-score"  ? &args.stopAtScore
                                : name == "--part"           ? &args.part
                                : name == "--parts"          ? &args.parts
                                                             : nullptr;
        if (!target) return "unknown option " + name;
        const auto number = lumora::parseWholeNumber(value, 0, 1000000000);
        if (!number) return name + " must be a whole number up to 1000000000";
        *target = *number;
    }
    return {};
}

int generate(const Arguments& args) {
    if (args.games == 0) return usageError("generate needs --games N (at least 1)");
    if (args.nodes == 0) return usageError("--nodes must be at least 1");
    if (args.openingStones < 1 || args.openingStones > 20)
        return usageError("--opening-stones must be 1 to 20");
    std::printf(
        "# lumora-tune generate --games %llu --first-seed %llu --nodes %llu "
        "--opening-stones %llu\n",
        static_cast<unsigned long long>(args.games),
        static_cast<unsigned long long>(args.firstSeed),
        static_cast<unsigned long long>(args.nodes),
        static_cast<unsigned long long>(args.openingStones));
    for (std::uint64_t g = 0; g < args.games; ++g) {
        lumora::tune::SelfPlaySettings settings;
        settings.nodes = args.nodes;
        settings.seed = args.firstSeed + g;
        settings.openingStones = static_cast<int>(args.openingStones);
        if (args.evaluation == "learned") settings.evaluation = lumora::master::Evaluation::Learned;
        std::printf("%s\n", lumora::tune::formatGame(lumora::tune::playSelfGame(settings)).c_str());
        std::fflush(stdout);
    }
    return 0;
}

int fit(const Arguments& args) {
    if (args.data.empty()) return usageError("fit needs --data FILE");
    std::ifstream in(args.data);
    if (!in) return usageError("cannot read " + args.data);
    std::vector<lumora::tune::GameRecord> games;
    std::string error;
    if (!lumora::tune::readGames(in, 15, lumora::Rule::ExactFive, games, error))
        return usageError(args.data + ": " + error);
    if (args.games > 0 && games.size() > args.games) games.resize(args.games);

    lumora::tune::FitSettings settings;
    settings.iterations = static_cast<int>(args.iterations);
    settings.skipOpening = static_cast<int>(args.skip);
    settings.validationGames = args.validate;
    const lumora::tune::FitResult result = lumora::tune::fitWeights(games, settings);
    if (!result.error.empty()) return usageError(result.error);
    std::fprintf(stderr,
                 "games %zu, positions %zu, loss before %.6f (hand-set %.6f), after %.6f, "
                 "%d iterations\n",
                 games.size(), result.positions, result.lossBefore, result.lossHandSet,
                 result.lossAfter, settings.iterations);
    if (result.heldPositions > 0)
        std::fprintf(stderr,
                     "held out: %llu games, %zu positions, loss hand-set %.6f, fitted %.6f\n",
                     static_cast<unsigned long long>(args.validate), result.heldPositions,
                     result.heldHandSet, result.heldAfter);

    const std::string table = lumora::tune::formatWeights(result, games.size(), settings);
    if (args.out.empty()) {
        std::fputs(table.c_str(), stdout);
        return 0;
    }
    std::ofstream out(args.out);
    out << table;
    if (!out.flush()) return usageError("cannot write " + args.out);
    return 0;
}

int book(const Arguments& args) {
    if (args.openings.empty()) return usageError("book needs --openings FILE");
    if (args.nodes == 0) return usageError("--nodes must be at least 1");
    if (args.parts == 0 || args.part >= args.parts)
        return usageError("--part must be below --parts, and --parts at least 1");
    std::ifstream openingsIn(args.openings);
    if (!openingsIn) return usageError("cannot read " + args.openings);
    std::vector<lumora::tune::Opening> openings;
    std::string error;
    if (!lumora::tune::readOpenings(openingsIn, openings, error))
        return usageError(args.openings + ": " + error);
    std::vector<std::string> texts;
    std::vector<lumora::master::BookEntry> entries;
    std::vector<int> scores;
    if (!args.book.empty()) {
        std::ifstream bookIn(args.book);
        if (!bookIn) return usageError("cannot read " + args.book);
        if (!lumora::tune::readBookEntries(bookIn, texts, entries, scores, error))
            return usageError(args.book + ": " + error);
    }
    const lumora::master::OpeningBook known(entries);
    const std::set<std::string> settled =
        args.stopAtScore == 0
            ? std::set<std::string>{}
            : lumora::tune::positionsWithScore(entries, scores, static_cast<int>(args.stopAtScore));
    const auto positions = lumora::tune::positionsToThinkOver(openings, known, settled, args.side);
    std::fprintf(stderr, "%zu openings, %zu entries known, %zu positions to think over\n",
                 openings.size(), known.size(), positions.size());
    lumora::master::Engine engine(64 << 20, 1);
    // The committed book was made with the feature evaluation: its maker plays it again, so
    // that the book's entries can be checked (a book of the pattern tables needs every entry
    // searched again).
    engine.setEvaluation(lumora::master::Evaluation::Features);
    for (std::size_t i = args.part; i < positions.size(); i += args.parts) {
        std::printf("%s\n", lumora::tune::thinkOver(engine, positions[i], args.nodes).c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usageError("a command is needed");
    Arguments args;
    args.command = argv[1];
    if (args.command == "--help" || args.command == "-h") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (const std::string error = parse(argc, argv, args); !error.empty()) return usageError(error);
    if (args.command == "generate") return generate(args);
    if (args.command == "fit") return fit(args);
    if (args.command == "book") return book(args);
    return usageError("unknown command " + args.command);
}
