// 大师 below its full strength. A strength from 0 to 100 (Limits::strength) sets what the root may
// see and how it chooses; at 100 the engine is left exactly as it is. Below it the engine is weaker
// the way a player is: it looks less far and less wide (shorter looks for wins by threats at the
// root, fewer root moves, a cap on the depth and the nodes, a share of the time) and it picks among
// the moves near the best one by their scores with a temperature, rather than always the best.
//
// What it never gives up: at every strength the root's first steps stand (its own five, the block
// of a four, its own open four), a forced win the search has found is played, and a move the
// search has shown to lose is never chosen while another one is not shown to; so from
// StrengthAnswersThrees up a threat of an open four is always answered. Only below it may the
// choice overlook one, as a beginner does. The random draw comes from the caller's generator, so
// the same position, limits and seed give the same move.
#pragma once

#include <cstdint>
#include <span>

#include "ai/master/types.h"

namespace lumora::master {

inline constexpr int MinStrength = 0;
inline constexpr int FullStrength = 100;
// From this strength up, a move the search shows to lose (leaving an open three or a four to the
// opponent is one) is never chosen while another is not shown to.
inline constexpr int StrengthAnswersThrees = 10;
// The move the knobs' shares of the time are set at: the window's second; and about the nodes
// full strength searches in it, for a node budget.
inline constexpr int ReferenceMs = 1000;
inline constexpr double ReferenceNodes = 2e6;

// What a strength changes. At full strength `full` is set and nothing else is read.
struct StrengthKnobs {
    bool full = true;
    int strength = FullStrength;
    // Root moves the main search looks at, unless a threat already narrowed them.
    int rootWidth = 0;
    // The main search's deepest iteration, and about the most nodes of the whole move.
    int maxDepth = 0;
    std::uint64_t maxNodes = 0;
    // The time of a move: `timePermille` thousandths of a move of ReferenceMs, and of a move of
    // t ms that share times (t / ReferenceMs) ^ timeExponent, never more than t; a node budget
    // the same way, with ReferenceNodes for ReferenceMs. At an exponent of 1 the share is the
    // same at every time, and the strength gains from a longer time as full strength does; below
    // it, less, so that what full strength gains spreads over the steps below it rather than
    // piling up on the step where the strengths held by caps meet those held by time.
    int timePermille = 1000;
    double timeExponent = 1;
    // Attacking moves of the root's looks for wins by fours and by threes (each side's); no look
    // for wins by threes at 0.
    int vcfDepth = 0;
    int vctDepth = 0;
    // The softmax's temperature over the root moves' scores (the engine's units), and how far
    // below the best a move may score and still be chosen: the root searches those moves with a
    // window wide enough to give them their exact scores.
    int temperature = 0;
    int margin = 0;
    // How far below the best a move shown to lose counts, where the choice may still overlook
    // the loss (below StrengthAnswersThrees; 0: never).
    int blindness = 0;
};

// The knobs of `strength`, clamped to 0..100.
StrengthKnobs strengthKnobs(int strength);

// `limits` as the knobs narrow them: the depth and node caps, the share of the time and of a
// node budget. Unchanged at full strength.
Limits limitsAt(const Limits& limits, const StrengthKnobs& knobs);

// A root move with its score from the last iteration the search completed: exact when it lies
// within the knobs' margin of the best, else a bound at least the margin below it.
struct RootCandidate {
    int move;
    int score;
};

// Folds into `choice` (the root moves of the last iteration completed) what an iteration that
// could not finish showed: `searched`, its moves so far with their scores at the greater depth,
// its previous best first. Its best counts as good as the best of `choice`; a move it put below
// the margin of its best, or showed to lose, is no choice any more.
void foldUnfinished(std::span<RootCandidate> choice, std::span<const RootCandidate> searched,
                    const StrengthKnobs& knobs);

// The move to play among `candidates` (at least one): the best one when it wins by force or when
// only it is left; otherwise one drawn from those within the margin of the best, each as likely as
// exp((score - best) / temperature), moves shown to lose left out (see StrengthAnswersThrees).
// `random` is the state of the caller's generator (split_mix.h), which it advances.
int chooseRootMove(std::span<const RootCandidate> candidates, const StrengthKnobs& knobs,
                   std::uint64_t& random);

}  // namespace lumora::master
