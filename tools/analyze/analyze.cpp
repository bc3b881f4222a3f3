#include "tools/analyze/analyze.h"

#include <algorithm>
#include <optional>
#include <span>
#include <sstream>
#include <utility>
#include <variant>

#include "ai/evaluate.h"
#include "ai/master/review.h"
#include "ai/master_chooser.h"
#include "ai/search.h"
#include "game/game_view.h"
#include "game/puzzles/puzzle_set.h"
#include "game/renju.h"
#include "game/savefile.h"
#include "lumora/version.h"
#include "tools/analyze/move_trace.h"
#include "tools/analyze/puzzle_lines.h"
#include "tools/common/command_line.h"

namespace lumora {

namespace {

constexpr const char* Program = "lumora-analyze";
// On one line, after the problem with a command line.
constexpr const char* Usage =
    "usage: lumora-analyze [--level 1|5|9] [--seed N] [--candidates] [--trace] FILE... | "
    "--level master [--rule lumora|exact|freestyle|renju] [--time MS | --depth N] [--seed N] "
    "[--candidates] [--trace] FILE... | "
    "--scores 1|2 [--level 1|5|9] FILE... | --result FILE... | "
    "--review [--rule R] [--time MS | --depth N] [--seed N] FILE... | --puzzles | --help | "
    "--version "
    "(FILE: .wzq, .sgf or .psq)";
// For --help and a command line with no arguments at all.
constexpr const char* Help =
    "usage: lumora-analyze [--level 1|5|9] [--seed N] [--candidates] [--trace] FILE...\n"
    "       lumora-analyze --level master [--rule lumora|exact|freestyle|renju]\n"
    "                      [--time MS | --depth N] [--seed N] [--candidates] [--trace] FILE...\n"
    "       lumora-analyze --scores 1|2 [--level 1|5|9] FILE...\n"
    "       lumora-analyze --result FILE...\n"
    "       lumora-analyze --review [--rule R] [--time MS | --depth N] [--seed N] FILE...\n"
    "       lumora-analyze --puzzles\n"
    "       lumora-analyze --help | --version\n"
    "\n"
    "Shows what Lumora's computer player makes of saved games (.wzq, .sgf or .psq), one fact a\n"
    "line.\n"
    "\n"
    "Options:\n"
    "  --level 1|5|9   the desktop level to ask (default 1): it looks 1, 5 or 9 plies ahead\n"
    "  --level master  ask 大师, the strong player, for the move of the side to move\n"
    "  --seed N        seed the choice among equal moves before each file (default: the clock;\n"
    "                  1 for master)\n"
    "  --rule R        the rule master plays: lumora (six or more loses), exact (exactly five\n"
    "                  wins), freestyle (five or more wins) or renju (black may not make a\n"
    "                  double three, a double four or an overline). Default: the rule the\n"
    "                  record names (an SGF's RU, a .psq's rule line), else lumora\n"
    "  --time MS       master thinks for MS milliseconds (default 1000)\n"
    "  --depth N       master searches N plies without a clock: the same answer every run\n"
    "  --candidates    list the candidates first (master: the line it expects)\n"
    "  --trace         list the progress the search reports\n"
    "  --scores S      print the cell values for side S (1 the person, 2 the computer)\n"
    "  --result        print who has won\n"
    "  --review        judge every move of the game with master (--time MS a position,\n"
    "                  default 300, or --depth N) under the rule of --rule, up to the end of\n"
    "                  the game\n"
    "  --puzzles       print the puzzles (习题) shipped with Lumora, one a line\n"
    "  --              every argument after it is a file\n"
    "\n"
    "Output lines (columns and rows count from 1 to 15, the column first; 1 1 is the top left\n"
    "corner of the board):\n"
    "  move C R            the move chosen: column C, row R\n"
    "  candidate C R SCORE a cell the search tries first, with its value (--candidates)\n"
    "  line C R            a move of the line master expects, its own move first (--candidates)\n"
    "  progress V          a value written to the progress gauge, 0 to 100 (--trace)\n"
    "  main search from nodes N ms T\n"
    "                      master's main search began after N positions and T ms of its\n"
    "                      searches for forced wins at the root; none when one decided (--trace)\n"
    "  search depth D score S nodes N ms T [forced-win]\n"
    "                      how far master searched: D plies, its score S, N positions in T ms;\n"
    "                      forced-win when it found a forced win (--trace)\n"
    "  result N            0 the game goes on, 1 the person has won, 2 the computer, 10 a draw\n"
    "  move N C R score S best C R mark M\n"
    "                      --review: move N was played at C R; S is master's score after it,\n"
    "                      from black's side; best is master's choice before it; M is 好棋 (the\n"
    "                      best move), 失误 (gave the opponent a forced win), 错过必胜 (let one's\n"
    "                      own forced win go), 疑问手 (lost much) or - (no mark)\n"
    "  unjudged F-L WHY    --review: moves F to L (or F alone) are not judged: the game ended\n"
    "                      before them (WHY tells how and who won) or move F cannot be placed\n"
    "  summary ...         --review: how many moves got each mark\n"
    "  rule R (SOURCE)     the rule master judged by, and where it came from: the record, --rule\n"
    "                      or the default; with --review first, with --level master when the\n"
    "                      record names a rule\n"
    "  file PATH           with several files, the lines of each follow one of these\n"
    "  puzzle ID rule R kind K moves M... answer C...\n"
    "                      --puzzles: puzzle ID under rule R (as --rule names it), of kind vcf\n"
    "                      (win by fours), vct (win by threes and fours) or defend (stop the\n"
    "                      opponent's forced win); the moves black first, the side to move the\n"
    "                      one after them, in the h8 notation of 复制棋谱 (column a to o from the\n"
    "                      left, row 1 to 15 from the bottom); the answer the first move of every\n"
    "                      solution, or every move that holds\n"
    "  --scores prints 15 lines of 15 values, row 1 first, column 1 first; -1 on a taken cell.\n"
    "\n"
    "Exit status: 0; 2 after a bad command line or when a file cannot be read, is not a valid\n"
    "saved game or has no move to choose (one line on standard error; the other files are still\n"
    "analysed) or when standard output cannot be written. A review of a record that goes on\n"
    "after the end of its game succeeds: its unjudged line says so.\n";

// The time each position of a reviewed game gets by default.
constexpr int ReviewTimeMs = 300;

// The level value that stands for 大师, the strong player.
constexpr int MasterLevel = 0;

enum class Mode { Move, Scores, Result, Review };

struct Options {
    int level = 1;  // 1, 5, 9 or MasterLevel
    std::optional<std::uint32_t> seed;
    int masterTimeMs = static_cast<int>(MasterChooser::DefaultLimits.timeMs);
    int masterDepth = 0;  // a fixed depth in place of the time budget
    bool timeGiven = false;
    Rule rule = Rule::Lumora;
    bool ruleGiven = false;
    bool candidates = false;
    bool trace = false;
    std::optional<int> scoresSide;
    bool result = false;
    bool review = false;
    std::vector<std::string> files;

    Mode mode() const {
        if (review) return Mode::Review;
        if (result) return Mode::Result;
        if (scoresSide) return Mode::Scores;
        return Mode::Move;
    }
};

// What the command line asks for besides analysing files.
enum class Information { Help, Version, Puzzles };

// The rules by the names --rule takes.
constexpr std::pair<Rule, const char*> RuleNames[] = {{Rule::Lumora, "lumora"},
                                                      {Rule::ExactFive, "exact"},
                                                      {Rule::Freestyle, "freestyle"},
                                                      {Rule::Renju, "renju"}};

std::optional<Rule> ruleNamed(const std::string& name) {
    for (const auto& [rule, text] : RuleNames)
        if (name == text) return rule;
    return std::nullopt;
}

std::string nameOf(Rule rule) {
    for (const auto& [r, text] : RuleNames)
        if (r == rule) return text;
    return "lumora";
}

// The rule 大师 judges a record by: --rule, else the rule the record names, else Lumora's.
Rule ruleFor(const Options& options, const SavedGame& record) {
    return options.ruleGiven ? options.rule : record.rule.value_or(Rule::Lumora);
}

// "rule renju (named by the record)": the rule and where it came from.
std::string ruleLine(const Options& options, const SavedGame& record) {
    std::string named;
    if (record.rule) named = "the record names " + nameOf(*record.rule);
    if (!record.unknownRule.empty())
        named = "the record names '" + record.unknownRule + "', a rule Lumora does not know";
    std::string source;
    if (options.ruleGiven)
        source = named.empty() || record.rule == options.rule ? "--rule" : "--rule; " + named;
    else if (record.rule)
        source = "named by the record";
    else
        source = named.empty() ? "the default" : "the default; " + named;
    return "rule " + nameOf(ruleFor(options, record)) + " (" + source + ")\n";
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
std::variant<Options, std::string, Information> parseArgs(const std::vector<std::string>& args) {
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
        if (arg == "--help") return Information::Help;
        if (arg == "--version") return Information::Version;
        if (arg == "--puzzles") {
            if (args.size() > 1) return "--puzzles takes no other argument";
            return Information::Puzzles;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool takesValue = name == "--level" || name == "--seed" || name == "--scores" ||
                                name == "--time" || name == "--depth" || name == "--rule";
        const bool flag =
            name == "--candidates" || name == "--trace" || name == "--result" || name == "--review";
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
            options.ruleGiven = true;
        } else if (name == "--time") {
            const auto ms = parseWholeNumber(*value, 1, 3600 * 1000);
            if (!ms) return "--time takes milliseconds from 1 to 3600000, not '" + *value + "'";
            options.masterTimeMs = static_cast<int>(*ms);
            options.masterDepth = 0;
            options.timeGiven = true;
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
        } else if (name == "--review") {
            options.review = true;
        } else {
            options.result = true;
        }
    }

    // A repeated option takes its last value; options that do not apply to the chosen form
    // (--seed with --scores, --level with --result, ...) are accepted and have no effect.
    if (options.result && options.scoresSide) return "--result and --scores exclude each other";
    if (options.review && (options.result || options.scoresSide))
        return "--review excludes --result and --scores";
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
Analysis analyseMaster(const Options& options, const GameState& state, const SavedGame& record) {
    const Rule rule = ruleFor(options, record);
    if (rule == Rule::Renju)
        if (const auto foul = firstFoul(state))
            return problem("black's stone on " + std::to_string(foul->first.column) + " " +
                           std::to_string(foul->first.row) + " is " + foulText(foul->second) +
                           ", forbidden under renju: the game is decided");
    MasterChooser chooser(MasterChooser::DefaultHashBytes, options.seed.value_or(1));
    chooser.setRule(rule);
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
    // The rule is said where the record chose it.
    if (record.rule || !record.unknownRule.empty()) lines << ruleLine(options, record);
    const master::SearchResult& result = chooser.lastResult();
    if (options.candidates)
        for (const master::Point& p : result.pv)
            lines << "line " << p.x + 1 << ' ' << p.y + 1 << '\n';
    if (options.trace) {
        for (int value : shown) lines << "progress " << value << '\n';
        if (result.mainFromMs >= 0)
            lines << "main search from nodes " << result.mainFromNodes << " ms "
                  << result.mainFromMs << '\n';
        lines << "search depth " << result.depth << " score " << result.score << " nodes "
              << result.nodes << " ms " << result.elapsedMs
              << (result.forcedWin ? " forced-win" : "") << '\n';
    }
    lines << "move " << move.column << ' ' << move.row << '\n';
    return Analysis(std::in_place_index<0>, lines.str());
}

// "C R" of an engine point, columns and rows from 1.
std::string cellText(const master::Point& p) {
    return std::to_string(p.x + 1) + ' ' + std::to_string(p.y + 1);
}

// "black", "white".
const char* sideName(master::Colour side) {
    return side == master::Colour::Black ? "black" : "white";
}

// Why the moves from end.firstUnjudged on are not judged: "unjudged 10-12 the game ended at move
// 9: black made five, black wins".
std::string unjudgedLine(const master::RecordEnd& end, std::span<const master::Point> moves) {
    const int first = end.firstUnjudged;
    const int last = static_cast<int>(moves.size());
    std::string line = "unjudged " + std::to_string(first) +
                       (last > first ? "-" + std::to_string(last) : std::string()) + " ";
    const std::string at = "move " + std::to_string(first) + " (" +
                           cellText(moves[static_cast<std::size_t>(first - 1)]) + ")";
    switch (end.stop) {
        case master::RecordStop::TakenCell:
            return line + at + " is on a taken cell\n";
        case master::RecordStop::OffBoard:
            return line + at + " is off the board\n";
        case master::RecordStop::BoardSize:
            return line + "the board is not one master plays on\n";
        case master::RecordStop::GameOver:
        case master::RecordStop::None:
            break;
    }
    line += "the game ended at move " + std::to_string(first - 1) + ": ";
    const std::string mover = sideName(end.mover);
    const std::string result =
        end.winner ? std::string(sideName(*end.winner)) + " wins" : std::string("a draw");
    if (end.foul != Foul::None)
        return line + mover + "'s stone is " + foulText(end.foul) + ", forbidden under renju, " +
               result + "\n";
    if (!end.winner) return line + "the stone filled the board, " + result + "\n";
    const std::string made = end.line == 5 ? "five" : "a line of " + std::to_string(end.line);
    if (*end.winner == end.mover) return line + mover + " made " + made + ", " + result + "\n";
    return line + mover + " made " + made + ", which loses, " + result + "\n";
}

// 大师's judgement of every move: "move N C R score S best C R mark M" (the score after the
// move from black's side, the engine's choice in the position before it, "-" for none), after
// the rule it judges by, and a summary line.
Analysis review(const Options& options, const GameState& state, const SavedGame& record) {
    const auto moves = alternatingMoves(state);
    if (!moves) return problem("the stones do not take turns, the game cannot be reviewed");
    master::ReviewSettings settings;
    settings.limits =
        options.masterDepth > 0
            ? master::Limits::fixedDepth(options.masterDepth)
            : master::Limits::timeBudget(options.timeGiven ? options.masterTimeMs : ReviewTimeMs);
    settings.seed = options.seed.value_or(1);
    settings.rule = ruleFor(options, record);
    const master::GameReview result = master::reviewGame(*moves, settings);

    std::ostringstream lines;
    lines << ruleLine(options, record);
    for (const master::MoveJudgement& m : result.moves) {
        const char* mark = master::markName(m.mark);
        lines << "move " << m.number << ' ' << cellText(m.move) << " score " << m.after.blackScore
              << " best " << (m.before.best ? cellText(*m.before.best) : std::string("-"))
              << " mark " << (*mark != 0 ? mark : "-") << '\n';
    }
    if (result.end.stop != master::RecordStop::None) lines << unjudgedLine(result.end, *moves);
    lines << "summary " << master::summaryText(master::countMarks(result.moves)) << '\n';
    return Analysis(std::in_place_index<0>, lines.str());
}

// The lines of one loaded game, or the problem that keeps it from being analysed.
Analysis analyse(const Options& options, const GameState& state, const SavedGame& record,
                 Random& random) {
    std::ostringstream lines;
    switch (options.mode()) {
        case Mode::Review:
            return review(options, state, record);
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
            if (options.level == MasterLevel) return analyseMaster(options, state, record);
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
    if (args.empty()) {
        err << Help;
        return AnalyzeFailed;
    }
    const auto parsed = parseArgs(args);
    if (const auto* information = std::get_if<Information>(&parsed)) {
        if (*information == Information::Help)
            out << Help;
        else if (*information == Information::Puzzles)
            out << puzzleLines(shippedPuzzles());
        else
            out << Program << " (Lumora) " << Version << '\n';
        return AnalyzeOk;
    }
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        err << Program << ": " << *problem << " (" << Usage << ")\n";
        return AnalyzeFailed;
    }
    const Options& options = std::get<Options>(parsed);

    Random random(clockSeed);
    int status = AnalyzeOk;
    for (const std::string& path : options.files) {
        // The record is kept beside the game it makes: it may name the rule.
        const auto read = readSavedGame(path);
        const auto* record = std::get_if<SavedGame>(&read);
        GameState state;
        NullView view;
        std::optional<FileError> failure;
        if (record == nullptr)
            failure = std::get<FileError>(read);
        else
            failure = replaySavedGame(*record, state, view);
        if (failure) {
            err << Program << ": " << path << ": " << describe(*failure) << '\n';
            status = AnalyzeFailed;
            continue;
        }

        const auto result = analyse(options, state, *record, random);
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
