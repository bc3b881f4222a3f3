#include "ai/master/opening_book.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>

namespace lumora::master {
namespace {

constexpr int Last = BookBoardSize - 1;
// What fills a record's key after the position's own bytes: the separator of the colours, which
// no cell's byte reaches.
constexpr std::uint8_t KeyFill = 0xff;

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

namespace {

// A whole number, all of `text`.
bool readNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && at == end;
}

// Stones as the book file writes them: "-" for none.
bool readStones(const std::string& text, std::string& cells) {
    cells = text == "-" ? std::string() : text;
    return (text == "-" || !text.empty()) && parseBookCells(cells).has_value();
}

}  // namespace

bool readBookFile(std::istream& in, std::vector<BookFileEntry>& entries, std::string& error) {
    entries.clear();
    std::string line;
    if (!std::getline(in, line) || line != BookFileHeader) {
        error = "line 1: not a book file (it starts with \"" + std::string(BookFileHeader) + "\")";
        return false;
    }
    for (int number = 2; std::getline(in, line); ++number) {
        const auto fault = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        std::istringstream fields(line);
        std::string field[6];
        int count = 0;
        while (count < 6 && fields >> field[count]) ++count;
        if (count == 0 || field[0][0] == '#') continue;
        if (count != 5) return fault("not an entry (black, white, move, score, depth)");
        BookFileEntry e;
        e.line = number;
        if (field[0] == "=") {
            if (entries.empty()) return fault("\"=\" with no entry above");
            e.black = entries.back().black;
        } else if (!readStones(field[0], e.black)) {
            return fault("black's stones are not cells: " + field[0]);
        }
        if (!readStones(field[1], e.white))
            return fault("white's stones are not cells: " + field[1]);
        const auto move = parseBookCells(field[2]);
        if (!move || move->size() != 1) return fault("the move is not one cell: " + field[2]);
        e.move = field[2];
        if (!readNumber(field[3], e.score)) return fault("the score is not a number: " + field[3]);
        if (!readNumber(field[4], e.depth) || e.depth < 0)
            return fault("the depth is not a number: " + field[4]);
        entries.push_back(std::move(e));
    }
    return true;
}

std::string formatBookLine(const BookFileEntry& e) {
    const auto stones = [](const std::string& cells) { return cells.empty() ? "-" : cells; };
    return stones(e.black) + ' ' + stones(e.white) + ' ' + e.move + ' ' + std::to_string(e.score) +
           ' ' + std::to_string(e.depth);
}

BookRecords makeBookRecords(std::span<const BookEntry> entries) {
    struct Position {
        std::string key;
        std::uint8_t move;
    };
    std::vector<Position> positions;
    BookRecords records;
    for (const BookEntry& e : entries) {
        const auto black = parseBookCells(e.black);
        const auto white = parseBookCells(e.white);
        const auto move = parseBookCells(e.move);
        if (!black || !white || !move || move->size() != 1) continue;
        const Point m = move->front();
        if (std::find(black->begin(), black->end(), m) != black->end() ||
            std::find(white->begin(), white->end(), m) != white->end())
            continue;
        CanonicalPosition c = canonicalPosition(*black, *white);
        const Point q = applySymmetry(c.symmetry, m);
        records.keyBytes = std::max(records.keyBytes, c.key.size());
        positions.push_back(
            {std::move(c.key), static_cast<std::uint8_t>(q.y * BookBoardSize + q.x)});
    }
    // Keys of one length, sorted as find reads them, the first entry of a position before the
    // others.
    for (Position& p : positions) p.key.resize(records.keyBytes, static_cast<char>(KeyFill));
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Position& a, const Position& b) { return a.key < b.key; });
    const auto same = [](const Position& a, const Position& b) { return a.key == b.key; };
    positions.erase(std::unique(positions.begin(), positions.end(), same), positions.end());
    const std::size_t size = records.keyBytes + 1;
    records.bytes.resize(positions.size() * size);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::uint8_t* record = records.bytes.data() + i * size;
        std::memcpy(record, positions[i].key.data(), records.keyBytes);
        record[records.keyBytes] = positions[i].move;
    }
    return records;
}

OpeningBook::OpeningBook(std::span<const BookEntry> entries) {
    BookRecords made = makeBookRecords(entries);
    own_ = std::move(made.bytes);
    keyBytes_ = made.keyBytes;
    noteStones();
}

OpeningBook::OpeningBook(std::span<const std::uint8_t> records, std::size_t keyBytes)
    : outside_(records), keyBytes_(keyBytes) {
    noteStones();
}

void OpeningBook::noteStones() {
    const std::span<const std::uint8_t> all = records();
    for (std::size_t at = 0; keyBytes_ > 0 && at + keyBytes_ < all.size(); at += keyBytes_ + 1) {
        const auto key = all.subspan(at, keyBytes_);
        // Every byte of the key but the separator and the fill is a stone.
        const auto stones = static_cast<std::size_t>(
            std::count_if(key.begin(), key.end(), [](std::uint8_t b) { return b != KeyFill; }));
        if (holdsStones_.size() <= stones) holdsStones_.resize(stones + 1);
        holdsStones_[stones] = true;
    }
}

std::optional<Point> OpeningBook::find(std::span<const Point> moves) const {
    // Most positions of a game have more stones than any of the book's: no key for them.
    if (moves.size() >= holdsStones_.size() || !holdsStones_[moves.size()]) return std::nullopt;
    if (!std::all_of(moves.begin(), moves.end(), onBookBoard)) return std::nullopt;
    const CanonicalPosition c = canonicalPosition(moves);
    if (c.key.size() > keyBytes_) return std::nullopt;
    std::string key = c.key;
    key.resize(keyBytes_, static_cast<char>(KeyFill));
    // The records in order of their keys: halve the range until the key is found or not.
    const std::span<const std::uint8_t> all = records();
    const std::size_t size = keyBytes_ + 1;
    std::size_t low = 0;
    std::size_t high = all.size() / size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = std::memcmp(all.data() + middle * size, key.data(), keyBytes_);
        if (order == 0) {
            const std::uint8_t cell = all[middle * size + keyBytes_];
            return undoSymmetry(c.symmetry, {cell % BookBoardSize, cell / BookBoardSize});
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

}  // namespace lumora::master
