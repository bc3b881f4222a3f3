// Checks the network's weight file (written by tools/tune/nnue/export.py) and writes its arrays
// as C++ constants for ai/master/eval/network.cpp. A file the engine could not use stops the
// build: a wrong header or size (a network of other dimensions than network.h's), or a checksum
// that does not match.
//
// The file, little-endian: "LMNN", then u32 version (1), dimension, hidden width, line classes,
// embedding rows and heads; the embedding rows (int16, dimension each) and the cells' bias
// (int16); per head the first layer's weights (int16, hidden x dimension) and biases (int32), the
// second's (hidden x hidden, hidden), the output's (hidden, one); then the 64-bit FNV-1a hash of
// everything before it.
//   lumora-network-weights WEIGHT_FILE OUTPUT
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ai/master/eval/network.h"

namespace {

using namespace lumora::master::eval;

class Reader {
  public:
    explicit Reader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    bool has(std::size_t n) const { return at_ + n <= bytes_.size(); }
    std::uint64_t unsignedOf(int size) {
        std::uint64_t v = 0;
        for (int k = 0; k < size; ++k) v |= std::uint64_t{bytes_[at_ + k]} << (8 * k);
        at_ += static_cast<std::size_t>(size);
        return v;
    }
    std::size_t at() const { return at_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

  private:
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
};

std::uint64_t fnv1a(const unsigned char* data, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t k = 0; k < n; ++k) {
        h ^= data[k];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Reads `count` signed numbers of `size` bytes and writes them as a C++ array.
bool writeArray(Reader& in, std::FILE* out, const char* type, const char* name, int size,
                std::size_t count) {
    if (!in.has(count * static_cast<std::size_t>(size))) return false;
    std::fprintf(out, "alignas(64) constexpr %s %s[] = {", type, name);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t u = in.unsignedOf(size);
        const long long v = size == 2 ? static_cast<std::int16_t>(u) : static_cast<std::int32_t>(u);
        std::fprintf(out, "%s%lld,", k % 16 == 0 ? "\n    " : " ", v);
    }
    std::fprintf(out, "\n};\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-network-weights WEIGHT_FILE OUTPUT\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "lumora-network-weights: cannot read %s\n", path.c_str());
        return 1;
    }
    Reader in(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}));
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), what);
        return 1;
    };
    if (!in.has(4 + 7 * 4) || std::memcmp(in.bytes().data(), "LMNN", 4) != 0)
        return fail("not a network weight file (no LMNN header)");
    in.unsignedOf(4);
    const std::uint64_t header[] = {1,           NetworkDim,  NetworkHidden, LineClassCount,
                                    NetworkRows, NetworkHeads};
    for (const std::uint64_t expected : header)
        if (in.unsignedOf(4) != expected)
            return fail("a network of another version or other dimensions than network.h's");
    const std::size_t body = in.bytes().size() - 8;
    if (in.bytes().size() < 8 ||
        fnv1a(in.bytes().data(), body) !=
            Reader(std::vector<unsigned char>(in.bytes().begin() + static_cast<long>(body),
                                              in.bytes().end()))
                .unsignedOf(8))
        return fail("the checksum does not match: the file is damaged");

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "lumora-network-weights: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Written by lumora-network-weights from %s; do not edit.\n", path.c_str());
    const std::size_t d = NetworkDim;
    const std::size_t h = NetworkHidden;
    bool ok = writeArray(in, out, "std::int16_t", "NetworkEmbedding", 2, NetworkRows * d) &&
              writeArray(in, out, "std::int16_t", "NetworkBias0", 2, d);
    // The heads' parts are interleaved in the file; the arrays hold each part of every head.
    std::vector<std::vector<unsigned char>> parts(6);
    const std::size_t sizes[6] = {2 * h * d, 4 * h, 2 * h * h, 4 * h, 2 * h, 4};
    for (int k = 0; ok && k < NetworkHeads; ++k)
        for (int p = 0; p < 6; ++p) {
            if (!in.has(sizes[p])) {
                ok = false;
                break;
            }
            const auto from = in.bytes().begin() + static_cast<long>(in.at());
            parts[static_cast<std::size_t>(p)].insert(parts[static_cast<std::size_t>(p)].end(),
                                                      from, from + static_cast<long>(sizes[p]));
            in.unsignedOf(0);
            for (std::size_t skip = 0; skip < sizes[p]; ++skip) in.unsignedOf(1);
        }
    const char* names[6] = {"NetworkW1", "NetworkB1", "NetworkW2",
                            "NetworkB2", "NetworkW3", "NetworkB3"};
    for (int p = 0; ok && p < 6; ++p) {
        Reader part(parts[static_cast<std::size_t>(p)]);
        const int size = p % 2 == 0 ? 2 : 4;
        ok = writeArray(part, out, size == 2 ? "std::int16_t" : "std::int32_t", names[p], size,
                        parts[static_cast<std::size_t>(p)].size() / static_cast<std::size_t>(size));
    }
    std::fclose(out);
    if (!ok || in.at() != body) {
        std::remove(argv[2]);
        return fail("the file's size does not match network.h's dimensions");
    }
    return 0;
}
