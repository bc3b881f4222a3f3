// SplitMix64: a small, fast generator of well-mixed 64-bit values from a counter, for the
// engine's random keys and its choice among equal moves.
#pragma once

#include <cstdint>

namespace lumora::master {

// The next value of the sequence whose state is `state`, which it advances.
constexpr std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace lumora::master
