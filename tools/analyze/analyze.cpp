#include "tools/analyze/analyze.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <variant>

#include "ai/evaluate.h"
#include "ai/master_chooser.h"
#include "ai/search.h"
#include "game/game_view.h"
#include "game/renju.h"
#include "game/savefile.h"
#include "tools/analyze/move_trace.h"
#include "tools/common/command_line.h"

namespace lumora {

namespace {

constexpr const char* Program = "lumora-analyze";
constexpr const char* Usage =
    "usage: lumora-analyze [--level 1|5|9] [--seed N] [--candidates] [--trace] FILE.wzq... | "
    "--level master [--rule lumora|exact|freestyle|renju] [--time MS | --depth N] [--seed N] "
    "[--candidates] [--trace] FILE.wzq... | "
    "--scores 1|2 [--level 1|5|9] FILE.wzq... | --result FILE.wzq...";

// The level value that stands for 大师, the strong player.
constexpr int MasterLevel = 0;

enum class Mode { Move, Scores, Result };

struct Options {
    int level = 1;  // 1, 5, 9 or MasterLevel
    std::optional<std::uint32_t> seed;
    int masterTimeMs = static_cast<int>(MasterChooser::DefaultLimits.timeMs);
    int masterDepth = 0;  // a fixed depth in place of the time budget
    Rule rule = Rule::Lumora;
    bool candidates = false;
    bool trace = false;
    std::optional<int> scoresSide;
    bool result = false;
    std::vector<std::string> files;

    Mode mode() const {
        if (result) return Mode::Result;
        if (scoresSide) return Mode::Scores;
        return Mode::Move;
    }
};

std::optional<Rule> ruleNamed(const std::string& name) {
    if (name == "lumora") return Rule::Lumora;
    if (name == "exact") return Rule::ExactFive;
    if (name == "freestyle") return Rule::Freestyle;
    if (name == "renju") return Rule::Renju;
    return std::nullopt;
}

// Under renju: the first stone of the opener (black) in the record that was a forbidden point,
// with what it broke; none when black kept the rule.
std::optional<std::pair<CellRef, Foul>> firstFoul(const GameState& state) {
    RenjuBoard board(PlaySide);
    const bool blackIsHuman = !state.computerFirst;
    for (int k = 1; k <= state.moveCount; ++k) {
        const CellRef cell{state.moveRecord.column[k], state.moveRecord.row[k]};
        const bool black = (state.moveRecord.human[k] != 0) == blackIsHuman;
        if (black)
            if (const Foul foul = board.foul(cell.column - 1, cell.row - 1); foul != Foul::None)
                return std::pair{cell, foul};
        board.place(cell.column - 1, cell.row - 1, black ? StoneColour::Black : StoneColour::White);
    }
    return std::nullopt;
}

const char* foulText(Foul foul) {
    switch (foul) {
        case Foul::DoubleThree:
            return "a double three";
        case Foul::DoubleFour:
            return "a double four";
        case Foul::Overline:
            return "an overline";
        case Foul::None:
            break;
    }
    return "no foul";
}

// Reads the command line; the error text when it is bad.
std::variant<Options, std::string> parseArgs(const std::vector<std::string>& args) {
    Options options;
    bool filesOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (filesOnly || arg.size() < 2 || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            filesOnly = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool takesValue = name == "--level" || name == "--seed" || name == "--scores" ||
                                name == "--time" || name == "--depth" || name == "--rule";
        const bool flag = name == "--candidates" || name == "--trace" || name == "--result";
        if (!takesValue && !flag) return "unknown option " + arg;
        if (flag && value) return "option " + name + " takes no value";
        if (takesValue && !value) {
            if (i + 1 >= args.size()) return "option " + name + " needs a value";
            value = args[++i];
        }
        if (name == "--level") {
            if (*value != "1" && *value != "5" && *value != "9" && *value != "master")
                return "--level takes 1, 5, 9 or master, not '" + *value + "'";
            options.level = *value == "master" ? MasterLevel
                            : *value == "1"    ? 1
                            : *value == "5"    ? 5
                                               : 9;
        } else if (name == "--rule") {
            const auto rule = ruleNamed(*value);
            if (!rule)
                return "--rule takes lumora, exact, freestyle or renju, not '" + *value + "'";
            options.rule = *rule;
        } else if (name == "--time") {
            const auto ms = parseWholeNumber(*value, 1, 3600 * 1000);
            if (!ms) return "--time takes milliseconds from 1 to 3600000, not '" + *value + "'";
            options.masterTimeMs = static_cast<int>(*ms);
            options.masterDepth = 0;
        } else if (name == "--depth") {
            const auto depth = parseWholeNumber(*value, 1, 60);
            if (!depth) return "--depth takes a number of plies from 1 to 60, not '" + *value + "'";
            options.masterDepth = static_cast<int>(*depth);
        } else if (name == "--seed") {
            const auto seed = parseWholeNumber(*value, 0, Random::max());
            if (!seed)
                return "--seed takes a whole number from 0 to 4294967295, not '" + *value + "'";
            options.seed = static_cast<std::uint32_t>(*seed);
        } else if (name == "--scores") {
            if (*value != "1" && *value != "2")
                return "--scores takes 1 or 2, not '" + *value + "'";
            options.scoresSide = *value == "1" ? 1 : 2;
        } else if (name == "--candidates") {
            options.candidates = true;
        } else if (name == "--trace") {
            options.trace = true;
        } else {
            options.result = true;
        }
    }

    // A repeated option takes its last value; options that do not apply to the chosen form
    // (--seed with --scores, --level with --result, ...) are accepted and have no effect.
    if (options.result && options.scoresSide) return "--result and --scores exclude each other";
    if (options.scoresSide && options.level == MasterLevel)
        return "--scores shows the cell values of levels 1, 5 and 9 only";
    if (options.mode() == Mode::Move && options.level != MasterLevel &&
        options.rule != Rule::Lumora)
        return "--rule other than lumora needs --level master (levels 1, 5 and 9 play Lumora's "
               "rule)";
    if (options.files.empty()) return "no saved game given";
    return options;
}

using Analysis = std::variant<std::string, std::string>;  // the lines, or the problem

Analysis problem(const std::string& text) {
    return Analysis(std::in_place_index<1>, text);
}

// 大师's move for the side to move: with --candidates the line it expects ("line C R", its own
// move first), with --trace the figures of its search.
Analysis analyseMaster(const Options& options, const GameState& state) {
    if (options.rule == Rule::Renju)
        if (const auto foul = firstFoul(state))
            return problem("black's stone on " + std::to_string(foul->first.column) + " " +
                           std::to_string(foul->first.row) + " is " + foulText(foul->second) +
                           ", forbidden under renju: the game is decided");
    MasterChooser chooser(MasterChooser::DefaultHashBytes, options.seed.value_or(1));
    chooser.setRule(options.rule);
    // A fixed depth runs without a clock, so that the same file always gets the same answer.
    chooser.setLimits(options.masterDepth > 0 ? master::Limits::fixedDepth(options.masterDepth)
                                              : master::Limits::timeBudget(options.masterTimeMs));
    std::vector<int> shown;
    chooser.setProgress([&shown](const master::Progress& p) {
        const int percent = std::clamp(static_cast<int>(p.fraction * 100), 0, 100);
        if (shown.empty() || shown.back() != percent) shown.push_back(percent);
    });
    const CellRef move = state.humanToMove ? chooser.hintFor(state) : chooser.chooseMove(state);
    if (move.column == 0)
        return problem(state.result != GameResult::None
                           ? "the game is decided, there is no move to choose"
                           : "the stones do not take turns, the strong player cannot take them");

    std::ostringstream lines;
    const master::SearchResult& result = chooser.lastResult();
    if (options.candidates)
        for (const master::Point& p : result.pv)
            lines << "line " << p.x + 1 << ' ' << p.y + 1 << '\n';
    if (options.trace) {
        for (int value : shown) lines << "progress " << value << '\n';
        lines << "search depth " << result.depth << " score " << result.score << " nodes "
              << result.nodes << " ms " << result.elapsedMs
              << (result.forcedWin ? " forced-win" : "") << '\n';
    }
    lines << "move " << move.column << ' ' << move.row << '\n';
    return Analysis(std::in_place_index<0>, lines.str());
}

// The lines of one loaded game, or the problem that keeps it from being analysed.
Analysis analyse(const Options& options, const GameState& state, Random& random) {
    std::ostringstream lines;
    switch (options.mode()) {
        case Mode::Result:
            lines << "result " << static_cast<int>(state.result) << '\n';
            break;
        case Mode::Scores: {
            BoardGrid board = state.board;
            const Side side = *options.scoresSide == 1 ? Side::Human : Side::Computer;
            const bool beginner = settingsFor(static_cast<Level>(options.level)).beginner;
            for (int r = 1; r <= PlaySide; ++r) {
                for (int c = 1; c <= PlaySide; ++c) {
                    if (c > 1) lines << ' ';
                    lines << scorePoint(board, c, r, side, beginner);
                }
                lines << '\n';
            }
            break;
        }
        case Mode::Move: {
            if (state.moveCount >= MaxMoves)
                return problem("the board is full, there is no move to choose");
            if (options.level == MasterLevel) return analyseMaster(options, state);
            if (options.seed) random.seed(*options.seed);
            const MoveTrace trace = traceMove(state, static_cast<Level>(options.level), random);
            lines << traceLines(trace,
                                {.candidates = options.candidates, .progress = options.trace});
            break;
        }
    }
    return Analysis(std::in_place_index<0>, lines.str());
}

std::string describe(const FileError& error) {
    if (error.code == IoReadBeyondEnd)
        return error.message + " (the file is shorter than its count of stones says)";
    return error.message;
}

}  // namespace

int runAnalyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::uint32_t clockSeed) {
    const auto parsed = parseArgs(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        err << Program << ": " << *problem << " (" << Usage << ")\n";
        return AnalyzeFailed;
    }
    const Options& options = std::get<Options>(parsed);

    Random random(clockSeed);
    int status = AnalyzeOk;
    for (const std::string& path : options.files) {
        GameState state;
        NullView view;
        if (const auto failure = loadGame(path, state, view)) {
            err << Program << ": " << path << ": " << describe(*failure) << '\n';
            status = AnalyzeFailed;
            continue;
        }

        const auto result = analyse(options, state, random);
        if (result.index() == 1) {
            err << Program << ": " << path << ": " << std::get<1>(result) << '\n';
            status = AnalyzeFailed;
            continue;
        }
        if (options.files.size() > 1) out << "file " << path << '\n';
        out << std::get<0>(result);
        out.flush();
    }
    return status;
}

}  // namespace lumora
