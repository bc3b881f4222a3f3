#include "ai/master/eval/network.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace lumora::master::eval {
namespace {

// The committed weights, checked and written as arrays by the build (network_weights_gen.cpp):
// NetworkEmbedding, NetworkBias0, and per head NetworkW1, NetworkB1, NetworkW2, NetworkB2,
// NetworkW3, NetworkB3.
#include "ai/master/network_weights.inc"

static_assert(sizeof(NetworkEmbedding) == sizeof(std::int16_t) * NetworkRows * NetworkDim);
static_assert(sizeof(NetworkW1) ==
              sizeof(std::int16_t) * NetworkHeads * NetworkHidden * NetworkDim);

const std::int16_t* row(int r) {
    return NetworkEmbedding + static_cast<std::ptrdiff_t>(r) * NetworkDim;
}

// The number of one side of a line key cut to its four nearest cells (as in patterns.h, the
// sides with more cells on the board first).
int subSide(std::uint32_t number) {
    constexpr std::array<std::uint32_t, 5> SubOffset{120, 117, 108, 81, 0};
    int onBoard = 0;
    while (number < SideOffset[onBoard]) ++onBoard;
    std::uint32_t digits = number - SideOffset[onBoard];
    const int kept = std::min(onBoard, LineReach - 1);
    std::uint32_t n = SubOffset[kept];
    for (int k = 0; k < kept; ++k) {
        n += digits % 3 * Power3[k];
        digits /= 3;
    }
    return static_cast<int>(n);
}

std::unique_ptr<std::uint16_t[]> buildLineClasses() {
    std::array<int, SideStates> sides{};
    for (std::uint32_t n = 0; n < SideStates; ++n) sides[n] = subSide(n);
    auto table = std::make_unique<std::uint16_t[]>(KeyCount);
    for (std::uint32_t neg = 0; neg < SideStates; ++neg)
        for (std::uint32_t pos = 0; pos < SideStates; ++pos) {
            const int a = std::min(sides[neg], sides[pos]);
            const int b = std::max(sides[neg], sides[pos]);
            table[neg * SideStates + pos] =
                static_cast<std::uint16_t>(a * (2 * SubSideStates - a + 1) / 2 + (b - a));
        }
    return table;
}

// The loops below are written for the compiler to vectorise; on x86-64 each is built for AVX2
// and for the baseline, the better one chosen when the program loads (with GCC: clang leaves
// the clones of a member function unresolved at link time).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define LUMORA_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define LUMORA_VECTOR_CLONES
#endif

using Lanes = std::array<std::int16_t, NetworkDim>;

}  // namespace

const std::uint16_t* lineClassTable() {
    static std::once_flag once;
    static std::unique_ptr<std::uint16_t[]> table;
    std::call_once(once, [] { table = buildLineClasses(); });
    return table.get();
}

NetworkCell networkCell(const std::array<int, 8>& rows) {
    NetworkCell c;
    for (int k = 0; k < NetworkDim; ++k) {
        int h = NetworkBias0[k];
        for (const int r : rows) h += row(r)[k];
        c.h[k] = static_cast<std::int16_t>(h);
    }
    return c;
}

void NetworkAccumulator::setCell(int i, const std::array<int, 8>& rows) {
    cells_[static_cast<std::size_t>(i)] = networkCell(rows);
}

void NetworkAccumulator::count(int i, int sign) {
    const auto& h = cells_[static_cast<std::size_t>(i)].h;
    for (int k = 0; k < NetworkDim; ++k) sum_[k] += sign * clipped(h[k]);
}

LUMORA_VECTOR_CLONES
void NetworkAccumulator::apply(const NetworkChange* changes, int n) {
    // The sum's change in 16 bits: at most forty cells of 127 each way.
    alignas(64) Lanes delta{};
    for (int c = 0; c < n; ++c) {
        const NetworkChange& ch = changes[c];
        Lanes& h = cells_[static_cast<std::size_t>(ch.cell)].h;
        const std::int16_t* lineFrom = row(ch.lineFrom);
        const std::int16_t* lineTo = row(ch.lineTo);
        const std::int16_t* shapeFrom = row(ch.shapeFrom);
        const std::int16_t* shapeTo = row(ch.shapeTo);
        for (int k = 0; k < NetworkDim; ++k) {
            const auto before = h[k];
            const auto after = static_cast<std::int16_t>(before + lineTo[k] - lineFrom[k] +
                                                         shapeTo[k] - shapeFrom[k]);
            h[k] = after;
            const auto a = static_cast<std::int16_t>(std::clamp<int>(after, 0, 127));
            const auto b = static_cast<std::int16_t>(std::clamp<int>(before, 0, 127));
            delta[k] = static_cast<std::int16_t>(delta[k] + a - b);
        }
    }
    for (int k = 0; k < NetworkDim; ++k) sum_[k] += delta[k];
}

LUMORA_VECTOR_CLONES
int networkOutput(const NetworkSum& s, int head) {
    alignas(64) Lanes x{};
    for (int k = 0; k < NetworkDim; ++k)
        x[k] = static_cast<std::int16_t>(std::min(s[k] >> 2, 32767));
    const auto layer = [](const Lanes& in, const std::int16_t* w, const std::int32_t* b, int shift,
                          Lanes& out) {
        for (int o = 0; o < NetworkHidden; ++o) {
            std::int32_t acc = 0;
            for (int k = 0; k < NetworkDim; ++k) acc += w[o * NetworkDim + k] * in[k];
            out[o] = static_cast<std::int16_t>(std::clamp((acc + b[o]) >> shift, 0, 127));
        }
    };
    static_assert(NetworkHidden == NetworkDim, "the layers share one vector width");
    const auto h = static_cast<std::ptrdiff_t>(head);
    alignas(64) Lanes z1{};
    alignas(64) Lanes z2{};
    layer(x, NetworkW1 + h * NetworkHidden * NetworkDim, NetworkB1 + h * NetworkHidden, 11, z1);
    layer(z1, NetworkW2 + h * NetworkHidden * NetworkHidden, NetworkB2 + h * NetworkHidden, 8, z2);
    std::int32_t out = NetworkB3[h];
    for (int k = 0; k < NetworkHidden; ++k) out += NetworkW3[h * NetworkHidden + k] * z2[k];
    return out;
}

}  // namespace lumora::master::eval
