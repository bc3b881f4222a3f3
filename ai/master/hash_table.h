// The searches' transposition tables: a power-of-two array of entries indexed by the low bits of
// a position's key. The array comes zeroed from the system and a page is only touched when an
// entry on it is written, so a large table costs memory as it fills, not when it is made.
// Emptying the table is a new generation, not a pass over the memory: an entry counts only while
// it carries the table's current generation, so a new game forgets everything at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace lumora::master {

// The largest power of two not above n (1 for 0).
inline std::size_t floorPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

// Entry: a trivially copyable type with a `std::uint8_t generation` member; an entry of all zero
// bytes is an empty one.
template <typename Entry>
class HashTable {
  public:
    // The most entries that fit in `bytes`, as a power of two, at least MinEntries.
    explicit HashTable(std::size_t bytes)
        : size_(floorPowerOfTwo(std::max<std::size_t>(bytes / sizeof(Entry), MinEntries))),
          entries_(static_cast<Entry*>(std::calloc(size_, sizeof(Entry)))) {
        if (!entries_) throw std::bad_alloc();
    }

    std::size_t size() const { return size_; }
    std::size_t bytes() const { return size_ * sizeof(Entry); }

    // The slot of `key` (whatever it holds).
    Entry& slot(std::uint64_t key) { return entries_.get()[key & (size_ - 1)]; }
    const Entry& slot(std::uint64_t key) const { return entries_.get()[key & (size_ - 1)]; }
    // Whether an entry was written since the table was last emptied.
    bool current(const Entry& entry) const { return entry.generation == generation_; }
    // The generation to write into an entry.
    std::uint8_t generation() const { return generation_; }

    // Forgets every entry. Generation 0 is never current, so zeroed memory is empty; after the
    // last generation the memory is zeroed once and the count starts again.
    void clear() {
        if (generation_ == UINT8_MAX) {
            std::memset(static_cast<void*>(entries_.get()), 0, bytes());
            generation_ = 1;
        } else {
            ++generation_;
        }
    }

    static constexpr std::size_t MinEntries = 1024;

  private:
    struct Free {
        void operator()(Entry* p) const { std::free(p); }
    };

    std::size_t size_;
    std::unique_ptr<Entry, Free> entries_;
    std::uint8_t generation_ = 1;
};

}  // namespace lumora::master
