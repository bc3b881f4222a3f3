/*
 * Decodes a weight file into arrays and refuses one that the integer evaluation could overflow on.
 * The checks build on each other: the minimum length makes the header readable, the header fixes
 * the dimensions, the checksum covers the body, and only then are the arrays read and their
 * worst-case sums bounded. The first failure ends the read with a message.
 */
#include "ai/master/eval/network_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ai/master/eval/network.h"

namespace lumora::master::eval {
namespace {

// A little-endian cursor over the bytes before `end`. It keeps a reference, so the vector must
// outlive it.
class Reader {
  public:
    Reader(const std::vector<unsigned char>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    bool has(std::size_t n) const { return at_ + n <= end_; }
    // Does no bounds check: the caller makes sure of the length first. Byte k is shifted by 8k, so
    // 0x34 0x12 gives 0x1234 whatever the machine's byte order.
    std::uint64_t unsignedOf(int size) {
        std::uint64_t v = 0;
        for (int k = 0; k < size; ++k) v |= std::uint64_t{bytes_[at_ + k]} << (8 * k);
        at_ += static_cast<std::size_t>(size);
        return v;
    }
    template <typename T>
    bool read(std::vector<T>& out, std::size_t count) {
        // The whole array is checked before the first element, so a failed read appends nothing.
        if (!has(count * sizeof(T))) return false;
        for (std::size_t k = 0; k < count; ++k)
            out.push_back(static_cast<T>(unsignedOf(static_cast<int>(sizeof(T)))));
        return true;
    }
    std::size_t at() const { return at_; }

  private:
    const std::vector<unsigned char>& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
};

// The largest input of the first layer: the board's sum over its empty cells, a quarter of it.
constexpr std::int64_t FirstInputMax =
    std::min<std::int64_t>(NetworkBoardSize * NetworkBoardSize * 127 / 4, 32767);
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Whether a layer's sums stay in 32 bits for inputs of 0 to inMax: each output's bias and the
// largest sum of its weights' products either way.
template <typename W, typename B>
bool layerFits(const W* w, const B* b, int outputs, int inputs, std::int64_t inMax,
               std::int64_t limit) {
    // Inputs are never negative, so adding magnitudes bounds the partial sums in either direction.
    // Weights 2 and -3 with bias 10 and inMax 127 give 10 + 254 + 381 = 645.
    for (int o = 0; o < outputs; ++o) {
        // Widened before abs, as the magnitude of the lowest int32 does not fit in 32 bits.
        std::int64_t sum = std::abs(static_cast<std::int64_t>(b[o]));
        for (int k = 0; k < inputs; ++k)
            sum += std::abs(static_cast<std::int64_t>(w[o * inputs + k])) * inMax;
        if (sum > limit) return false;
    }
    return true;
}

}  // namespace

std::uint64_t networkFileHash(const unsigned char* data, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t k = 0; k < n; ++k) {
        h ^= data[k];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Clears `w` first; after an error it may hold part of the arrays, so use it only when the
// returned string is empty.
std::string readNetworkFile(const std::vector<unsigned char>& bytes, NetworkWeights& w) {
    w = {};
    // 36 bytes at least: the tag, six header words and the hash. This keeps the subtraction below
    // from wrapping and covers the unchecked header reads.
    if (bytes.size() < 4 + 6 * 4 + 8 || std::memcmp(bytes.data(), "LMNN", 4) != 0)
        return "not a network weight file (no LMNN header)";
    const std::size_t body = bytes.size() - 8;
    Reader in(bytes, body);
    in.unsignedOf(4);
    const std::uint64_t header[] = {1,           NetworkDim,  NetworkHidden, LineClassCount,
                                    NetworkRows, NetworkHeads};
    for (const std::uint64_t expected : header)
        if (in.unsignedOf(4) != expected)
            return "a network of another version or other dimensions than network.h's";
    std::uint64_t stored = 0;
    for (int k = 0; k < 8; ++k) stored |= std::uint64_t{bytes[body + k]} << (8 * k);
    if (networkFileHash(bytes.data(), body) != stored)
        return "the checksum does not match: the file is damaged";

    constexpr std::size_t D = NetworkDim;
    constexpr std::size_t H = NetworkHidden;
    // The order of these reads is the file's layout; && stops at the first array that does not
    // fit.
    bool ok = in.read(w.embedding, std::size_t{NetworkRows} * D) && in.read(w.bias0, D);
    for (int head = 0; ok && head < NetworkHeads; ++head)
        ok = in.read(w.w1, H * D) && in.read(w.b1, H) && in.read(w.w2, H * H) && in.read(w.b2, H) &&
             in.read(w.w3, H) && in.read(w.b3, 1);
    // Bytes left over before the hash are refused as well as missing ones.
    if (!ok || in.at() != body) return "the file's size does not match network.h's dimensions";

    // A cell's vector: the bias and one row of the line classes and one of the shapes per line.
    for (std::size_t k = 0; k < D; ++k) {
        std::int64_t lineMax = 0;
        std::int64_t shapeMax = 0;
        for (std::size_t r = 0; r < static_cast<std::size_t>(NetworkRows); ++r) {
            const std::int64_t v = std::abs(static_cast<std::int64_t>(w.embedding[r * D + k]));
            auto& m = r < static_cast<std::size_t>(LineClassCount) ? lineMax : shapeMax;
            m = std::max(m, v);
        }
        if (std::abs(static_cast<std::int64_t>(w.bias0[k])) + 4 * lineMax + 4 * shapeMax >
            std::numeric_limits<std::int16_t>::max())
            return "a cell's vector could leave 16 bits: the embeddings are too large";
    }
    for (int head = 0; head < NetworkHeads; ++head) {
        const auto h = static_cast<std::size_t>(head);
        // The first layer's inputs reach 225 * 127 / 4 = 7143, the later ones' 127 by the clip.
        // The output's limit is divided by 25 to leave room for its scaling.
        if (!layerFits(w.w1.data() + h * H * D, w.b1.data() + h * H, NetworkHidden, NetworkDim,
                       FirstInputMax, Int32Max) ||
            !layerFits(w.w2.data() + h * H * H, w.b2.data() + h * H, NetworkHidden, NetworkHidden,
                       127, Int32Max) ||
            !layerFits(w.w3.data() + h * H, w.b3.data() + h, 1, NetworkHidden, 127, Int32Max / 25))
            return "a layer's sum could leave 32 bits: the weights are too large";
    }
    return {};
}

}  // namespace lumora::master::eval
