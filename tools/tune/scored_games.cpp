/*
 * Turns scored games into text lines and back. Writing puts the rule, size and budget before the
 * plain game's text, then adds one field a stone. Reading takes the same fields in order, hands
 * the winner and moves to the plain game reader, and then parses the scores itself. Both
 * directions share one table of rule names, so a rule is written as it is read.
 */
#include "tools/tune/scored_games.h"

#include <istream>
#include <sstream>

#include "tools/common/command_line.h"

namespace lumora::tune {
namespace {

struct RuleName {
    Rule rule;
    const char* name;
};
constexpr RuleName RuleNames[] = {{Rule::Lumora, "lumora"},
                                  {Rule::ExactFive, "exact"},
                                  {Rule::Freestyle, "freestyle"},
                                  {Rule::Renju, "renju"}};

}  // namespace

const char* ruleName(Rule rule) {
    for (const RuleName& r : RuleNames)
        if (r.rule == rule) return r.name;
    // A rule missing from the table gives "?", which ruleFromName does not accept.
    return "?";
}

// Leaves `rule` untouched when the name is unknown; the match is exact, case included.
bool ruleFromName(const std::string& name, Rule& rule) {
    for (const RuleName& r : RuleNames)
        if (name == r.name) {
            rule = r.rule;
            return true;
        }
    return false;
}

std::string formatScoredGame(const ScoredGame& scored) {
    const GameRecord& game = scored.game;
    std::string line = ruleName(game.rule);
    line += ' ' + std::to_string(game.size) + ' ' + std::to_string(scored.nodes) + ' ';
    line += formatGame(game);  // the winner and the moves
    for (std::size_t k = 0; k < scored.scores.size(); ++k) {
        const int s = scored.scores[k];
        line += ' ';
        line += s == NoScore ? std::string(".") : std::to_string(s);
        // `searched` may be shorter than `scores` or empty, and x = -1 marks no move; in both
        // cases the score stands alone.
        if (s != NoScore && k < scored.searched.size() && scored.searched[k].x >= 0) {
            line += ':';
            line += static_cast<char>('a' + scored.searched[k].x);
            line += static_cast<char>('a' + scored.searched[k].y);
        }
    }
    return line;
}

// Stops at the first bad line, but games from the lines before it stay in `games`. Input with no
// games is a success.
bool readScoredGames(std::istream& in, std::vector<ScoredGame>& games, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number in an error matches the file.
        ++number;
        // getline leaves the '\r' of a CRLF line ending, which would otherwise stick to the last
        // field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Returns false so that a check can set the error and leave in one statement.
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        std::istringstream fields(line);
        std::string rule, size, nodes, winner, moves;
        if (!(fields >> rule >> size >> nodes >> winner >> moves))
            return fail("a game is RULE SIZE NODES WINNER MOVES SCORE...");
        ScoredGame game;
        if (!ruleFromName(rule, game.game.rule))
            return fail("the rule must be lumora, exact, freestyle or renju");
        // 26 is the upper limit because a coordinate is a single letter from 'a' to 'z'.
        const auto boardSize = parseWholeNumber(size, master::MinEngineBoardSize, 26);
        if (!boardSize) return fail("the size must be a whole number from 5 to 26");
        game.game.size = static_cast<int>(*boardSize);
        const auto budget = parseWholeNumber(nodes, 0, 1000000000000ull);
        if (!budget) return fail("the nodes must be a whole number");
        game.nodes = *budget;
        // The winner and the moves as the plain game files have them.
        std::istringstream plain(winner + ' ' + moves);
        std::vector<GameRecord> one;
        std::string plainError;
        // The plain reader's message is cut after its first colon and the space behind it, since
        // `fail` puts this file's line number in front.
        if (!readGames(plain, game.game.size, game.game.rule, one, plainError) || one.size() != 1)
            return fail(plainError.empty() ? "a bad game"
                                           : plainError.substr(plainError.find(':') + 2));
        game.game = one[0];
        std::string field;
        while (fields >> field) {
            // Pushed for every field, before it is parsed, so that `searched` keeps the same
            // length as `scores`; a named move then overwrites the entry.
            game.searched.push_back({-1, -1});
            if (field == ".") {
                game.scores.push_back(NoScore);
                continue;
            }
            // "35:hg" gives the move {7, 6} and leaves "35" in `field` for the score below.
            if (const auto colon = field.find(':'); colon != std::string::npos) {
                const std::string move = field.substr(colon + 1);
                field.resize(colon);
                const int x = move.size() == 2 ? move[0] - 'a' : -1;
                const int y = move.size() == 2 ? move[1] - 'a' : -1;
                if (x < 0 || y < 0 || x >= game.game.size || y >= game.game.size)
                    return fail("a searched move must be two letters on the board: " + move);
                game.searched.back() = {x, y};
            }
            // The sign is taken off first and put back after the range check, so "-12" is parsed
            // as 12 and stored as -12; magnitudes go up to 100000.
            const bool negative = field[0] == '-';
            const auto value = parseWholeNumber(negative ? field.substr(1) : field, 0, 100000);
            if (!value) return fail("a score must be a whole number or '.': " + field);
            game.scores.push_back(negative ? -static_cast<int>(*value) : static_cast<int>(*value));
        }
        // Scores and moves are matched by index, so a game whose counts differ is refused before
        // it is appended.
        if (game.scores.size() != game.game.moves.size()) return fail("one score a move is needed");
        games.push_back(std::move(game));
    }
    return true;
}

}  // namespace lumora::tune
