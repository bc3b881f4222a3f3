// The searches' transposition tables: a power-of-two array of slots indexed by the low bits of a
// position's key. The array comes zeroed from the system and a page is only touched when a slot
// on it is written, so a large table costs memory as it fills, not when it is made. Emptying the
// table is a new generation, not a pass over the memory: an entry counts only while it carries
// the table's current generation, so a new game forgets everything at once.
//
// The searching threads of one search share a table without a lock. A slot is two 64-bit words,
// the entry's data and the data XOR the position's key, each read and written on its own (as
// relaxed atomics, which cost what plain loads and stores cost): a slot that two threads wrote
// at once holds halves of two entries, whose words no longer give back the key, and reads as a
// slot of some other position. So a thread only ever takes an entry that one write made whole.
// Clearing the table (a new generation) is for when no search runs.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace lumora::master {

// The largest power of two not above n (1 for 0).
inline std::size_t floorPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

// Data: a trivially copyable type of exactly 8 bytes, none of them padding, with a
// `std::uint8_t generation` member; all zero bytes is an empty entry.
template <typename Data>
class HashTable {
    static_assert(sizeof(Data) == sizeof(std::uint64_t) && std::is_trivially_copyable_v<Data> &&
                  std::has_unique_object_representations_v<Data>);

  public:
    // What a slot holds: the key it was written for (any key when two writes met in it) and its
    // data.
    struct Contents {
        std::uint64_t key;
        Data data;
    };

    // The most slots that fit in `bytes`, as a power of two, at least MinEntries.
    explicit HashTable(std::size_t bytes)
        : size_(floorPowerOfTwo(std::max<std::size_t>(bytes / sizeof(Slot), MinEntries))),
          slots_(static_cast<Slot*>(std::calloc(size_, sizeof(Slot)))) {
        if (!slots_) throw std::bad_alloc();
    }

    std::size_t size() const { return size_; }
    std::size_t bytes() const { return size_ * sizeof(Slot); }

    // The entry of `key` written since the table was last emptied, if its slot holds one.
    bool probe(std::uint64_t key, Data& out) const {
        const Contents c = peek(key);
        if (c.key != key || !current(c.data)) return false;
        out = c.data;
        return true;
    }
    // What the slot of `key` holds, whatever position it was written for.
    Contents peek(std::uint64_t key) const {
        Slot& s = slot(key);
        const std::uint64_t data = std::atomic_ref(s.data).load(std::memory_order_relaxed);
        const std::uint64_t check = std::atomic_ref(s.check).load(std::memory_order_relaxed);
        return {check ^ data, std::bit_cast<Data>(data)};
    }
    // Writes `data` as the entry of `key` into its slot.
    void write(std::uint64_t key, const Data& data) {
        Slot& s = slot(key);
        const auto bits = std::bit_cast<std::uint64_t>(data);
        std::atomic_ref(s.check).store(key ^ bits, std::memory_order_relaxed);
        std::atomic_ref(s.data).store(bits, std::memory_order_relaxed);
    }

    // Whether an entry was written since the table was last emptied.
    bool current(const Data& data) const { return data.generation == generation_; }
    // The generation to write into an entry.
    std::uint8_t generation() const { return generation_; }

    // Forgets every entry. Generation 0 is never current, so zeroed memory is empty; after the
    // last generation the memory is zeroed once and the count starts again.
    void clear() {
        if (generation_ == UINT8_MAX) {
            std::memset(static_cast<void*>(slots_.get()), 0, bytes());
            generation_ = 1;
        } else {
            ++generation_;
        }
    }

    static constexpr std::size_t MinEntries = 1024;

  private:
    struct Slot {
        std::uint64_t check;  // the key XOR data
        std::uint64_t data;
    };
    static_assert(alignof(Slot) >= std::atomic_ref<std::uint64_t>::required_alignment);
    struct Free {
        void operator()(Slot* p) const { std::free(p); }
    };

    Slot& slot(std::uint64_t key) const { return slots_.get()[key & (size_ - 1)]; }

    std::size_t size_;
    std::unique_ptr<Slot, Free> slots_;
    std::uint8_t generation_ = 1;
};

}  // namespace lumora::master
