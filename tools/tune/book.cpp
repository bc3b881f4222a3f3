#include "tools/tune/book.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "ai/master/game_setup.h"

namespace lumora::tune {
namespace {

using master::Point;

constexpr int Centre = master::BookBoardSize / 2;

bool inReadingOrder(Point a, Point b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

bool taken(const std::vector<Point>& moves, Point p) {
    return std::find(moves.begin(), moves.end(), p) != moves.end();
}

}  // namespace

std::vector<Point> cellsNextToStones(const std::vector<Point>& moves) {
    std::vector<Point> cells;
    for (int y = 0; y < master::BookBoardSize; ++y)
        for (int x = 0; x < master::BookBoardSize; ++x) {
            const Point p{x, y};
            if (taken(moves, p)) continue;
            const bool near = std::any_of(moves.begin(), moves.end(), [&](Point s) {
                return std::abs(s.x - x) <= 1 && std::abs(s.y - y) <= 1;
            });
            if (near) cells.push_back(p);
        }
    return cells;
}

namespace {

void expand(const std::vector<Point>& moves, const master::OpeningBook& book,
            const std::set<std::string>& settled, std::map<std::string, std::vector<Point>>& found);

// `moves`, with the book's side to move, into `found` by canonical key where the book lacks
// it; where the book has the move there and has not settled the game, the positions after it.
void reach(std::vector<Point> moves, const master::OpeningBook& book,
           const std::set<std::string>& settled, std::map<std::string, std::vector<Point>>& found) {
    const auto reply = book.find(moves);
    if (!reply) {
        found.try_emplace(master::canonicalPosition(moves).key, std::move(moves));
        return;
    }
    if (taken(moves, *reply)) return;
    if (!settled.empty() && settled.contains(master::canonicalPosition(moves).key)) return;
    moves.push_back(*reply);
    expand(moves, book, settled, found);
}

// Every position with the book's side to move that the other side's stones next to the others
// reach from `moves` (the other side to move), following the book's moves.
void expand(const std::vector<Point>& moves, const master::OpeningBook& book,
            const std::set<std::string>& settled,
            std::map<std::string, std::vector<Point>>& found) {
    for (const Point stone : cellsNextToStones(moves)) {
        std::vector<Point> next = moves;
        next.push_back(stone);
        reach(std::move(next), book, settled, found);
    }
}

}  // namespace

bool readOpenings(std::istream& in, std::vector<Opening>& openings, std::string& error) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string field;
        Opening opening;
        while (fields >> field) {
            int dx = 0;
            int dy = 0;
            char comma = 0;
            std::istringstream cell(field);
            if (!(cell >> dx >> comma >> dy) || comma != ',' || !cell.eof() || std::abs(dx) > 7 ||
                std::abs(dy) > 7) {
                error = "line " + std::to_string(number) + ": not an offset x,y: " + field;
                return false;
            }
            opening.push_back({Centre + dx, Centre + dy});
        }
        if (opening.empty()) continue;
        if (opening.size() != 3 || taken({opening[0]}, opening[1]) ||
            taken({opening[0], opening[1]}, opening[2])) {
            error = "line " + std::to_string(number) + ": an opening is three different cells";
            return false;
        }
        openings.push_back(opening);
    }
    return true;
}

bool readBookEntries(std::istream& in, std::vector<std::string>& texts,
                     std::vector<master::BookEntry>& entries, std::vector<int>& scores,
                     std::string& error) {
    texts.clear();
    entries.clear();
    scores.clear();
    std::vector<master::BookFileEntry> file;
    if (!master::readBookFile(in, file, error)) return false;
    for (master::BookFileEntry& e : file) {
        texts.push_back(std::move(e.black));
        texts.push_back(std::move(e.white));
        texts.push_back(std::move(e.move));
        scores.push_back(e.score);
    }
    for (std::size_t i = 0; i + 2 < texts.size(); i += 3)
        entries.push_back({texts[i].c_str(), texts[i + 1].c_str(), texts[i + 2].c_str()});
    return true;
}

std::set<std::string> positionsWithScore(const std::vector<master::BookEntry>& entries,
                                         const std::vector<int>& scores, int least) {
    std::set<std::string> keys;
    for (std::size_t i = 0; i < entries.size() && i < scores.size(); ++i) {
        if (scores[i] < least) continue;
        const auto black = master::parseBookCells(entries[i].black);
        const auto white = master::parseBookCells(entries[i].white);
        if (black && white) keys.insert(master::canonicalPosition(*black, *white).key);
    }
    return keys;
}

std::vector<std::vector<Point>> positionsToThinkOver(const std::vector<Opening>& openings,
                                                     const master::OpeningBook& book,
                                                     const std::set<std::string>& settled,
                                                     master::Colour side) {
    std::map<std::string, std::vector<Point>> found;
    for (const Opening& opening : openings) {
        // White moves after the opening's three stones; black after white's next.
        if (side == master::Colour::White)
            reach(opening, book, settled, found);
        else
            expand(opening, book, settled, found);
    }
    std::vector<std::vector<Point>> positions;
    for (auto& [key, moves] : found) positions.push_back(std::move(moves));
    return positions;
}

std::string thinkOver(master::Engine& engine, const std::vector<Point>& moves,
                      std::uint64_t nodes) {
    const int symmetry = master::canonicalPosition(moves).symmetry;
    std::vector<Point> order;
    for (const Point p : moves) order.push_back(master::applySymmetry(symmetry, p));
    engine.newGame(master::BookBoardSize, Rule::Renju);
    master::playInOrder(engine, order);
    const master::SearchResult r = engine.search(master::Limits::nodeBudget(nodes));
    auto [black, white] = master::stonesByColour(order);
    std::sort(black.begin(), black.end(), inReadingOrder);
    std::sort(white.begin(), white.end(), inReadingOrder);
    const Point move[1] = {r.move};
    return master::formatBookLine({.black = master::formatBookCells(black),
                                   .white = master::formatBookCells(white),
                                   .move = master::formatBookCells(move),
                                   .score = r.score,
                                   .depth = r.depth});
}

}  // namespace lumora::tune
