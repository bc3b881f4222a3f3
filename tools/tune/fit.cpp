#include "tools/tune/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/master/eval/evaluation.h"
#include "ai/master/eval/learned.h"
#include "ai/master/position.h"

namespace lumora::tune {
namespace {

using master::eval::CellFeatureCount;
using master::eval::GlobalFeatureCount;

constexpr int Dimension = 2 * CellFeatureCount + GlobalFeatureCount;
constexpr double Scale = master::eval::EvalScale;

struct Sample {
    std::array<double, Dimension> x;
    double outcome;
    double handSet;  // the hand-set evaluation
};

// The feature vector of `pos`: the mover's cell features, the waiter's negated, the globals.
std::array<double, Dimension> featureVector(const master::Position& pos) {
    const master::eval::FeatureCounts counts = master::eval::countFeatures(pos);
    std::array<double, Dimension> x{};
    for (int f = 0; f < CellFeatureCount; ++f) {
        x[f] = counts.cells[0][f];
        x[CellFeatureCount + f] = -counts.cells[1][f];
    }
    for (int g = 0; g < GlobalFeatureCount; ++g) x[2 * CellFeatureCount + g] = counts.global[g];
    return x;
}

double sigmoid(double z) {
    return 1 / (1 + std::exp(-z));
}

// Mean cross-entropy of the outcomes against sigmoid(value / scale).
template <typename Value>
double meanLoss(const std::vector<Sample>& samples, Value value, double scale) {
    double sum = 0;
    for (const Sample& s : samples) {
        const double p = std::clamp(sigmoid(value(s) / scale), 1e-12, 1 - 1e-12);
        sum -= s.outcome * std::log(p) + (1 - s.outcome) * std::log(1 - p);
    }
    return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

double dot(const std::array<double, Dimension>& a, const std::array<double, Dimension>& b) {
    double sum = 0;
    for (int k = 0; k < Dimension; ++k) sum += a[k] * b[k];
    return sum;
}

// Solves h * step = g for a symmetric positive definite h by Cholesky; h is overwritten.
std::array<double, Dimension> solve(std::vector<double>& h, std::array<double, Dimension> g) {
    const auto at = [&](int r, int c) -> double& {
        return h[static_cast<std::size_t>(r) * Dimension + c];
    };
    for (int c = 0; c < Dimension; ++c) {
        double d = at(c, c);
        for (int k = 0; k < c; ++k) d -= at(c, k) * at(c, k);
        d = std::sqrt(std::max(d, 1e-12));
        at(c, c) = d;
        for (int r = c + 1; r < Dimension; ++r) {
            double v = at(r, c);
            for (int k = 0; k < c; ++k) v -= at(r, k) * at(c, k);
            at(r, c) = v / d;
        }
    }
    for (int r = 0; r < Dimension; ++r) {
        for (int k = 0; k < r; ++k) g[r] -= at(r, k) * g[k];
        g[r] /= at(r, r);
    }
    for (int r = Dimension - 1; r >= 0; --r) {
        for (int k = r + 1; k < Dimension; ++k) g[r] -= at(k, r) * g[k];
        g[r] /= at(r, r);
    }
    return g;
}

master::eval::EvalWeights rounded(const std::array<double, Dimension>& theta) {
    master::eval::EvalWeights w{};
    for (int f = 0; f < CellFeatureCount; ++f) {
        w.mover[f] = static_cast<int>(std::lround(theta[f] * master::eval::WeightUnit));
        w.waiter[f] =
            static_cast<int>(std::lround(theta[CellFeatureCount + f] * master::eval::WeightUnit));
    }
    for (int g = 0; g < GlobalFeatureCount; ++g)
        w.global[g] = static_cast<int>(
            std::lround(theta[2 * CellFeatureCount + g] * master::eval::WeightUnit));
    return w;
}

std::array<double, Dimension> asVector(const master::eval::EvalWeights& w) {
    std::array<double, Dimension> theta{};
    for (int f = 0; f < CellFeatureCount; ++f) {
        theta[f] = static_cast<double>(w.mover[f]) / master::eval::WeightUnit;
        theta[CellFeatureCount + f] = static_cast<double>(w.waiter[f]) / master::eval::WeightUnit;
    }
    for (int g = 0; g < GlobalFeatureCount; ++g)
        theta[2 * CellFeatureCount + g] =
            static_cast<double>(w.global[g]) / master::eval::WeightUnit;
    return theta;
}

// The quiet positions of `games` as samples, into `samples`; an error message for a bad game.
std::string collectSamples(const std::vector<GameRecord>& games, std::size_t first,
                           std::size_t last, int skipOpening, std::vector<Sample>& samples) {
    master::Position pos;
    for (std::size_t g = first; g < last; ++g) {
        const GameRecord& game = games[g];
        pos.reset(game.size, game.rule);
        pos.setEvaluation(master::Evaluation::HandSet);
        for (std::size_t k = 0; k < game.moves.size(); ++k) {
            const master::Colour me = pos.side();
            const master::Colour opp = master::other(me);
            const bool quiet = !pos.count(me, master::MakesFive) &&
                               !pos.count(opp, master::MakesFive) &&
                               !pos.hasLegal(me, master::MakesFlex4);
            if (static_cast<int>(k) >= skipOpening && quiet) {
                Sample s{featureVector(pos), 0.5, double(master::eval::evaluatePosition(pos))};
                if (game.winner != Winner::Draw)
                    s.outcome = (game.winner == Winner::Black) == (me == master::Colour::Black);
                samples.push_back(s);
            }
            const master::Point p = game.moves[k];
            const int i = master::Position::index(p.x, p.y);
            if (!pos.onBoard(p.x, p.y) || !pos.empty(i))
                return "game " + std::to_string(g + 1) + ": move " + std::to_string(k + 1) +
                       " is on a taken cell";
            pos.play(i);
        }
    }
    return {};
}

}  // namespace

FitResult fitWeights(const std::vector<GameRecord>& games, const FitSettings& settings) {
    FitResult result;
    std::vector<Sample> samples;
    std::vector<Sample> held;
    const std::size_t heldGames = std::min(games.size(), settings.validationGames);
    const std::size_t fitGames = games.size() - heldGames;
    result.error = collectSamples(games, 0, fitGames, settings.skipOpening, samples);
    if (result.error.empty())
        result.error = collectSamples(games, fitGames, games.size(), settings.skipOpening, held);
    if (!result.error.empty()) return result;
    result.positions = samples.size();
    if (samples.empty()) {
        result.error = "the games hold no position to fit";
        return result;
    }

    const auto lossOf = [&](const std::array<double, Dimension>& theta) {
        return meanLoss(
            samples, [&](const Sample& s) { return dot(theta, s.x); }, Scale);
    };
    std::array<double, Dimension> theta{};
    result.lossBefore = lossOf(theta);
    result.lossHandSet = 1e9;
    double handSetScale = 0;
    for (double scale = 25; scale <= 6400; scale *= 1.25)
        if (const double l = meanLoss(
                samples, [](const Sample& s) { return s.handSet; }, scale);
            l < result.lossHandSet) {
            result.lossHandSet = l;
            handSetScale = scale;
        }

    const double n = static_cast<double>(samples.size());
    const double ridge = 1e-8;  // per position, on weights in evaluation units
    double loss = result.lossBefore;
    std::vector<double> hessian(static_cast<std::size_t>(Dimension) * Dimension);
    for (int it = 0; it < settings.iterations; ++it) {
        std::array<double, Dimension> gradient{};
        std::fill(hessian.begin(), hessian.end(), 0.0);
        for (const Sample& s : samples) {
            const double p = sigmoid(dot(theta, s.x) / Scale);
            const double r = (p - s.outcome) / Scale;
            const double w = p * (1 - p) / (Scale * Scale);
            for (int a = 0; a < Dimension; ++a) {
                if (s.x[a] == 0) continue;
                gradient[a] += r * s.x[a];
                const double wa = w * s.x[a];
                for (int b = 0; b <= a; ++b)
                    hessian[static_cast<std::size_t>(a) * Dimension + b] += wa * s.x[b];
            }
        }
        for (int a = 0; a < Dimension; ++a) {
            gradient[a] = gradient[a] / n + ridge * theta[a];
            for (int b = 0; b <= a; ++b) {
                double& h = hessian[static_cast<std::size_t>(a) * Dimension + b];
                h = h / n + (a == b ? ridge : 0);
                hessian[static_cast<std::size_t>(b) * Dimension + a] = h;
            }
        }
        const std::array<double, Dimension> step = solve(hessian, gradient);
        // A full Newton step, halved while it makes the loss worse.
        double factor = 1;
        for (int tries = 0; tries < 20; ++tries, factor /= 2) {
            std::array<double, Dimension> next = theta;
            for (int a = 0; a < Dimension; ++a) next[a] -= factor * step[a];
            const double nextLoss = lossOf(next);
            if (nextLoss <= loss) {
                theta = next;
                loss = nextLoss;
                break;
            }
        }
    }
    result.weights = rounded(theta);
    result.lossAfter = lossOf(asVector(result.weights));
    // The same figures on the games held out of the fit.
    result.heldPositions = held.size();
    if (!held.empty()) {
        const std::array<double, Dimension> fitted = asVector(result.weights);
        result.heldHandSet = meanLoss(
            held, [](const Sample& s) { return s.handSet; }, handSetScale);
        result.heldAfter = meanLoss(
            held, [&](const Sample& s) { return dot(fitted, s.x); }, Scale);
    }
    return result;
}

std::string formatWeights(const FitResult& result, std::size_t games, const FitSettings& settings) {
    char buffer[512];
    std::string text =
        "// The learned evaluation's weights, in sixteenths: written by lumora-tune, do not "
        "edit.\n";
    std::snprintf(buffer, sizeof buffer,
                  "// Fitted to %zu positions of %zu games (the first %d stones of each skipped), "
                  "%d iterations:\n// mean loss %.6f with no weights, %.6f of the hand-set "
                  "evaluation, %.6f fitted.\n",
                  result.positions, games - std::min(games, settings.validationGames),
                  settings.skipOpening, settings.iterations, result.lossBefore, result.lossHandSet,
                  result.lossAfter);
    text += buffer;
    if (result.heldPositions > 0) {
        std::snprintf(buffer, sizeof buffer,
                      "// On %zu positions of the last %zu games, held out: %.6f hand-set, "
                      "%.6f fitted.\n",
                      result.heldPositions, std::min(games, settings.validationGames),
                      result.heldHandSet, result.heldAfter);
        text += buffer;
    }
    text += "const EvalWeights LearnedWeights{\n";
    const auto row = [&](const auto& values, const char* what) {
        text += "    {";
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (k) text += ", ";
            text += std::to_string(values[k]);
        }
        text += "},  // ";
        text += what;
        text += "\n";
    };
    row(result.weights.mover, "the side to move's cells");
    row(result.weights.waiter, "the other side's cells");
    row(result.weights.global, "global");
    text += "};\n";
    return text;
}

}  // namespace lumora::tune
