// lumora-puzzles: makes the puzzles (习题) from the engine's own games and checks them.
//
//   lumora-puzzles find --rule R (--self-play N [--first-seed S] [--nodes N]
//                       [--opening-stones K] | --games FILE) [--part K --parts P]
//                       [--scan-nodes N] [--threat-nodes N] [--three-depth D] [--main-nodes N]
//       plays N games of 大师 against itself under rule R (lumora, exact, freestyle or renju),
//       N nodes a move (20000), each from K random stones about the centre (3; the seeds S,
//       S+1, ...),
//       or reads the games of FILE (a game a line, as lumora-tune writes them: the winner,
//       then each move as two letters, column and row from 'a'); judges the positions of each
//       game where a puzzle may lie, and prints every puzzle found as a puzzle file. With
//       --parts, only every P-th game from the K-th (from 0), so that P runs share the work.
//   lumora-puzzles play --rule R --self-play N [--first-seed S] [--nodes N]
//       prints the games find would play, one a line, as lumora-tune writes them.
//   lumora-puzzles examine --rule R MOVE...
//       prints the judge's verdict on the position of the moves (h8 notation, black first).
//   lumora-puzzles choose --per-grade K [--exclude FILE] FILE...
//       prints a set of at most K puzzles of each rule, kind and grade from the puzzles of the
//       files (puzzle files, as find prints them; the first of each file, then the second, ...),
//       both sides to move in turn, no position twice, none of the positions of the puzzle file
//       given with --exclude (those the playing-out bench refuted), numbered from 1.
//   lumora-puzzles check [--threat-nodes N] [--main-nodes N] [--part K --parts P] FILE
//       judges every puzzle of FILE again and prints "ok ID" or "FAILED ID: what differs";
//       fails when one differs.
//
// Every search is bounded by nodes, not time: the same command prints the same puzzles.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/puzzles/puzzle.h"
#include "game/records/move_notation.h"
#include "tools/common/command_line.h"
#include "tools/puzzles/maker.h"
#include "tools/tune/games.h"
#include "tools/tune/self_play.h"

namespace {

using namespace lumora;

constexpr const char* Usage =
    "usage: lumora-puzzles find --rule R (--self-play N [--first-seed S] [--nodes N]\n"
    "                           [--opening-stones K] | --games FILE) [--part K --parts P]\n"
    "                           [--scan-nodes N] [--threat-nodes N] [--three-depth D]\n"
    "                           [--main-nodes N]\n"
    "       lumora-puzzles play --rule R --self-play N [--first-seed S] [--nodes N]\n"
    "       lumora-puzzles examine --rule R MOVE...\n"
    "       lumora-puzzles choose --per-grade K [--exclude FILE] FILE...\n"
    "       lumora-puzzles check [--threat-nodes N] [--main-nodes N] [--part K --parts P] "
    "FILE\n";

int usageError(const std::string& what) {
    std::fprintf(stderr, "lumora-puzzles: %s\n%s", what.c_str(), Usage);
    return 2;
}

struct Arguments {
    std::string command;
    std::optional<Rule> rule;
    std::uint64_t selfPlay = 0;
    std::uint64_t firstSeed = 1;
    std::uint64_t nodes = 20000;
    std::uint64_t openingStones = 3;
    std::string games;
    std::string exclude;
    std::uint64_t part = 0;
    std::uint64_t parts = 1;
    std::uint64_t scanNodes = 50000;
    master::PuzzleLimits limits;
    std::uint64_t perGrade = 0;
    std::vector<std::string> files;
};

std::string parse(int argc, char** argv, Arguments& args) {
    for (int a = 2; a < argc; ++a) {
        const std::string name = argv[a];
        if (name.rfind("--", 0) != 0) {
            args.files.push_back(name);
            continue;
        }
        if (a + 1 >= argc) return name + " needs a value";
        const std::string value = argv[++a];
        if (name == "--rule") {
            args.rule = puzzleRuleNamed(value);
            if (!args.rule) return "--rule must be lumora, exact, freestyle or renju";
            continue;
        }
        if (name == "--three-depth") {
            const auto depth = parseWholeNumber(value, 1, 30);
            if (!depth) return "--three-depth must be 1 to 30";
            args.limits.threeDepth = static_cast<int>(*depth);
            continue;
        }
        if (name == "--max-answers") {
            const auto most = parseWholeNumber(value, 1, 225);
            if (!most) return "--max-answers must be 1 to 225";
            args.limits.maxAnswers = static_cast<int>(*most);
            continue;
        }
        if (name == "--games" || name == "--exclude") {
            (name == "--games" ? args.games : args.exclude) = value;
            continue;
        }
        std::uint64_t* target = name == "--self-play"        ? &args.selfPlay
                                : name == "--first-seed"     ? &args.firstSeed
                                : name == "--nodes"          ? &args.nodes
                                : name == "--opening-stones" ? &args.openingStones
                                : name == "--part"           ? &args.part
                                : name == "--parts"          ? &args.parts
                                : name == "--scan-nodes"     ? &args.scanNodes
                                : name == "--threat-nodes"   ? &args.limits.threatNodes
                                : name == "--main-nodes"     ? &args.limits.mainNodes
                                : name == "--per-grade"      ? &args.perGrade
                                                             : nullptr;
        if (!target) return "unknown option " + name;
        const std::uint64_t least = name == "--part" ? 0 : 1;
        const auto number = parseWholeNumber(value, least, 1000000000);
        if (!number)
            return name + " must be a whole number from " + std::to_string(least) +
                   " to 1000000000";
        *target = *number;
    }
    if (args.part >= args.parts) return "--part must be below --parts";
    return {};
}

// The games to look in: played now, or read from the file.
bool gamesToSearch(const Arguments& args, std::vector<tune::GameRecord>& games,
                   std::string& error) {
    if (!args.games.empty()) {
        std::ifstream in(args.games);
        if (!in) {
            error = "cannot read " + args.games;
            return false;
        }
        if (!tune::readGames(in, 15, *args.rule, games, error)) {
            error = args.games + ": " + error;
            return false;
        }
        return true;
    }
    for (std::uint64_t g = 0; g < args.selfPlay; ++g) {
        if (g % args.parts != args.part) {
            games.emplace_back();
            continue;
        }
        tune::SelfPlaySettings settings;
        settings.rule = *args.rule;
        settings.nodes = args.nodes;
        settings.seed = args.firstSeed + g;
        settings.openingStones = static_cast<int>(std::min<std::uint64_t>(args.openingStones, 20));
        settings.evaluation = master::Evaluation::Learned;
        games.push_back(tune::playSelfGame(settings));
    }
    return true;
}

int find(const Arguments& args) {
    if (!args.rule) return usageError("find needs --rule R");
    if (args.games.empty() == (args.selfPlay == 0))
        return usageError("find needs --self-play N or --games FILE, one of them");
    std::vector<tune::GameRecord> games;
    std::string error;
    if (!gamesToSearch(args, games, error)) return usageError(error);
    master::PuzzleChecker checker(*args.rule, args.limits);
    std::printf("%s\n", std::string(PuzzleFileHeader).c_str());
    int found = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        if (g % args.parts != args.part) continue;
        const auto& moves = games[g].moves;
        for (const int n : puzzles::candidatePositions(checker, moves, args.scanNodes)) {
            Puzzle puzzle;
            std::string why;
            const auto position = std::span(moves).first(static_cast<std::size_t>(n));
            const auto start = std::chrono::steady_clock::now();
            const bool made = puzzles::makePuzzle(checker, position, found + 1, puzzle, why);
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
            if (!made) {
                std::fprintf(stderr, "game %zu, %d stones, %lld ms: %s\n", g + 1, n, ms,
                             why.c_str());
                continue;
            }
            ++found;
            std::printf("# game %zu, %d stones, %lld ms\n%s\n", g + 1, n, ms,
                        formatPuzzleLine(puzzle).c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}

int play(const Arguments& args) {
    if (!args.rule || args.selfPlay == 0) return usageError("play needs --rule R --self-play N");
    std::vector<tune::GameRecord> games;
    std::string error;
    if (!gamesToSearch(args, games, error)) return usageError(error);
    for (const auto& game : games) std::printf("%s\n", tune::formatGame(game).c_str());
    return 0;
}

std::string cellText(std::span<const master::Point> points) {
    std::string text;
    for (const CellRef c : puzzles::cellsOf(points)) text += ' ' + records::cellName(c);
    return text;
}

int examine(const Arguments& args) {
    if (!args.rule) return usageError("examine needs --rule R");
    std::string text;
    for (const std::string& word : args.files) text += word + ' ';
    const auto cells = records::parseMoveText(text);
    if (const auto* error = std::get_if<platform::FileError>(&cells))
        return usageError(error->message);
    master::PuzzleChecker checker(*args.rule, args.limits);
    const auto moves = puzzles::pointsOf(std::get<std::vector<CellRef>>(cells));
    const master::PuzzleReport report = checker.examine(moves);
    if (report.type == master::PuzzleType::None) {
        std::printf("none: %s\n", report.why.c_str());
        std::printf("line%s\n", cellText(report.line).c_str());
        return 0;
    }
    std::printf("kind %s length %d grade %d\nanswer%s\nline%s\n",
                puzzleKindName(puzzles::kindOf(report.type)), report.length,
                puzzleGrade(report.length), cellText(report.answers).c_str(),
                cellText(report.line).c_str());
    return 0;
}

bool readPuzzles(const std::string& path, std::vector<PuzzleFileEntry>& entries) {
    std::ifstream in(path);
    std::string error;
    if (!in) error = "cannot read it";
    if (in && readPuzzleFile(in, entries, error)) return true;
    std::fprintf(stderr, "lumora-puzzles: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

int choose(const Arguments& args) {
    if (args.perGrade == 0) return usageError("choose needs --per-grade K");
    if (args.files.empty()) return usageError("choose needs the files of the puzzles found");
    // The files' puzzles taken in turn, one of each file, so that every source has its share.
    std::vector<std::vector<PuzzleFileEntry>> files(args.files.size());
    for (std::size_t f = 0; f < files.size(); ++f)
        if (!readPuzzles(args.files[f], files[f])) return 1;
    std::vector<Puzzle> found;
    for (std::size_t k = 0, left = 1; left > 0; ++k) {
        left = 0;
        for (auto& entries : files)
            if (k < entries.size()) {
                found.push_back(std::move(entries[k].puzzle));
                ++left;
            }
    }
    std::vector<Puzzle> rejected;
    if (!args.exclude.empty()) {
        std::vector<PuzzleFileEntry> entries;
        if (!readPuzzles(args.exclude, entries)) return 1;
        for (auto& e : entries) rejected.push_back(std::move(e.puzzle));
    }
    const auto chosen = puzzles::choosePuzzles(found, static_cast<int>(args.perGrade), rejected);
    std::printf("%s\n", std::string(PuzzleFileHeader).c_str());
    for (const Puzzle& p : chosen) std::printf("%s\n", formatPuzzleLine(p).c_str());
    return 0;
}

int check(const Arguments& args) {
    if (args.files.size() != 1) return usageError("check needs one puzzle file");
    std::vector<PuzzleFileEntry> entries;
    if (!readPuzzles(args.files[0], entries)) return 1;
    int failed = 0;
    std::vector<std::unique_ptr<master::PuzzleChecker>> checkers(4);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k % args.parts != args.part) continue;
        const Puzzle& p = entries[k].puzzle;
        auto& checker = checkers[static_cast<std::size_t>(p.rule)];
        if (!checker) checker = std::make_unique<master::PuzzleChecker>(p.rule, args.limits);
        const std::string problem = puzzles::checkPuzzle(*checker, p);
        if (problem.empty()) {
            std::printf("ok %d\n", p.id);
        } else {
            std::printf("FAILED %d: %s\n", p.id, problem.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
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
    if (args.command == "find") return find(args);
    if (args.command == "play") return play(args);
    if (args.command == "examine") return examine(args);
    if (args.command == "choose") return choose(args);
    if (args.command == "check") return check(args);
    return usageError("unknown command " + args.command);
}
