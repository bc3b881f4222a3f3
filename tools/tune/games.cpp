#include "tools/tune/games.h"

#include <istream>

namespace lumora::tune {

std::string formatGame(const GameRecord& game) {
    std::string line(1, game.winner == Winner::Black   ? 'B'
                        : game.winner == Winner::White ? 'W'
                                                       : 'D');
    line += ' ';
    for (const master::Point& p : game.moves) {
        line += static_cast<char>('a' + p.x);
        line += static_cast<char>('a' + p.y);
    }
    return line;
}

bool readGames(std::istream& in, int size, Rule rule, std::vector<GameRecord>& games,
               std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fail = [&](const char* what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        GameRecord game;
        game.size = size;
        game.rule = rule;
        if (line[0] == 'B')
            game.winner = Winner::Black;
        else if (line[0] == 'W')
            game.winner = Winner::White;
        else if (line[0] == 'D')
            game.winner = Winner::Draw;
        else
            return fail("the outcome must be B, W or D");
        if (line.size() < 2 || line[1] != ' ') return fail("a blank must follow the outcome");
        const std::string moves = line.substr(2);
        if (moves.size() % 2 != 0) return fail("a move is two letters");
        for (std::size_t k = 0; k < moves.size(); k += 2) {
            const int x = moves[k] - 'a';
            const int y = moves[k + 1] - 'a';
            if (x < 0 || y < 0 || x >= size || y >= size) return fail("a move is off the board");
            game.moves.push_back({x, y});
        }
        games.push_back(std::move(game));
    }
    return true;
}

}  // namespace lumora::tune
