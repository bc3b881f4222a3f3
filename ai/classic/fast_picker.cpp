#include "ai/classic/fast_picker.h"

#include <bit>

#include "ai/classic/search_constants.h"

namespace lumora::classic {

FastPicker::FastPicker() {
    for (int bit = 0; bit < IncrementalEvaluator::MaskWords * 64; ++bit)
        idOfBit_[bit] = bit % 16 < PlaySide ? IncrementalEvaluator::idOfBit(bit) : 0;
}

// A pick of the plain listing scans every cell: a cell level with the running best draws, a
// cell above it takes over, and the cell chosen is marked -100 for the next pick. Here the first
// scan notes its events (draws and takeovers, in scan order), and each later pick works out from
// them what its own scan would meet, in one of three ways:
//
//   A. The last pick chose by a draw a cell level with an earlier one. That cell now holds -100,
//      below the running best where it stands, so the scan meets everything else as before:
//      the events are replayed without it, with fresh draws.
//   B. The first pick took the first cell of its best (a takeover). Before that cell the second
//      scan meets the same values: those events are replayed. The -100 now there draws only if
//      nothing before it beat -100. After it, the second scan's running best is the best before
//      that cell, and the first scan noted along (`chain_`) exactly the later cells that reach
//      it, in order; only those are seen.
//   C. A later pick took the first cell of its best: the events before it are replayed, and the
//      scan goes on cell by cell from there.
//
// A worked example, width 4, five near cells in scan order valued 5, 9, 7, 9, 9 (call them
// a..e). Scan 1: a and b take over, d and e draw; say both draws fail, so b is picked (9). It
// noted the chain c, d, e (the cells at or above the running best a scan without b would have).
// Pick 2 is case B: a is replayed (best 5), b's -100 is below it, then the chain: c takes over,
// d takes over, e draws; say it wins: e (9). Pick 3 is case A: a, c, d replayed without e's
// event: d (9). Pick 4 is case C: a and c replayed (best 7), then d and e, both -100: c (7).
// The plain scans make the same picks with the same three draws.
int FastPicker::pick(const IncrementalEvaluator& eval, int colour, int width, Random& random,
                     int* ids, int* scores) {
    // Valuing has no effect of its own, so with no picks to make nothing is done.
    if (width <= 0) return 0;
    const auto draw = [&random] { return drawTakes(random); };

    // A scan's events are noted as index * 2, plus 1 for a takeover.
    int events = 0;
    int best = PickStart;
    int chosen = -1;
    int first = -1;  // the last takeover: the first cell holding the scan's best
    const auto see = [&](int i, int v) {
        if (v < best) return;
        if (v > best) {
            best = v;
            chosen = first = i;
            events_[events++] = i * 2 + 1;
        } else {
            if (draw()) chosen = i;
            events_[events++] = i * 2;
        }
    };
    // Replays the events of cells before `from`, with fresh draws, and forgets the rest.
    const auto replayBefore = [&](int from) {
        best = PickStart;
        chosen = first = -1;
        int e = 0;
        for (; e < events && events_[e] >> 1 < from; ++e) {
            const int i = events_[e] >> 1;
            if (events_[e] & 1) {
                best = scanValues_[i];
                chosen = first = i;
            } else if (draw()) {
                chosen = i;
            }
        }
        events = e;
    };

    // 1. The first scan, over the near empty cells in scan order (column by column). The cells
    //    left out hold -10000 in a full scan, which never equals or beats the running best of a
    //    pick, so they never draw. `reach` is the running best a scan without the first cell of
    //    this scan's best would have; the cells at or above it form the chain of case B, started
    //    anew at each takeover (which may turn out to be that first cell).
    int reach = PickStart;
    int chained = 0;
    int n = 0;
    for (int w = 0; w < IncrementalEvaluator::MaskWords; ++w) {
        for (std::uint64_t bits = eval.listableWord(w); bits != 0; bits &= bits - 1) {
            const int bit = w * 64 + std::countr_zero(bits);
            const int v = eval.valueAtBit(bit, colour);
            scanBits_[n] = bit;
            scanValues_[n] = v;
            // reach <= best, so most cells stop at the first test.
            if (v >= reach) {
                if (v > best) {
                    reach = best;
                    chained = 0;
                } else {
                    chain_[chained++] = n;
                    reach = v;
                }
                see(n, v);
            }
            ++n;
        }
    }

    int count = 0;
    bool strong = false;
    for (int p = 0; p < width; ++p) {
        // 2. The scan of this pick, from the last one's events.
        if (p > 0 && chosen != first) {
            // Case A.
            const int from = chosen;
            best = PickStart;
            chosen = -1;
            int kept = 0;
            for (int e = 0; e < events; ++e) {
                const int i = events_[e] >> 1;
                if (i == from) continue;
                events_[kept++] = events_[e];
                if (events_[e] & 1) {
                    best = scanValues_[i];
                    chosen = first = i;
                } else if (draw()) {
                    chosen = i;
                }
            }
            events = kept;
        } else if (p == 1) {
            // Case B.
            const int from = chosen;
            replayBefore(from);
            if (best == PickStart) see(from, PickStart);
            for (int c = 0; c < chained; ++c) see(chain_[c], scanValues_[chain_[c]]);
        } else if (p > 0) {
            // Case C.
            const int from = chosen;
            replayBefore(from);
            for (int i = from; i < n; ++i) see(i, scanValues_[i]);
        }

        // 3. The pick: nothing above -100 ends the listing; weak picks after a strong one are
        //    dropped, their cells still marked.
        if (best == PickStart) break;
        scanValues_[chosen] = PickStart;
        if (best > StrongValue) strong = true;
        if (strong && best <= StrongValue) continue;
        ids[count] = idOfBit_[scanBits_[chosen]];
        scores[count] = best;
        ++count;
    }
    return count;
}

}  // namespace lumora::classic
