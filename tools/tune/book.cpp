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

// Every position with black to move that white's stones next to the others reach from
// `moves` (white to move), following the book's moves, into `found` by canonical key.
void expand(const std::vector<Point>& moves, const master::OpeningBook& book,
            std::map<std::string, std::vector<Point>>& found) {
    for (const Point w : cellsNextToStones(moves)) {
        std::vector<Point> next = moves;
        next.push_back(w);
        if (const auto reply = book.find(next)) {
            if (taken(next, *reply)) continue;
            next.push_back(*reply);
            expand(next, book, found);
        } else {
            found.try_emplace(master::canonicalPosition(next).key, std::move(next));
        }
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
                     std::vector<master::BookEntry>& entries, std::string& error) {
    texts.clear();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::size_t at = line.find('{');
        if (at == std::string::npos) continue;
        // The three quoted runs after the brace.
        std::string cells[3];
        int k = 0;
        for (; k < 3; ++k) {
            const std::size_t begin = line.find('"', at);
            const std::size_t end = begin == std::string::npos ? begin : line.find('"', begin + 1);
            if (end == std::string::npos) break;
            cells[k] = line.substr(begin + 1, end - begin - 1);
            at = end + 1;
        }
        if (k != 3 || !master::parseBookCells(cells[0]) || !master::parseBookCells(cells[1]) ||
            !master::parseBookCells(cells[2])) {
            error = "line " + std::to_string(number) + ": not a book entry";
            return false;
        }
        texts.insert(texts.end(), cells, cells + 3);
    }
    entries.clear();
    for (std::size_t i = 0; i + 2 < texts.size(); i += 3)
        entries.push_back({texts[i].c_str(), texts[i + 1].c_str(), texts[i + 2].c_str()});
    return true;
}

std::vector<std::vector<Point>> positionsToThinkOver(const std::vector<Opening>& openings,
                                                     const master::OpeningBook& book) {
    std::map<std::string, std::vector<Point>> found;
    for (const Opening& opening : openings) expand(opening, book, found);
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
    return "    {\"" + master::formatBookCells(black) + "\", \"" + master::formatBookCells(white) +
           "\", \"" + master::formatBookCells(move) + "\"},  // score " + std::to_string(r.score) +
           ", depth " + std::to_string(r.depth);
}

}  // namespace lumora::tune
