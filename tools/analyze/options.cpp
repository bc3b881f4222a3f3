#include "tools/analyze/options.h"

#include <utility>

#include "tools/common/command_line.h"

namespace lumora::analyze {

const char* const Usage =
    "usage: lumora-analyze [--level 1|5|9] [--seed N] [--candidates] [--trace] FILE... | "
    "--level master [--rule lumora|exact|freestyle|renju] [--time MS | --depth N] "
    "[--strength P] [--seed N] [--candidates] [--trace] FILE... | "
    "--scores 1|2 [--level 1|5|9] FILE... | --result FILE... | "
    "--review [--rule R] [--time MS | --depth N] [--seed N] [--threads T] FILE... | --puzzles | "
    "--help | "
    "--version "
    "(FILE: .wzq, .sgf or .psq)";
const char* const Help =
    "usage: lumora-analyze [--level 1|5|9] [--seed N] [--candidates] [--trace] FILE...\n"
    "       lumora-analyze --level master [--rule lumora|exact|freestyle|renju]\n"
    "                      [--time MS | --depth N] [--strength P] [--seed N] [--candidates]\n"
    "                      [--trace] FILE...\n"
    "       lumora-analyze --scores 1|2 [--level 1|5|9] FILE...\n"
    "       lumora-analyze --result FILE...\n"
    "       lumora-analyze --review [--rule R] [--time MS | --depth N] [--seed N]\n"
    "                      [--threads T] FILE...\n"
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
    "  --strength P    master plays at strength P, 0 to 100 (default 100, full strength); the\n"
    "                  review is always at full strength\n"
    "  --candidates    list the candidates first (master: the line it expects)\n"
    "  --trace         list the progress the search reports\n"
    "  --scores S      print the cell values for side S (1 the person, 2 the computer)\n"
    "  --result        print who has won\n"
    "  --review        judge every move of the game with master as the review window does (a\n"
    "                  fixed number of nodes a position, the same review every run; or\n"
    "                  --time MS a position, or --depth N) under the rule of --rule, up to\n"
    "                  the end of the game\n"
    "  --threads T     --review: judge T positions side by side, each on a thread of its own\n"
    "                  (default 1); the marks depend on the game and T only\n"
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

namespace {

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

}  // namespace

std::string nameOf(Rule rule) {
    for (const auto& [r, text] : RuleNames)
        if (r == rule) return text;
    return "lumora";
}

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
                                name == "--time" || name == "--depth" || name == "--rule" ||
                                name == "--strength" || name == "--threads";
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
        } else if (name == "--strength") {
            const auto strength = parseWholeNumber(*value, 0, 100);
            if (!strength)
                return "--strength takes a whole number from 0 to 100, not '" + *value + "'";
            options.masterStrength = static_cast<int>(*strength);
        } else if (name == "--threads") {
            const auto threads = parseWholeNumber(*value, 1, MaxReviewThreads);
            if (!threads)
                return "--threads takes a number from 1 to " + std::to_string(MaxReviewThreads) +
                       ", not '" + *value + "'";
            options.reviewThreads = static_cast<int>(*threads);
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

}  // namespace lumora::analyze
