// Checks the network's weight file (written by tools/tune/nnue/export.py; its format and what
// makes it usable in network_file.h) and writes its arrays as C++ constants for
// ai/master/eval/network.cpp. A file the engine could not use stops the build with what is wrong
// and leaves no output behind.
//   lumora-network-weights WEIGHT_FILE OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ai/master/eval/network_file.h"

namespace {

template <typename T>
void writeArray(std::FILE* out, const char* type, const char* name, const std::vector<T>& values) {
    std::fprintf(out, "alignas(64) constexpr %s %s[] = {", type, name);
    for (std::size_t k = 0; k < values.size(); ++k)
        std::fprintf(out, "%s%lld,", k % 16 == 0 ? "\n    " : " ",
                     static_cast<long long>(values[k]));
    std::fprintf(out, "\n};\n");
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
    const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(file), {});
    lumora::master::eval::NetworkWeights w;
    if (const std::string error = lumora::master::eval::readNetworkFile(bytes, w); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "lumora-network-weights: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Written by lumora-network-weights from %s; do not edit.\n", path.c_str());
    writeArray(out, "std::int16_t", "NetworkEmbedding", w.embedding);
    writeArray(out, "std::int16_t", "NetworkBias0", w.bias0);
    writeArray(out, "std::int16_t", "NetworkW1", w.w1);
    writeArray(out, "std::int32_t", "NetworkB1", w.b1);
    writeArray(out, "std::int16_t", "NetworkW2", w.w2);
    writeArray(out, "std::int32_t", "NetworkB2", w.b2);
    writeArray(out, "std::int16_t", "NetworkW3", w.w3);
    writeArray(out, "std::int32_t", "NetworkB3", w.b3);
    if (std::fclose(out) != 0) {
        std::remove(argv[2]);
        std::fprintf(stderr, "lumora-network-weights: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
