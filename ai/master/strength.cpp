#include "ai/master/strength.h"

#include <algorithm>
#include <cmath>

#include "ai/master/split_mix.h"

namespace lumora::master {
namespace {

// The knobs at a few strengths; those between are interpolated (the nodes on a log scale). The
// lower anchors are caps on nodes and depth and a temperature, which bind whatever the time and
// whatever the full engine's strength, so that they stay where they were calibrated when the
// engine gets stronger; the upper ones are shares of the time, which grow with the engine.
// Calibrated by bench/strength-ladder.sh.
struct Anchor {
    int strength;
    int rootWidth;
    int maxDepth;
    double maxNodes;
    int timePermille;
    double timeExponent;
    int vcfDepth;
    int vctDepth;
    int temperature;
    int blindness;
};
constexpr Anchor Anchors[] = {
    {0, 6, 2, 6000, 4, 0.25, 4, 0, 170, 300},
    {20, 6, 5, 1e9, 4, 0.25, 4, 1, 170, 0},
    {40, 8, 8, 1e9, 10, 0.62, 8, 3, 120, 0},
    {60, 24, 8, 1e9, 100, 1, 60, 10, 90, 0},
    {80, 24, 48, 1e10, 300, 1, 60, 10, 60, 0},
    // Full strength itself is never interpolated: these are the engine's own values, the ends the
    // strengths above the last anchor lean towards.
    {FullStrength, 24, 48, 1e12, 1000, 1, 60, 10, 0, 0},
};

// The margin of the root's exact scores, in temperatures: a move this far below the best would be
// chosen once in e^4, about 2 %.
constexpr int MarginTemperatures = 4;

int lerp(int a, int b, double t) {
    return static_cast<int>(std::lround(a + (b - a) * t));
}

}  // namespace

StrengthKnobs strengthKnobs(int strength) {
    strength = std::clamp(strength, MinStrength, FullStrength);
    StrengthKnobs k;
    k.strength = strength;
    if (strength == FullStrength) return k;
    k.full = false;
    const Anchor* hi = std::begin(Anchors) + 1;
    while (hi->strength < strength) ++hi;
    const Anchor* lo = hi - 1;
    const double t = static_cast<double>(strength - lo->strength) / (hi->strength - lo->strength);
    k.rootWidth = lerp(lo->rootWidth, hi->rootWidth, t);
    k.maxDepth = lerp(lo->maxDepth, hi->maxDepth, t);
    k.maxNodes = static_cast<std::uint64_t>(std::llround(
        std::exp(std::log(lo->maxNodes) + (std::log(hi->maxNodes) - std::log(lo->maxNodes)) * t)));
    k.timePermille = lerp(lo->timePermille, hi->timePermille, t);
    k.timeExponent = lo->timeExponent + (hi->timeExponent - lo->timeExponent) * t;
    k.vcfDepth = lerp(lo->vcfDepth, hi->vcfDepth, t);
    k.vctDepth = lerp(lo->vctDepth, hi->vctDepth, t);
    k.temperature = std::max(1, lerp(lo->temperature, hi->temperature, t));
    k.margin = MarginTemperatures * k.temperature;
    k.blindness = strength < StrengthAnswersThrees ? lerp(lo->blindness, hi->blindness, t) : 0;
    return k;
}

Limits limitsAt(const Limits& limits, const StrengthKnobs& knobs) {
    if (knobs.full) return limits;
    Limits weak = limits;
    // The share of `v` (a time or a node count) whose reference is `reference`; at least 1.
    const auto share = [&](double v, double reference) {
        const double shared =
            knobs.timePermille / 1000.0 * reference * std::pow(v / reference, knobs.timeExponent);
        return std::max(1.0, std::min(v, shared));
    };
    if (limits.timeMs > 0) weak.timeMs = static_cast<int>(share(limits.timeMs, ReferenceMs));
    if (limits.maxTimeMs > 0)
        weak.maxTimeMs = static_cast<int>(share(limits.maxTimeMs, ReferenceMs));
    weak.maxDepth =
        limits.maxDepth > 0 ? std::min(limits.maxDepth, knobs.maxDepth) : knobs.maxDepth;
    weak.maxNodes = knobs.maxNodes;
    if (limits.maxNodes > 0)
        weak.maxNodes =
            std::min(weak.maxNodes, static_cast<std::uint64_t>(share(
                                        static_cast<double>(limits.maxNodes), ReferenceNodes)));
    return weak;
}

void foldUnfinished(std::span<RootCandidate> choice, std::span<const RootCandidate> searched,
                    const StrengthKnobs& knobs) {
    if (choice.empty() || searched.empty()) return;
    const RootCandidate* deeper = &searched.front();
    for (const RootCandidate& s : searched)
        if (s.score > deeper->score) deeper = &s;
    int top = choice.front().score;
    for (const RootCandidate& c : choice) top = std::max(top, c.score);
    for (const RootCandidate& s : searched)
        for (RootCandidate& c : choice) {
            if (c.move != s.move) continue;
            if (s.score < -MateBound)
                c.score = s.score;
            else if (&s == deeper)
                c.score = std::max(c.score, top);
            else if (s.score < deeper->score - knobs.margin)
                c.score = std::min(c.score, top - knobs.margin - 1);
        }
}

int chooseRootMove(std::span<const RootCandidate> candidates, const StrengthKnobs& knobs,
                   std::uint64_t& random) {
    const RootCandidate* best = &candidates.front();
    for (const RootCandidate& c : candidates)
        if (c.score > best->score) best = &c;
    // A win found is played; so is the longest defence when every move loses.
    if (knobs.full || std::abs(best->score) > MateBound || candidates.size() == 1)
        return best->move;

    // A move shown to lose is left out; below the strength that answers every threat it counts as
    // a move that far below the best, which the draw may still take.
    const auto weight = [&](const RootCandidate& c) {
        int score = c.score;
        if (score < -MateBound)
            score = knobs.blindness > 0 ? best->score - knobs.blindness : -Infinity;
        const int below = best->score - score;
        return below > knobs.margin ? 0.0
                                    : std::exp(-static_cast<double>(below) / knobs.temperature);
    };
    double total = 0;
    for (const RootCandidate& c : candidates) total += weight(c);
    // A draw in [0, total): 53 random bits.
    const double u = static_cast<double>(splitMix(random) >> 11) * 0x1.0p-53 * total;
    double sum = 0;
    for (const RootCandidate& c : candidates) {
        sum += weight(c);
        if (u < sum) return c.move;
    }
    return best->move;
}

}  // namespace lumora::master
