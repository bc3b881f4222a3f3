#include "tools/analyze/master_analysis.h"

#include <algorithm>
#include <optional>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "ai/master/review.h"
#include "ai/master_chooser.h"
#include "game/renju.h"
#include "tools/analyze/mark_text.h"

namespace lumora::analyze {

namespace {

// The rule 大师 judges a record by: --rule, else the rule the record names, else Lumora's.
Rule ruleFor(const Options& options, const records::SavedGame& record) {
    return options.ruleGiven ? options.rule : record.rule.value_or(Rule::Lumora);
}

// "rule renju (named by the record)": the rule and where it came from.
std::string ruleLine(const Options& options, const records::SavedGame& record) {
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
            if (const Foul foul = board.foul(toPoint(cell)); foul != Foul::None)
                return std::pair{cell, foul};
        board.place(toPoint(cell), black ? StoneColour::Black : StoneColour::White);
    }
    return std::nullopt;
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
                           cellText(toCell(moves[static_cast<std::size_t>(first - 1)])) + ")";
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
        return line + mover + "'s stone is " + foulWords(end.foul).english +
               ", forbidden under renju, " + result + "\n";
    if (!end.winner) return line + "the stone filled the board, " + result + "\n";
    const std::string made = end.line == 5 ? "five" : "a line of " + std::to_string(end.line);
    if (*end.winner == end.mover) return line + mover + " made " + made + ", " + result + "\n";
    return line + mover + " made " + made + ", which loses, " + result + "\n";
}

}  // namespace

std::string cellText(CellRef cell) {
    return std::to_string(cell.column) + ' ' + std::to_string(cell.row);
}

Analysis analyseMaster(const Options& options, const GameState& state,
                       const records::SavedGame& record) {
    const Rule rule = ruleFor(options, record);
    if (rule == Rule::Renju)
        if (const auto foul = firstFoul(state))
            return problem("black's stone on " + cellText(foul->first) + " is " +
                           foulWords(foul->second).english +
                           ", forbidden under renju: the game is decided");
    MasterChooser chooser(MasterChooser::DefaultHashBytes, options.seed.value_or(1));
    chooser.setRule(rule);
    // A fixed depth runs without a clock, so that the same file always gets the same answer.
    master::Limits limits = options.masterDepth > 0
                                ? master::Limits::fixedDepth(options.masterDepth)
                                : master::Limits::timeBudget(options.masterTimeMs);
    limits.strength = options.masterStrength;
    chooser.setLimits(limits);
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
        for (const master::Point& p : result.pv) lines << "line " << cellText(toCell(p)) << '\n';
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

Analysis review(const Options& options, const GameState& state, const records::SavedGame& record) {
    const auto moves = alternatingMoves(state);
    if (!moves) return problem("the stones do not take turns, the game cannot be reviewed");
    master::ReviewSettings settings;
    // By default as the review window judges: the same nodes for every position.
    if (options.masterDepth > 0) {
        settings.limits = master::Limits::fixedDepth(options.masterDepth);
        // A review held to a depth judges each position by that depth alone: the look back's
        // searches of millions of nodes would outweigh a shallow review many times over.
        settings.lookBackTurns = 0;
    } else if (options.timeGiven)
        settings.limits = master::Limits::timeBudget(options.masterTimeMs);
    settings.seed = options.seed.value_or(1);
    settings.rule = ruleFor(options, record);
    settings.workers = options.reviewThreads;
    const master::GameReview result = master::reviewGame(*moves, settings);

    std::ostringstream lines;
    lines << ruleLine(options, record);
    for (const master::MoveJudgement& m : result.moves) {
        lines << "move " << m.number << ' ' << cellText(toCell(m.move)) << " score "
              << m.after.blackScore << " best "
              << (m.before.best ? cellText(toCell(*m.before.best)) : std::string("-")) << " mark "
              << markWord(m.mark) << '\n';
    }
    if (result.end.stop != master::RecordStop::None) lines << unjudgedLine(result.end, *moves);
    lines << "summary " << marksLine(master::countMarks(result.moves)) << '\n';
    return Analysis(std::in_place_index<0>, lines.str());
}

}  // namespace lumora::analyze
