/*
 * Fits the pattern tables to scored games by gradient descent and formats them, with the losses,
 * as a table file. collect replays each game and appends its positions to one Data, whose flat
 * arrays the samples address by offset. fitPatterns splits the samples by game into fitted and
 * held out, then runs Adam over mini-batches in which each thread adds gradients through
 * accumulate into its own Accumulator. The finished parameters are rounded to table units before
 * measure takes their losses, so the figures belong to the tables that are written.
 * measurePrevious gives the earlier evaluation and move order on the held-out positions for
 * comparison.
 */
#include "tools/tune/pattern_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <thread>

#include "ai/master/eval/features.h"
#include "ai/master/eval/learned.h"
#include "ai/master/eval/pattern.h"
#include "ai/master/eval/pattern_file.h"
#include "ai/master/position.h"
#include "ai/master/search_types.h"
#include "ai/master/split_mix.h"

namespace lumora::tune {
namespace {

using master::Colour;
using master::Position;
using master::eval::PatternCodeCount;
using master::eval::PatternTableCount;
using master::eval::ThreatSetCount;

// The parameters, one vector: the code values (table, role, code), the threat sets (table,
// set), then the move order's attack and defend values (table, code).
constexpr int ValueStride = 2 * PatternCodeCount;
// With C = PatternCodeCount, table t keeps its mover values at t * 2C + c and its waiter values C
// further on. collect and the row output in fitPatterns each compute these offsets themselves, so
// a change of layout must reach both.
constexpr int ValueParams = PatternTableCount * ValueStride;
constexpr int ThreatBase = ValueParams;
constexpr int PolicyBase = ThreatBase + PatternTableCount * ThreatSetCount;
constexpr int PolicyStride = 2 * PatternCodeCount;
constexpr int ParamCount = PolicyBase + PatternTableCount * PolicyStride;
constexpr double Scale = master::eval::EvalScale;

// One position: its value terms (parameter index and signed count), its threat set's
// parameter, its targets, and its candidate moves (each the attack and defend parameters).
struct Sample {
    // Ranges into Data: valueFrom indexes valueIndex and valueCount; moveFrom indexes attack,
    // defend and handOrder.
    std::uint32_t valueFrom, valueCount;
    std::uint32_t moveFrom, moveCount;
    std::int32_t target;  // the searched move among the candidates; -1: no move-order sample
    std::int32_t threat;
    float outcome;   // for the side to move: 1 won, 0 lost, 1/2 drawn
    float score;     // sigmoid of the search's score
    float previous;  // the feature evaluation's value, in its units
    float weight;    // of the value sample in the fit
    // False when the side to move has a legal open four; the sample can still teach the move
    // order.
    bool quiet;      // a value sample
};

// The terms of the samples, stored end to end. valueIndex and valueCount grow together, as do
// attack, defend and handOrder; an entry missing from one would shift it against the others for
// each later sample.
struct Data {
    std::vector<Sample> samples;
    std::vector<std::int32_t> valueIndex;
    std::vector<std::int16_t> valueCount;
    std::vector<std::int32_t> attack;  // per candidate
    std::vector<std::int32_t> defend;
    std::vector<std::int32_t> handOrder;  // the hand-set order's key of each candidate
};

double sigmoid(double z) {
    return 1 / (1 + std::exp(-z));
}

// The feature evaluation (ai/master/eval/learned.h) of `pos`, unclamped, in its units.
double featureValue(const Position& pos) {
    namespace eval = master::eval;
    const eval::FeatureCounts counts = eval::countFeatures(pos);
    double v = 0;
    // Row 0 adds with the mover's weights and row 1 subtracts with the waiter's, so the sum is
    // seen from the side to move.
    for (int f = 0; f < eval::CellFeatureCount; ++f)
        v += eval::LearnedWeights.mover[f] * counts.cells[0][f] -
             eval::LearnedWeights.waiter[f] * counts.cells[1][f];
    for (int g = 0; g < eval::GlobalFeatureCount; ++g)
        v += eval::LearnedWeights.global[g] * counts.global[g];
    return v / eval::WeightUnit;
}

// The cells the main search tries at a node (MainSearch::generate's rule, without its fall-back
// to every cell when none is near).
int candidates(Position& pos, int* out) {
    // Writes the chosen cells to out, row by row, and returns their number, which may be 0. The
    // order matters to collect: a sample's target is a place in this list, and equal values are
    // ranked by it.
    const Colour me = pos.side();
    const Colour opp = master::other(me);
    const bool defend = pos.threatensOpenFour(opp);
    const master::FourThrees fourThrees(pos, opp, defend);
    int n = 0;
    for (int y = pos.scanY0(); y <= pos.scanY1(); ++y)
        for (int x = pos.scanX0(); x <= pos.scanX1(); ++x) {
            const int i = Position::index(x, y);
            if (!pos.empty(i) || !pos.near(i)) continue;
            const master::Kind km = pos.kind(me, i);
            if (km == master::Forbid) continue;
            // Under an open-four threat a cell stays only if its kind for the mover reaches
            // MakesBlock4, the opponent's best shape there reaches Block4, or fourThrees reports
            // that it stops the threat.
            if (defend && km < master::MakesBlock4 && pos.bestShape(opp, i) < master::Block4 &&
                !fourThrees.stopsOffTheFour(i))
                continue;
            if (!pos.legal(me, i)) continue;
            out[n++] = i;
        }
    return n;
}

// The samples of one game into `data`; an error message for a bad game.
// `deep`: a game relabelled by a deeper search, whose move-order samples are the moves that
// search chose.
std::string collect(const ScoredGame& scored, std::size_t number, int skipOpening, bool deep,
                    float weight, Data& data) {
    // Samples are taken before the move is played, so k is the number of stones on the board. On
    // an error the samples already appended stay in data, and fitPatterns gives up the whole run.
    const GameRecord& game = scored.game;
    Position pos;
    pos.reset(game.size, game.rule);
    pos.setEvaluation(master::Evaluation::HandSet);
    std::array<int, master::CellCount> cells{};
    // Scratch counts that must be all zero between positions; the loop over touched resets just
    // the entries used, which spares clearing the full array.
    std::array<std::int16_t, ValueParams> counts{};
    std::vector<int> touched;
    for (std::size_t k = 0; k < game.moves.size(); ++k) {
        const master::Point p = game.moves[k];
        const int move = Position::index(p.x, p.y);
        if (!pos.onBoard(p.x, p.y) || !pos.empty(move))
            return "game " + std::to_string(number) + ": move " + std::to_string(k + 1) +
                   " is on a taken cell";
        const Colour me = pos.side();
        const Colour opp = master::other(me);
        if (static_cast<int>(k) >= skipOpening && scored.scores[k] != NoScore &&
            !pos.count(me, master::MakesFive) && !pos.count(opp, master::MakesFive)) {
            Sample s{};
            s.quiet = !pos.hasLegal(me, master::MakesFlex4);
            s.weight = weight;
            const int mine = master::eval::patternTable(game.rule, me);
            const int theirs = master::eval::patternTable(game.rule, opp);
            // Value terms: the mover's codes count up, the waiter's down.
            s.valueFrom = static_cast<std::uint32_t>(data.valueIndex.size());
            for (int y = 0; y < pos.size(); ++y)
                for (int x = 0; x < pos.size(); ++x) {
                    const int i = Position::index(x, y);
                    if (!pos.empty(i)) continue;
                    // Each empty cell gives two terms: the mover's code in the first half of its
                    // table, and the waiter's code in the second half of the opponent's table.
                    // First-half counts only rise and second-half counts only fall, so none
                    // returns to zero and touched lists each index once. Three cells with the same
                    // waiter code leave -3.
                    const int a = mine * ValueStride +
                                  master::eval::patternCodeOfCombination(pos.combination(me, i));
                    const int b = theirs * ValueStride + PatternCodeCount +
                                  master::eval::patternCodeOfCombination(pos.combination(opp, i));
                    for (const auto& [index, sign] : {std::pair{a, 1}, std::pair{b, -1}}) {
                        if (counts[static_cast<std::size_t>(index)] == 0) touched.push_back(index);
                        counts[static_cast<std::size_t>(index)] += static_cast<std::int16_t>(sign);
                    }
                }
            std::sort(touched.begin(), touched.end());
            for (const int index : touched) {
                data.valueIndex.push_back(index);
                data.valueCount.push_back(counts[static_cast<std::size_t>(index)]);
                counts[static_cast<std::size_t>(index)] = 0;
            }
            touched.clear();
            s.valueCount = static_cast<std::uint32_t>(data.valueIndex.size()) - s.valueFrom;
            s.threat = ThreatBase + mine * ThreatSetCount + master::eval::threatSet(pos);
            s.outcome = game.winner == Winner::Draw                               ? 0.5f
                        : (game.winner == Winner::Black) == (me == Colour::Black) ? 1.0f
                                                                                  : 0.0f;
            s.score =
                static_cast<float>(sigmoid(std::clamp(scored.scores[k], -20000, 20000) / Scale));
            s.previous = static_cast<float>(featureValue(pos));
            // The move order: the candidates and the searched move among them.
            int wanted = move;
            if (deep) {
                const master::Point q =
                    k < scored.searched.size() ? scored.searched[k] : master::Point{-1, -1};
                // A deep game without a searched move gets -1, which matches no cell, so the
                // position has no move-order target.
                wanted = q.x >= 0 ? Position::index(q.x, q.y) : -1;
            }
            s.moveFrom = static_cast<std::uint32_t>(data.attack.size());
            const int n = candidates(pos, cells.data());
            s.target = -1;
            for (int j = 0; j < n; ++j) {
                const int i = cells[static_cast<std::size_t>(j)];
                if (i == wanted) s.target = j;
                // Both parameters come from the mover's table, unlike the value terms: its first
                // half is indexed by the mover's code at the cell, its second by the opponent's
                // code there.
                data.attack.push_back(
                    PolicyBase + mine * PolicyStride +
                    master::eval::patternCodeOfCombination(pos.combination(me, i)));
                data.defend.push_back(
                    PolicyBase + mine * PolicyStride + PatternCodeCount +
                    master::eval::patternCodeOfCombination(pos.combination(opp, i)));
                data.handOrder.push_back(pos.score(me, i) * 5 / 4 + pos.score(opp, i));
            }
            s.moveCount = static_cast<std::uint32_t>(n);
            // With a single candidate the softmax is 1, so loss and gradient would be zero and the
            // sample would only flatter the averages.
            if (n < 2) s.target = -1;
            data.samples.push_back(s);
        }
        pos.play(move);
    }
    return {};
}

// Value and gradient of one sample's losses; `gradient` null to measure only.
struct Accumulator {
    PatternLosses losses;
    // ParamCount entries in the fit, cleared for each batch; measure leaves it empty and asks for
    // no gradient.
    std::vector<double> gradient;
};

// The clamp keeps both logarithms finite: p = 0 with target 1 costs about 27.6 instead of
// infinity.
double crossEntropy(double target, double p) {
    p = std::clamp(p, 1e-12, 1 - 1e-12);
    return -(target * std::log(p) + (1 - target) * std::log(1 - p));
}

// Adds one sample's losses to acc and, on request, their gradient. The value part and the
// move-order part are independent, and a sample may feed either, both or neither. theta is only
// read, which lets threads share it while each writes its own acc.
void accumulate(const Data& data, const Sample& s, const std::vector<double>& theta,
                double scoreShare, Accumulator& acc, bool withGradient) {
    if (s.quiet) {
        double v = theta[static_cast<std::size_t>(s.threat)];
        for (std::uint32_t e = s.valueFrom; e < s.valueFrom + s.valueCount; ++e)
            v += data.valueCount[e] * theta[static_cast<std::size_t>(data.valueIndex[e])];
        const double p = sigmoid(v);
        acc.losses.positions += 1;
        acc.losses.outcome += crossEntropy(s.outcome, p);
        acc.losses.score += crossEntropy(s.score, p);
        if (withGradient) {
            const double target = (1 - scoreShare) * s.outcome + scoreShare * s.score;
            // The derivative of the cross-entropy by the logit is p - target. With score share
            // 0.25, outcome 1 and score 0.6 the target is 0.9; p = 0.7 and weight 1 give r = -0.2,
            // and a code counted three times receives -0.6, so descent raises it. The weight
            // scales this gradient only, not the losses above or the move order.
            const double r = (p - target) * s.weight;
            acc.gradient[static_cast<std::size_t>(s.threat)] += r;
            for (std::uint32_t e = s.valueFrom; e < s.valueFrom + s.valueCount; ++e)
                acc.gradient[static_cast<std::size_t>(data.valueIndex[e])] +=
                    r * data.valueCount[e];
        }
    }
    if (s.target >= 0) {
        double best = -1e300;
        std::array<double, master::MaxMovesPerList> z{};
        for (std::uint32_t j = 0; j < s.moveCount; ++j) {
            z[j] = theta[static_cast<std::size_t>(data.attack[s.moveFrom + j])] +
                   theta[static_cast<std::size_t>(data.defend[s.moveFrom + j])];
            // Subtracting the largest logit below makes the biggest exponential 1, so the sum
            // cannot overflow or fall to zero.
            best = std::max(best, z[j]);
        }
        double sum = 0;
        int above = 0;
        for (std::uint32_t j = 0; j < s.moveCount; ++j) {
            sum += std::exp(z[j] - best);
            // An equal logit ranks ahead when its candidate comes earlier. With theta all zero, a
            // target at index 3 has above = 3: not first, but among the first nine.
            if (z[j] > z[static_cast<std::size_t>(s.target)] ||
                (z[j] == z[static_cast<std::size_t>(s.target)] &&
                 j < static_cast<std::uint32_t>(s.target)))
                ++above;
        }
        acc.losses.policyPositions += 1;
        // Negative log of the target's softmax share, in which best cancels out. Logits 1 and 0
        // with the first as target give log(1 + e^-1), about 0.313.
        acc.losses.policy += std::log(sum) - (z[static_cast<std::size_t>(s.target)] - best);
        acc.losses.top1 += above == 0;
        acc.losses.top9 += above < 9;
        if (withGradient)
            for (std::uint32_t j = 0; j < s.moveCount; ++j) {
                // Softmax share, less 1 for the target: two equal logits give -0.5 and 0.5. The
                // attack and defend values add into one logit, so both receive the full g, and
                // candidates that share a code add up in it.
                const double g = std::exp(z[j] - best) / sum -
                                 (j == static_cast<std::uint32_t>(s.target) ? 1.0 : 0.0);
                acc.gradient[static_cast<std::size_t>(data.attack[s.moveFrom + j])] += g;
                acc.gradient[static_cast<std::size_t>(data.defend[s.moveFrom + j])] += g;
            }
    }
}

// Value sums are divided by the quiet positions, move-order sums by the positions with a target.
// The floor of 1 makes an empty set come out as zeros instead of dividing by zero.
PatternLosses mean(PatternLosses l) {
    const double n = std::max<double>(1, static_cast<double>(l.positions));
    const double m = std::max<double>(1, static_cast<double>(l.policyPositions));
    l.outcome /= n;
    l.score /= n;
    l.policy /= m;
    l.top1 /= m;
    l.top9 /= m;
    return l;
}

PatternLosses measure(const Data& data, const std::vector<std::size_t>& which,
                      const std::vector<double>& theta, double scoreShare) {
    Accumulator acc;
    for (const std::size_t k : which)
        accumulate(data, data.samples[k], theta, scoreShare, acc, false);
    return mean(acc.losses);
}

// The engine's evaluation and move order before the fit on the positions `which`: the feature
// evaluation, and the hand-set order's keys as logits at the temperature that fits them best.
PatternLosses measurePrevious(const Data& data, const std::vector<std::size_t>& which) {
    PatternLosses l;
    double bestPolicy = 1e300;
    // Tries 10, 12.5, 15.625 and so on up to about 1694, 24 temperatures in all. The raw policy
    // sums can be compared because each pass covers the same positions; top1 and top9 rest on the
    // integer keys and do not change with temperature.
    for (double temperature = 10; temperature <= 2000; temperature *= 1.25) {
        PatternLosses t;
        for (const std::size_t k : which) {
            const Sample& s = data.samples[k];
            // The value losses do not depend on the temperature, so the first pass alone computes
            // them. The exact comparison holds because the loop starts from the same literal.
            if (s.quiet && temperature == 10) {
                const double p = sigmoid(s.previous / Scale);
                t.positions += 1;
                t.outcome += crossEntropy(s.outcome, p);
                t.score += crossEntropy(s.score, p);
            }
            if (s.target < 0) continue;
            double best = -1e300;
            for (std::uint32_t j = 0; j < s.moveCount; ++j)
                best = std::max(best, data.handOrder[s.moveFrom + j] / temperature);
            double sum = 0;
            int above = 0;
            const int key = data.handOrder[s.moveFrom + static_cast<std::uint32_t>(s.target)];
            for (std::uint32_t j = 0; j < s.moveCount; ++j) {
                sum += std::exp(data.handOrder[s.moveFrom + j] / temperature - best);
                const int other = data.handOrder[s.moveFrom + j];
                if (other > key || (other == key && j < static_cast<std::uint32_t>(s.target)))
                    ++above;
            }
            t.policyPositions += 1;
            t.policy += std::log(sum) - (key / temperature - best);
            t.top1 += above == 0;
            t.top9 += above < 9;
        }
        if (temperature == 10) {
            l.positions = t.positions;
            l.outcome = t.outcome;
            l.score = t.score;
        }
        if (t.policy < bestPolicy) {
            bestPolicy = t.policy;
            l.policyPositions = t.policyPositions;
            l.policy = t.policy;
            l.top1 = t.top1;
            l.top9 = t.top9;
        }
    }
    return mean(l);
}

// Parameters in the tables' units, as the engine will see them.
std::vector<double> roundedToTables(const std::vector<double>& theta) {
    std::vector<double> r(theta.size());
    const double valueUnit = Scale * master::eval::WeightUnit;
    for (int k = 0; k < ParamCount; ++k) {
        const double unit = k < PolicyBase ? valueUnit : master::eval::PolicyUnit;
        // With a unit of 100, 0.1234 becomes 12 and goes back as 0.12. The bound of 32000 stays
        // inside the int16 range that the table rows use.
        const double v =
            std::clamp(std::round(theta[static_cast<std::size_t>(k)] * unit), -32000.0, 32000.0);
        r[static_cast<std::size_t>(k)] = v / unit;
    }
    return r;
}

}  // namespace

// With the same games, settings and thread count a run repeats its arithmetic: the shuffle draws
// from settings.seed and the threads' shares are added in a fixed order.
PatternFitResult fitPatterns(const std::vector<ScoredGame>& games,
                             const std::vector<ScoredGame>& deepGames,
                             const PatternFitSettings& settings) {
    PatternFitResult result;
    result.games = games.size();
    Data data;
    std::vector<std::size_t> fit;
    std::vector<std::size_t> held;
    std::vector<std::size_t> heldDeep;
    for (const bool deep : {false, true}) {
        const std::vector<ScoredGame>& set = deep ? deepGames : games;
        for (std::size_t g = 0; g < set.size(); ++g) {
            const std::size_t before = data.samples.size();
            result.error = collect(set[g], g + 1, settings.skipOpening, deep,
                                   deep ? static_cast<float>(settings.deepWeight) : 1.0f, data);
            if (!result.error.empty()) return result;
            // Holding out whole games keeps positions of one game, which resemble each other, from
            // landing on both sides. With holdEvery 10, games 10, 20 and so on of each set are
            // held; 0 holds none.
            const bool hold = settings.holdEvery > 0 && (g + 1) % settings.holdEvery == 0;
            auto& into = hold ? (deep ? heldDeep : held) : fit;
            for (std::size_t k = before; k < data.samples.size(); ++k) into.push_back(k);
        }
    }
    if (fit.empty()) {
        result.error = "the games hold no position to fit";
        return result;
    }

    // Adam over mini-batches, the batch's gradient summed by each thread over its share and the
    // shares added in order.
    std::vector<double> theta(ParamCount, 0.0);
    std::vector<double> m(ParamCount, 0.0);
    std::vector<double> v(ParamCount, 0.0);
    // The positions each parameter counts in: one seen in fewer than minCount stays nothing
    // (too few to say what it is worth, and the tables keep no row for it).
    std::vector<std::uint32_t> count(ParamCount, 0);
    for (const std::size_t k : fit) {
        const Sample& s = data.samples[k];
        if (s.quiet) {
            ++count[static_cast<std::size_t>(s.threat)];
            for (std::uint32_t e = s.valueFrom; e < s.valueFrom + s.valueCount; ++e)
                ++count[static_cast<std::size_t>(data.valueIndex[e])];
        }
        if (s.target >= 0)
            for (std::uint32_t j = 0; j < s.moveCount; ++j) {
                // These count candidates, not positions: a code found on three candidates adds
                // three, whereas a value code adds one per position however many cells have it.
                ++count[static_cast<std::size_t>(data.attack[s.moveFrom + j])];
                ++count[static_cast<std::size_t>(data.defend[s.moveFrom + j])];
            }
    }
    std::vector<std::uint8_t> seen(ParamCount, 0);
    for (int k = 0; k < ParamCount; ++k)
        seen[static_cast<std::size_t>(k)] = count[static_cast<std::size_t>(k)] >= settings.minCount;
    const int threads = std::max(1, settings.threads);
    std::vector<Accumulator> accs(static_cast<std::size_t>(threads));
    for (Accumulator& a : accs) a.gradient.assign(ParamCount, 0.0);
    std::uint64_t random = settings.seed;
    std::vector<std::size_t> order = fit;
    const double beta1 = 0.9;
    const double beta2 = 0.999;
    // Powers of beta1 and beta2 over the steps so far; they must run on across epochs, as m and v
    // do.
    double power1 = 1;
    double power2 = 1;
    const std::size_t batch = std::max<std::size_t>(1, settings.batch);
    // Rounds up: 1000 positions in batches of 300 make 4 steps, the last with 100.
    const std::size_t steps = (order.size() + batch - 1) / batch;
    for (int epoch = 0; epoch < settings.epochs; ++epoch) {
        // Fisher-Yates with the fixed generator.
        for (std::size_t k = order.size(); k > 1; --k)
            std::swap(order[k - 1], order[master::splitMix(random) % k]);
        // The step size falls from the full rate to a tenth over the epochs, as a cosine.
        const double progress = settings.epochs > 1 ? double(epoch) / (settings.epochs - 1) : 0;
        // Over five epochs the factors are 1, 0.868, 0.55, 0.232 and 0.1; a single epoch uses the
        // full rate.
        const double rate = settings.learningRate *
                            (0.1 + 0.9 * 0.5 * (1 + std::cos(3.141592653589793 * progress)));
        for (std::size_t step = 0; step < steps; ++step) {
            const std::size_t from = step * batch;
            const std::size_t to = std::min(order.size(), from + batch);
            const auto work = [&](int t) {
                Accumulator& acc = accs[static_cast<std::size_t>(t)];
                // Cleared even when the thread's share is empty, because the update below adds up
                // all the accumulators.
                std::fill(acc.gradient.begin(), acc.gradient.end(), 0.0);
                // Rounded up: 10 positions over 4 threads give shares of 3, 3, 3 and 1. With only
                // 2 positions the later threads start at or past the end and their loops do
                // nothing.
                const std::size_t share = (to - from + threads - 1) / threads;
                const std::size_t a = from + share * static_cast<std::size_t>(t);
                const std::size_t b = std::min(to, a + share);
                for (std::size_t k = a; k < b; ++k)
                    accumulate(data, data.samples[order[k]], theta, settings.scoreShare, acc, true);
            };
            if (threads == 1) {
                work(0);
            } else {
                std::vector<std::thread> pool;
                for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
                // theta may change only after the threads have finished reading it.
                for (std::thread& t : pool) t.join();
            }
            power1 *= beta1;
            power2 *= beta2;
            // The mean is over all samples of the batch, quiet or not, and over the real size of a
            // short last batch.
            const double n = static_cast<double>(to - from);
            for (int k = 0; k < ParamCount; ++k) {
                const auto i = static_cast<std::size_t>(k);
                if (!seen[i]) continue;
                double g = 0;
                for (const Accumulator& acc : accs) g += acc.gradient[i];
                g /= n;
                m[i] = beta1 * m[i] + (1 - beta1) * g;
                v[i] = beta2 * v[i] + (1 - beta2) * g * g;
                // Undoes the pull of the zero start: on the first step m is 0.1 g and 1 - power1
                // is 0.1, so mHat is g. That step then has a size of about rate, however large g
                // is.
                const double mHat = m[i] / (1 - power1);
                const double vHat = v[i] / (1 - power2);
                // Decay acts on theta beside the normalised gradient, not through m and v, so it
                // shrinks each value in proportion to itself. The 1e-8 avoids dividing by zero
                // while a parameter has had no gradient.
                theta[i] -=
                    rate * (mHat / (std::sqrt(vHat) + 1e-8) + settings.weightDecay * theta[i]);
            }
        }
    }

    const std::vector<double> tables = roundedToTables(theta);
    result.fitted = measure(data, fit, tables, settings.scoreShare);
    result.heldFitted = measure(data, held, tables, settings.scoreShare);
    result.heldPrevious = measurePrevious(data, held);
    result.heldDeepFitted = measure(data, heldDeep, tables, settings.scoreShare);
    result.heldDeepPrevious = measurePrevious(data, heldDeep);

    // The rows of the codes and sets the fit saw, in the tables' units.
    const auto unitValue = [&](int k) {
        // Multiplying back can miss the whole number by a rounding error, hence lround and not a
        // plain cast.
        return static_cast<std::int16_t>(
            std::lround(tables[static_cast<std::size_t>(k)] * Scale * master::eval::WeightUnit));
    };
    const auto unitPolicy = [&](int k) {
        return static_cast<std::int16_t>(
            std::lround(tables[static_cast<std::size_t>(k)] * master::eval::PolicyUnit));
    };
    for (int t = 0; t < PatternTableCount; ++t)
        for (int c = 0; c < PatternCodeCount; ++c) {
            const int mover = t * ValueStride + c;
            const int waiter = mover + PatternCodeCount;
            const int attack = PolicyBase + t * PolicyStride + c;
            const int defend = attack + PatternCodeCount;
            const master::eval::PatternCellRow row{static_cast<std::int16_t>(t),
                                                   static_cast<std::int16_t>(c),
                                                   unitValue(mover),
                                                   unitValue(waiter),
                                                   unitPolicy(attack),
                                                   unitPolicy(defend)};
            // One non-zero value keeps the whole row; a code seen in the fit is still dropped if
            // its four values round to 0.
            if (row.mover != 0 || row.waiter != 0 || row.attack != 0 || row.defend != 0)
                result.tables.cells.push_back(row);
        }
    for (int t = 0; t < PatternTableCount; ++t)
        for (int set = 0; set < ThreatSetCount; ++set) {
            const std::int16_t value = unitValue(ThreatBase + t * ThreatSetCount + set);
            if (value != 0)
                result.tables.threats.push_back(
                    {static_cast<std::int16_t>(t), static_cast<std::int16_t>(set), value});
        }
    return result;
}

std::string formatPatternTables(const PatternFitResult& result,
                                const PatternFitSettings& settings) {
    // Reused for each comment line, which works because push_back first makes a string of it;
    // snprintf cuts a line that would pass 511 characters.
    char buffer[512];
    std::vector<std::string> comments = {
        "大师's pattern tables, written by lumora-tune fit-patterns; the format is that of",
        "ai/master/eval/pattern_file.h."};
    std::snprintf(buffer, sizeof buffer,
                  "%zu games; %d epochs, batches of %zu, rate %g, decay %g, score share %g, "
                  "least count %u, seed %llu.",
                  result.games, settings.epochs, settings.batch, settings.learningRate,
                  settings.weightDecay, settings.scoreShare, settings.minCount,
                  static_cast<unsigned long long>(settings.seed));
    comments.push_back(buffer);
    std::snprintf(buffer, sizeof buffer,
                  "Fitted: %zu positions, loss %.6f (outcome) %.6f (score); move order %.6f, "
                  "first %.4f, first nine %.4f.",
                  result.fitted.positions, result.fitted.outcome, result.fitted.score,
                  result.fitted.policy, result.fitted.top1, result.fitted.top9);
    comments.push_back(buffer);
    // positions counts quiet held-out samples, so without one both lines are left out. The
    // held-out losses of the deep games stay in result and are not written to the file.
    if (result.heldFitted.positions > 0) {
        std::snprintf(buffer, sizeof buffer,
                      "Held out (every %zu-th game): %zu positions, loss %.6f (outcome) %.6f "
                      "(score), the feature evaluation %.6f %.6f;",
                      settings.holdEvery, result.heldFitted.positions, result.heldFitted.outcome,
                      result.heldFitted.score, result.heldPrevious.outcome,
                      result.heldPrevious.score);
        comments.push_back(buffer);
        std::snprintf(buffer, sizeof buffer,
                      "move order %.6f, first %.4f, first nine %.4f, the hand-set order %.6f, "
                      "%.4f, %.4f.",
                      result.heldFitted.policy, result.heldFitted.top1, result.heldFitted.top9,
                      result.heldPrevious.policy, result.heldPrevious.top1,
                      result.heldPrevious.top9);
        comments.push_back(buffer);
    }
    return master::eval::formatPatternFile(result.tables, comments);
}

}  // namespace lumora::tune
