// lumora-tune: the tuner of the strong player's learned evaluation.
//
//   lumora-tune generate --games N [--first-seed S] [--nodes N] [--opening-stones K]
//                        [--eval hand|learned|features]
//       plays N games of the engine (with the evaluation named) against itself (exact five,
//       15 x 15) and prints them, one a line, to the standard output.
//   lumora-tune sample --games N [--first-seed S] [--nodes N] [--nodes-max M]
//                      [--rule lumora|exact|freestyle|renju|mix] [--openings FILE] [--threads T]
//                      [--eval hand|learned|features]
//       plays N games of the engine (the learned evaluation unless --eval says) against itself on
//       15 x 15 and prints them with the score of every search (tools/tune/scored_games.h). Game
//       g's seed is S + g, and the seed alone sets its rule (mix: exact five 40 %, renju 25 %,
//       freestyle 20 %, Lumora's rule 15 %), its budget (from N to M nodes a move, evenly on a log
//       scale) and its opening: one of the openings of FILE (three stones as offsets from the
//       centre, turned or mirrored) with up to two random stones, or, without FILE and for every
//       other game with it, three to eight stones about the centre. The games are played on T
//       threads and printed in order, so that the output depends on the seeds alone.
//   lumora-tune relabel --data FILE --nodes N [--from A] [--to B] [--every K] [--threads T]
//       prints the scored games of FILE again with the scores of a deeper search: the positions
//       of A to B - 1 stones (default 4 to 23), every K-th (default 2), that have a score,
//       searched again for N nodes each; the other scores left out. Game g's engine is seeded
//       with g, and the games are printed in order on any number of threads.
//   lumora-tune fit --data FILE [--games N] [--iterations N] [--skip K] [--validate V]
//                   [--out FILE]
//       fits the evaluation's weights to the outcomes of the positions of the first N games of
//       FILE (all by default), less the last V (held out to measure the fit on), skipping the
//       first K stones of each game, and writes them as a C++ table to FILE (the standard output
//       by default), with the fit's figures on the standard error.
//   lumora-tune fit-patterns --data FILE[,FILE...] [--deep-data FILE[,FILE...]]
//                            [--deep-weight W] [--games N] [--epochs E] [--batch B]
//                            [--rate R] [--decay D] [--score-share S] [--skip K]
//                            [--hold-every H] [--min-count C] [--seed S] [--threads T]
//                            [--out FILE]
//       fits the pattern evaluation and move order (tools/tune/pattern_fit.h) to the scored games
//       of the files (the first N of them), holding every H-th game out to measure the fit on
//       (codes seen in fewer than C positions get no value), and writes the tables as a pattern
//       file (ai/master/eval/pattern_file.h, as ai/master/eval/pattern_tables.txt) to FILE (the
//       standard output by default), with the figures on the standard error. The games of
//       --deep-data (lumora-tune relabel) add value samples with their deeper scores, weighing W
//       each. One thread gives the same table on every machine; T threads the same table for the
//       same T.
//   lumora-tune nnue-data --data FILE[,FILE...] [--deep-data FILE[,FILE...]] [--hold-every H]
//                         --out DIR
//       writes the positions of the scored games of the files, as fit-patterns takes them, as the
//       network trainer's records (tools/tune/nnue_data.h) to DIR/positions.bin, those of
//       --deep-data to DIR/deep.bin, and the rules' shape tables to DIR/shapes.bin; every H-th
//       game of each list is marked held out (tools/tune/nnue/train.py).
//   lumora-tune book --openings FILE --nodes N [--side black|white] [--book FILE]
//                    [--stop-at-score S] [--part K --parts P]
//       prints the moves of the side (black by default), as entries of a book file (a line
//       each, in full, without the file's first line; ai/master/opening_book.h), in the
//       positions that follow the openings of FILE and the moves of the book file FILE (see
//       tools/tune/book.h), each searched for N nodes; the positions of FILE whose entry scores
//       at least S (a win the side's search has found) are followed no further; with --parts,
//       only every P-th position from the K-th (from 0), so that P runs share the work.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ai/master/opening_book.h"
#include "ai/master/split_mix.h"
#include "tools/common/command_line.h"
#include "tools/tune/book.h"
#include "tools/tune/fit.h"
#include "tools/tune/games.h"
#include "tools/tune/nnue_data.h"
#include "tools/tune/pattern_fit.h"
#include "tools/tune/relabel.h"
#include "tools/tune/scored_games.h"
#include "tools/tune/self_play.h"

namespace {

constexpr const char* Usage =
    "usage: lumora-tune generate --games N [--first-seed S] [--nodes N] [--opening-stones K]\n"
    "                            [--eval hand|learned|features]\n"
    "       lumora-tune sample --games N [--first-seed S] [--nodes N] [--nodes-max M]\n"
    "                          [--rule lumora|exact|freestyle|renju|mix] [--openings FILE]\n"
    "                          [--threads T] [--eval hand|learned|features]\n"
    "       lumora-tune relabel --data FILE --nodes N [--from A] [--to B] [--every K]\n"
    "                           [--threads T]\n"
    "       lumora-tune fit --data FILE [--games N] [--iterations N] [--skip K] [--validate V]\n"
    "                      [--out FILE]\n"
    "       lumora-tune fit-patterns --data FILE[,FILE...] [--deep-data FILE[,FILE...]]\n"
    "                                [--deep-weight W] [--games N] [--epochs E]\n"
    "                                [--batch B] [--rate R] [--decay D] [--score-share S]\n"
    "                                [--skip K] [--hold-every H] [--min-count C] [--seed S]\n"
    "                                [--threads T] [--out FILE]\n"
    "       lumora-tune nnue-data --data FILE[,FILE...] [--deep-data FILE[,FILE...]]\n"
    "                             [--hold-every H] --out DIR\n"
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
    std::uint64_t nodesMax = 0;  // 0: --nodes
    std::string rule = "mix";
    std::uint64_t threads = 1;
    std::uint64_t epochs = 6;
    std::uint64_t batch = 4096;
    std::uint64_t holdEvery = 0;
    std::uint64_t seed = 1;
    std::uint64_t minCount = 20;
    std::uint64_t from = 4;
    std::uint64_t to = 24;
    std::uint64_t every = 2;
    bool skipGiven = false;
    double rate = 0.01;
    double decay = 1e-4;
    double scoreShare = 0.7;
    std::uint64_t openingStones = 4;
    std::uint64_t iterations = 12;
    std::uint64_t skip = 4;
    std::uint64_t validate = 0;
    std::string data;
    std::string deepData;  // fit-patterns: games relabelled by a deeper search
    double deepWeight = 1;
    std::string evaluation = "hand";  // generate's default; sample's is learned
    bool evaluationGiven = false;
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
            if (value != "hand" && value != "learned" && value != "features")
                return "--eval must be hand, learned or features";
            args.evaluation = value;
            args.evaluationGiven = true;
            continue;
        }
        if (name == "--rule") {
            lumora::Rule rule;
            if (value != "mix" && !lumora::tune::ruleFromName(value, rule))
                return "--rule must be lumora, exact, freestyle, renju or mix";
            args.rule = value;
            continue;
        }
        if (name == "--rate" || name == "--decay" || name == "--score-share") {
            char* end = nullptr;
            const double x = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(x >= 0) || x > 1)
                return name + " must be a number from 0 to 1";
            (name == "--rate" ? args.rate : name == "--decay" ? args.decay : args.scoreShare) = x;
            continue;
        }
        if (name == "--side") {
            if (value != "black" && value != "white") return "--side must be black or white";
            args.side =
                value == "black" ? lumora::master::Colour::Black : lumora::master::Colour::White;
            continue;
        }
        if (name == "--deep-weight") {
            char* end = nullptr;
            const double x = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(x >= 0) || x > 1000)
                return "--deep-weight must be a number from 0 to 1000";
            args.deepWeight = x;
            continue;
        }
        std::string* file = name == "--data"        ? &args.data
                            : name == "--deep-data" ? &args.deepData
                            : name == "--out"       ? &args.out
                            : name == "--openings"  ? &args.openings
                            : name == "--book"      ? &args.book
                                                    : nullptr;
        if (file) {
            *file = value;
            continue;
        }
        std::uint64_t* target = name == "--games"            ? &args.games
                                : name == "--first-seed"     ? &args.firstSeed
                                : name == "--nodes"          ? &args.nodes
                                : name == "--nodes-max"      ? &args.nodesMax
                                : name == "--threads"        ? &args.threads
                                : name == "--epochs"         ? &args.epochs
                                : name == "--batch"          ? &args.batch
                                : name == "--hold-every"     ? &args.holdEvery
                                : name == "--seed"           ? &args.seed
                                : name == "--min-count"      ? &args.minCount
                                : name == "--from"           ? &args.from
                                : name == "--to"             ? &args.to
                                : name == "--every"          ? &args.every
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
        if (name == "--skip") args.skipGiven = true;
    }
    return {};
}

lumora::master::Evaluation evaluationNamed(const std::string& name) {
    return name == "learned"    ? lumora::master::Evaluation::Learned
           : name == "features" ? lumora::master::Evaluation::Features
                                : lumora::master::Evaluation::HandSet;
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
        settings.evaluation = evaluationNamed(args.evaluation);
        std::printf("%s\n", lumora::tune::formatGame(lumora::tune::playSelfGame(settings)).c_str());
        std::fflush(stdout);
    }
    return 0;
}

// Makes lines[g] = make(g) for every g on `threads` threads, the workers taking the games in
// turn, and prints them in the order of g.
template <typename Make>
void printInOrder(std::uint64_t count, std::uint64_t threads, const Make& make) {
    std::vector<std::string> lines(count);
    std::vector<char> done(count, 0);
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::uint64_t> next{0};
    const auto work = [&] {
        for (std::uint64_t g; (g = next++) < count;) {
            std::string line = make(g);
            const std::lock_guard lock(mutex);
            lines[g] = std::move(line);
            done[g] = 1;
            ready.notify_one();
        }
    };
    std::vector<std::thread> workers;
    for (std::uint64_t t = 0; t < threads; ++t) workers.emplace_back(work);
    for (std::uint64_t g = 0; g < count; ++g) {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return done[g] != 0; });
        const std::string line = std::move(lines[g]);
        lines[g].clear();
        lines[g].shrink_to_fit();
        lock.unlock();
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    for (std::thread& w : workers) w.join();
}

// The settings of game `seed` of the sample command.
lumora::tune::SelfPlaySettings sampleSettings(const Arguments& args,
                                              const std::vector<lumora::tune::Opening>& openings,
                                              std::uint64_t seed) {
    using lumora::Rule;
    std::uint64_t random = seed ^ 0x5ca1ab1e0ddba11ull;
    const auto next = [&](std::uint64_t n) { return lumora::master::splitMix(random) % n; };
    lumora::tune::SelfPlaySettings s;
    s.seed = seed;
    s.evaluation = args.evaluationGiven ? evaluationNamed(args.evaluation)
                                        : lumora::master::Evaluation::Learned;
    if (args.rule == "mix") {
        const std::uint64_t r = next(20);
        s.rule = r < 8    ? Rule::ExactFive
                 : r < 13 ? Rule::Renju
                 : r < 17 ? Rule::Freestyle
                          : Rule::Lumora;
    } else {
        lumora::tune::ruleFromName(args.rule, s.rule);
    }
    const double low = static_cast<double>(args.nodes);
    const double high = static_cast<double>(std::max(args.nodes, args.nodesMax));
    const double u = static_cast<double>(next(1u << 20)) / (1u << 20);
    s.nodes = static_cast<std::uint64_t>(std::llround(low * std::pow(high / low, u)));
    if (!openings.empty() && next(2) == 0) {
        // One of the eight turns and mirrors of the opening, about the centre.
        const std::uint64_t symmetry = next(8);
        const int centre = s.size / 2;
        for (const lumora::master::Point& p : openings[next(openings.size())]) {
            int dx = p.x - lumora::master::BookBoardSize / 2;
            int dy = p.y - lumora::master::BookBoardSize / 2;
            if (symmetry & 1) dx = -dx;
            if (symmetry & 2) dy = -dy;
            if (symmetry & 4) std::swap(dx, dy);
            s.opening.push_back({centre + dx, centre + dy});
        }
        s.openingStones = 3 + static_cast<int>(next(3));
    } else {
        s.openingStones = 3 + static_cast<int>(next(6));
    }
    return s;
}

int sample(const Arguments& args) {
    if (args.games == 0) return usageError("sample needs --games N (at least 1)");
    if (args.nodes == 0) return usageError("--nodes must be at least 1");
    if (args.threads < 1 || args.threads > 256) return usageError("--threads must be 1 to 256");
    std::vector<lumora::tune::Opening> openings;
    if (!args.openings.empty()) {
        std::ifstream in(args.openings);
        if (!in) return usageError("cannot read " + args.openings);
        std::string error;
        if (!lumora::tune::readOpenings(in, openings, error))
            return usageError(args.openings + ": " + error);
    }
    std::printf(
        "# lumora-tune sample --games %llu --first-seed %llu --nodes %llu --nodes-max %llu "
        "--rule %s%s%s\n",
        static_cast<unsigned long long>(args.games),
        static_cast<unsigned long long>(args.firstSeed),
        static_cast<unsigned long long>(args.nodes),
        static_cast<unsigned long long>(std::max(args.nodes, args.nodesMax)), args.rule.c_str(),
        args.openings.empty() ? "" : " --openings ", args.openings.c_str());
    printInOrder(args.games, args.threads, [&](std::uint64_t g) {
        const auto settings = sampleSettings(args, openings, args.firstSeed + g);
        return lumora::tune::formatScoredGame(lumora::tune::playScoredGame(settings));
    });
    return 0;
}

int relabel(const Arguments& args) {
    if (args.data.empty()) return usageError("relabel needs --data FILE");
    if (args.nodes == 0) return usageError("--nodes must be at least 1");
    if (args.every < 1) return usageError("--every must be at least 1");
    if (args.threads < 1 || args.threads > 256) return usageError("--threads must be 1 to 256");
    std::ifstream in(args.data);
    if (!in) return usageError("cannot read " + args.data);
    std::vector<lumora::tune::ScoredGame> games;
    std::string error;
    if (!lumora::tune::readScoredGames(in, games, error))
        return usageError(args.data + ": " + error);
    lumora::tune::RelabelSettings settings;
    settings.nodes = args.nodes;
    settings.from = static_cast<int>(args.from);
    settings.to = static_cast<int>(args.to);
    settings.every = static_cast<int>(args.every);
    std::printf("# lumora-tune relabel --data %s --nodes %llu --from %llu --to %llu --every %llu\n",
                args.data.c_str(), static_cast<unsigned long long>(args.nodes),
                static_cast<unsigned long long>(args.from),
                static_cast<unsigned long long>(args.to),
                static_cast<unsigned long long>(args.every));
    printInOrder(games.size(), args.threads, [&](std::uint64_t g) {
        return lumora::tune::formatScoredGame(lumora::tune::relabelGame(games[g], settings, g + 1));
    });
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

int fitPatterns(const Arguments& args) {
    if (args.data.empty()) return usageError("fit-patterns needs --data FILE");
    if (args.epochs < 1 || args.epochs > 1000) return usageError("--epochs must be 1 to 1000");
    if (args.batch < 1) return usageError("--batch must be at least 1");
    if (args.threads < 1 || args.threads > 256) return usageError("--threads must be 1 to 256");
    std::vector<lumora::tune::ScoredGame> games;
    std::vector<lumora::tune::ScoredGame> deepGames;
    for (auto [list, into] :
         {std::pair{&args.data, &games}, std::pair{&args.deepData, &deepGames}}) {
        std::stringstream files(*list);
        for (std::string file; std::getline(files, file, ',');) {
            std::ifstream in(file);
            if (!in) return usageError("cannot read " + file);
            std::string error;
            if (!lumora::tune::readScoredGames(in, *into, error))
                return usageError(file + ": " + error);
            if (args.games > 0 && into->size() >= args.games) break;
        }
        if (args.games > 0 && into->size() > args.games) into->resize(args.games);
    }

    lumora::tune::PatternFitSettings settings;
    settings.epochs = static_cast<int>(args.epochs);
    settings.batch = args.batch;
    settings.learningRate = args.rate;
    settings.weightDecay = args.decay;
    settings.scoreShare = args.scoreShare;
    if (args.skipGiven) settings.skipOpening = static_cast<int>(args.skip);
    settings.holdEvery = args.holdEvery;
    settings.seed = args.seed;
    settings.minCount = static_cast<std::uint32_t>(args.minCount);
    settings.threads = static_cast<int>(args.threads);
    settings.deepWeight = args.deepWeight;
    const lumora::tune::PatternFitResult result =
        lumora::tune::fitPatterns(games, deepGames, settings);
    if (!result.error.empty()) return usageError(result.error);
    const auto report = [](const char* what, const lumora::tune::PatternLosses& l) {
        std::fprintf(stderr,
                     "%s: %zu positions, loss %.6f (outcome) %.6f (score); move order %zu "
                     "positions, %.6f, first %.4f, first nine %.4f\n",
                     what, l.positions, l.outcome, l.score, l.policyPositions, l.policy, l.top1,
                     l.top9);
    };
    std::fprintf(stderr, "games %zu\n", result.games);
    report("fitted", result.fitted);
    if (result.heldFitted.positions > 0) {
        report("held out, fitted", result.heldFitted);
        report("held out, before", result.heldPrevious);
    }
    if (result.heldDeepFitted.positions > 0) {
        report("held out, deeper scores, fitted", result.heldDeepFitted);
        report("held out, deeper scores, before", result.heldDeepPrevious);
    }
    const std::string table = lumora::tune::formatPatternTables(result, settings);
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

int nnueData(const Arguments& args) {
    if (args.data.empty() || args.out.empty())
        return usageError("nnue-data needs --data and --out");
    const std::pair<const std::string*, const char*> lists[] = {{&args.data, "positions.bin"},
                                                                {&args.deepData, "deep.bin"}};
    for (const auto& [list, name] : lists) {
        if (list->empty()) continue;
        std::vector<lumora::tune::ScoredGame> games;
        std::stringstream files(*list);
        for (std::string file; std::getline(files, file, ',');) {
            std::ifstream in(file);
            if (!in) return usageError("cannot read " + file);
            std::string error;
            if (!lumora::tune::readScoredGames(in, games, error))
                return usageError(file + ": " + error);
        }
        const std::string path = args.out + "/" + name;
        std::ofstream out(path, std::ios::binary);
        const std::size_t n = lumora::tune::writeNetworkPositions(
            games, list == &args.deepData, static_cast<std::size_t>(args.holdEvery), out);
        if (!out.flush()) return usageError("cannot write " + path);
        std::fprintf(stderr, "%s: %zu games, %zu positions\n", path.c_str(), games.size(), n);
    }
    std::ofstream shapes(args.out + "/shapes.bin", std::ios::binary);
    lumora::tune::writeShapeTables(shapes);
    if (!shapes.flush()) return usageError("cannot write " + args.out + "/shapes.bin");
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
    if (args.command == "sample") return sample(args);
    if (args.command == "relabel") return relabel(args);
    if (args.command == "fit") return fit(args);
    if (args.command == "fit-patterns") return fitPatterns(args);
    if (args.command == "nnue-data") return nnueData(args);
    if (args.command == "book") return book(args);
    return usageError("unknown command " + args.command);
}
