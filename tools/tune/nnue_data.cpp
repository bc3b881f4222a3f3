/*
 * Replays scored 15 x 15 games move by move and writes a fixed-size record for each position that
 * passes the filter, taken before its move is played; it also dumps the rules' shape tables as raw
 * bytes. writeNetworkPositions fills a byte array through put, which moves a shared offset, so the
 * order of the put calls is the record layout. The fields must add up to NetworkRecordBytes: 4 +
 * 12 + 2 + 225 = 243.
 */
#include "tools/tune/nnue_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "ai/master/eval/pattern.h"
#include "ai/master/position.h"

namespace lumora::tune {
namespace {

using master::Colour;
using master::Position;

constexpr int Size = 15;

// Appends `v`'s bytes, lowest first.
template <typename T>
void put(std::array<char, NetworkRecordBytes>& r, std::size_t& at, T v) {
    static_assert(sizeof(T) <= 4);
    std::uint32_t u = 0;
    std::memcpy(&u, &v, sizeof(T));
    // The offset moves on by sizeof(T) with no bounds check on r, so the caller's fields must fit
    // the record.
    for (std::size_t k = 0; k < sizeof(T); ++k) r[at++] = static_cast<char>(u >> (8 * k) & 0xff);
}

}  // namespace

std::size_t writeNetworkPositions(const std::vector<ScoredGame>& games, bool deep,
                                  std::size_t holdEvery, std::ostream& out) {
    std::size_t written = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const ScoredGame& scored = games[g];
        const GameRecord& game = scored.game;
        if (game.size != Size) continue;
        // Games skipped for their size still count in g: with holdEvery 10, the tenth and
        // twentieth games of the vector are held.
        const bool held = holdEvery > 0 && (g + 1) % holdEvery == 0;
        Position pos;
        pos.reset(Size, game.rule);
        pos.setEvaluation(master::Evaluation::Learned);
        for (std::size_t k = 0; k < game.moves.size(); ++k) {
            const master::Point p = game.moves[k];
            const int move = Position::index(p.x, p.y);
            // A bad move ends this game only; the records already written for it stay.
            if (!pos.onBoard(p.x, p.y) || !pos.empty(move)) break;
            const Colour me = pos.side();
            const Colour opp = master::other(me);
            if (k >= 4 && scored.scores[k] != NoScore && !pos.count(me, master::MakesFive) &&
                !pos.count(opp, master::MakesFive)) {
                std::array<char, NetworkRecordBytes> r{};
                std::size_t at = 0;
                // A quiet, held-out position from a deep set gets 1 | 2 | 4 = 7.
                const int flags = (pos.hasLegal(me, master::MakesFlex4) ? 0 : 1) | (held ? 2 : 0) |
                                  (deep ? 4 : 0);
                for (const int b : {static_cast<int>(game.rule), Size, static_cast<int>(me), flags})
                    put(r, at, static_cast<std::uint8_t>(b));
                const float outcome = game.winner == Winner::Draw ? 0.5f
                                      : (game.winner == Winner::Black) == (me == Colour::Black)
                                          ? 1.0f
                                          : 0.0f;
                put(r, at, outcome);
                // Clamping bounds the exponent at 50 either way; a score of 400 gives 1 / (1 +
                // e^-1), about 0.731.
                put(r, at,
                    static_cast<float>(
                        1 / (1 + std::exp(-std::clamp(scored.scores[k], -20000, 20000) / 400.0))));
                put(r, at, static_cast<float>(master::eval::patternEvaluation(pos) / 400.0));
                master::Point q = p;
                // A deep game whose searched list is too short gets -1 here, not the move played.
                if (deep)
                    q = k < scored.searched.size() ? scored.searched[k] : master::Point{-1, -1};
                put(r, at, static_cast<std::int16_t>(q.x >= 0 ? q.y * Size + q.x : -1));
                for (int y = 0; y < Size; ++y)
                    for (int x = 0; x < Size; ++x)
                        put(r, at, static_cast<std::uint8_t>(pos.cell(Position::index(x, y))));
                out.write(r.data(), static_cast<std::streamsize>(r.size()));
                ++written;
            }
            pos.play(move);
        }
    }
    return written;
}

void writeShapeTables(std::ostream& out) {
    for (const Rule rule : AllRules)
        out.write(reinterpret_cast<const char*>(master::shapeTable(rule)), master::KeyCount);
}

}  // namespace lumora::tune
