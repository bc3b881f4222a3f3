// The network's weight file, as tools/tune/nnue/export.py writes it and the build reads it
// (network_weights_gen.cpp) before the weights go into the program as arrays.
//
// Little-endian: "LMNN", then u32 version (1), dimension, hidden width, line classes, embedding
// rows and heads; the embedding rows (int16, dimension each) and the cells' bias (int16); per head
// the first layer's weights (int16, hidden x dimension) and biases (int32), the second's (hidden x
// hidden, hidden), the output's (hidden, one); then the 64-bit FNV-1a hash of everything before it.
//
// A file is taken only when the engine's integer arithmetic stays exact with it (network.h): a
// cell's vector fits in 16 bits whatever its eight rows, and no layer's sum leaves 32 bits (nor the
// output times 25, its scaling to the evaluation's units) whatever its inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora::master::eval {

// The weights of a network of network.h's dimensions; the heads' parts one head after another.
struct NetworkWeights {
    std::vector<std::int16_t> embedding, bias0, w1, w2, w3;
    std::vector<std::int32_t> b1, b2, b3;
};

// The hash that ends the file, over its first n bytes.
std::uint64_t networkFileHash(const unsigned char* data, std::size_t n);

// Reads the file's bytes into `weights`; returns what is wrong, or an empty string.
std::string readNetworkFile(const std::vector<unsigned char>& bytes, NetworkWeights& weights);

}  // namespace lumora::master::eval
