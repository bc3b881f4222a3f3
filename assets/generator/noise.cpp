#include "noise.h"

#include <cmath>
#include <numeric>
#include <random>

namespace artgen {

Noise::Noise(std::uint32_t seed) {
    std::array<int, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    std::mt19937 gen(seed);
    // Fisher-Yates with modulo on the raw 32-bit output: stable across platforms.
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(gen() % static_cast<std::uint32_t>(i + 1));
        std::swap(p[i], p[j]);
    }
    for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

double Noise::gradient(int hash, double x, double y) const {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return x - y;
        case 2:
            return -x + y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

double Noise::at(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const double xf = x - fx;
    const double yf = y - fy;
    const auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double u = fade(xf);
    const double v = fade(yf);
    const int aa = perm_[perm_[xi] + yi];
    const int ab = perm_[perm_[xi] + yi + 1];
    const int ba = perm_[perm_[xi + 1] + yi];
    const int bb = perm_[perm_[xi + 1] + yi + 1];
    const double x1 = mix(gradient(aa, xf, yf), gradient(ba, xf - 1, yf), u);
    const double x2 = mix(gradient(ab, xf, yf - 1), gradient(bb, xf - 1, yf - 1), u);
    return mix(x1, x2, v) * 0.7;
}

double Noise::fbm(double x, double y, int octaves) const {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * at(x, y);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

double Noise::turbulence(double x, double y, int octaves) const {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * std::fabs(at(x, y));
        norm += amp;
        amp *= 0.5;
        x *= 2.01;
        y *= 2.01;
    }
    return sum / norm;
}

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

double smooth(double edge0, double edge1, double v) {
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace artgen
