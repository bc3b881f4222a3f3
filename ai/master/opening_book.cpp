#include "ai/master/opening_book.h"

#include <algorithm>

namespace lumora::master {
namespace {

constexpr int Last = BookBoardSize - 1;

constexpr BookEntry RenjuBookEntries[] = {
#include "ai/master/renju_book.inc"
};

bool onBookBoard(Point p) {
    return p.x >= 0 && p.x < BookBoardSize && p.y >= 0 && p.y < BookBoardSize;
}

// The cells as bytes (each below BookBoardSize squared), in order.
std::string sortedCells(std::span<const Point> cells, int symmetry) {
    std::string out;
    out.reserve(cells.size());
    for (const Point p : cells) {
        const Point q = applySymmetry(symmetry, p);
        out.push_back(static_cast<char>(q.y * BookBoardSize + q.x));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::optional<std::vector<Point>> parseBookCells(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<Point> cells;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const Point p{text[i] - 'a', text[i + 1] - 'a'};
        if (!onBookBoard(p)) return std::nullopt;
        cells.push_back(p);
    }
    return cells;
}

std::string formatBookCells(std::span<const Point> cells) {
    std::string out;
    for (const Point p : cells) {
        out.push_back(static_cast<char>('a' + p.x));
        out.push_back(static_cast<char>('a' + p.y));
    }
    return out;
}

Point applySymmetry(int symmetry, Point p) {
    if (symmetry & 1) p.x = Last - p.x;
    if (symmetry & 2) p.y = Last - p.y;
    if (symmetry & 4) std::swap(p.x, p.y);
    return p;
}

Point undoSymmetry(int symmetry, Point p) {
    if (symmetry & 4) std::swap(p.x, p.y);
    if (symmetry & 2) p.y = Last - p.y;
    if (symmetry & 1) p.x = Last - p.x;
    return p;
}

StonesByColour stonesByColour(std::span<const Point> moves) {
    StonesByColour stones;
    for (std::size_t i = 0; i < moves.size(); ++i)
        (i % 2 == 0 ? stones.black : stones.white).push_back(moves[i]);
    return stones;
}

CanonicalPosition canonicalPosition(std::span<const Point> moves) {
    const StonesByColour stones = stonesByColour(moves);
    return canonicalPosition(stones.black, stones.white);
}

CanonicalPosition canonicalPosition(std::span<const Point> black, std::span<const Point> white) {
    CanonicalPosition best;
    for (int s = 0; s < 8; ++s) {
        // The separator lies above every cell's byte, so that no two splits read alike.
        std::string key = sortedCells(black, s) + '\xff' + sortedCells(white, s);
        if (s == 0 || key < best.key) best = {std::move(key), s};
    }
    return best;
}

OpeningBook::OpeningBook(std::span<const BookEntry> entries) {
    for (const BookEntry& e : entries) {
        const auto black = parseBookCells(e.black);
        const auto white = parseBookCells(e.white);
        const auto move = parseBookCells(e.move);
        if (!black || !white || !move || move->size() != 1) continue;
        const Point m = move->front();
        if (std::find(black->begin(), black->end(), m) != black->end() ||
            std::find(white->begin(), white->end(), m) != white->end())
            continue;
        const CanonicalPosition c = canonicalPosition(*black, *white);
        moves_.try_emplace(c.key, applySymmetry(c.symmetry, m));
        const std::size_t stones = black->size() + white->size();
        if (holdsStones_.size() <= stones) holdsStones_.resize(stones + 1);
        holdsStones_[stones] = true;
    }
}

std::optional<Point> OpeningBook::find(std::span<const Point> moves) const {
    // Most positions of a game have more stones than any of the book's: no key for them.
    if (moves.size() >= holdsStones_.size() || !holdsStones_[moves.size()]) return std::nullopt;
    if (!std::all_of(moves.begin(), moves.end(), onBookBoard)) return std::nullopt;
    const CanonicalPosition c = canonicalPosition(moves);
    const auto it = moves_.find(c.key);
    if (it == moves_.end()) return std::nullopt;
    return undoSymmetry(c.symmetry, it->second);
}

const OpeningBook& renjuBook() {
    static const OpeningBook book(RenjuBookEntries);
    return book;
}

std::optional<Point> renjuBookMove(Engine& engine) {
    if (engine.rule() != Rule::Renju || engine.size() != BookBoardSize) return std::nullopt;
    const auto move = renjuBook().find(engine.moves());
    if (!move || engine.stoneAt(*move)) return std::nullopt;
    // White is free under renju; only black's stone can break the rule.
    if (engine.sideToMove() == Colour::Black && engine.foulAt(*move) != Foul::None)
        return std::nullopt;
    return move;
}

}  // namespace lumora::master
