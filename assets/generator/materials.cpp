#include "materials.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board_art.h"
#include "noise.h"

namespace artgen {

Rgb mixRgb(Rgb a, Rgb b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}
Rgb scaleRgb(Rgb a, double f) {
    return {a.r * f, a.g * f, a.b * f};
}

QRgb toQRgb(Rgb c) {
    const auto ch = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return qRgb(ch(c.r), ch(c.g), ch(c.b));
}

Rgb fromQRgb(QRgb c) {
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

Material lightWood() {
    return [noise = Noise(1101), fibres = Noise(1102)](double x, double y) {
        const double warp = noise.fbm(x * 0.003, y * 0.014, 4);
        const double v = y * 0.16 + 9.0 * warp + 0.5 * noise.fbm(x * 0.02, y * 0.05, 2);
        const double s = 0.5 + 0.5 * std::sin(v);
        const double ring = std::pow(s, 7.0) + 0.35 * std::pow(0.5 + 0.5 * std::sin(2.3 * v), 4.0);
        const double fibre = 0.5 + 0.5 * fibres.fbm(x * 0.012, y * 0.9, 2);
        const double patch = 0.5 + 0.5 * noise.fbm(x * 0.004 + 40, y * 0.005 + 40, 2);
        const double t = 0.38 * ring + 0.22 * fibre + 0.14 * patch;
        const Rgb light{244, 212, 160};
        const Rgb dark{196, 140, 80};
        return mixRgb(light, dark, t);
    };
}

Material walnut() {
    return [noise = Noise(2201), fibres = Noise(2202)](double x, double y) {
        const double warp = noise.fbm(x * 0.012, y * 0.004, 3);
        const double v = x * 0.16 + 6.0 * warp + 0.7 * noise.fbm(x * 0.06, y * 0.02, 2);
        const double ring = std::pow(0.5 + 0.5 * std::sin(v), 2.5);
        const double fibre = 0.5 + 0.5 * fibres.at(x * 0.9, y * 0.03);
        const double patch = 0.5 + 0.5 * noise.fbm(x * 0.01, y * 0.008, 2);
        const double t = 0.45 * ring + 0.2 * fibre + 0.25 * patch;
        return mixRgb(Rgb{132, 82, 48}, Rgb{66, 36, 20}, t);
    };
}

Material whiteMarble() {
    return [noise = Noise(3301), veins = Noise(3302)](double x, double y) {
        const double t1 = noise.turbulence(x * 0.0045, y * 0.0045, 6);
        const double s1 = std::sin((x * 0.55 + y * 0.8) * 0.012 + 10.0 * t1);
        const double major = std::pow(1.0 - std::fabs(s1), 10.0);
        const double t2 = veins.turbulence(x * 0.006 + 7, y * 0.006 + 3, 4);
        const double s2 = std::sin((x * 0.9 - y * 0.3) * 0.015 + 9.0 * t2);
        const double minor = std::pow(1.0 - std::fabs(s2), 18.0);
        const double cloud = noise.fbm(x * 0.01 + 90, y * 0.01 + 90, 4);
        Rgb c{238, 236, 232};
        c = mixRgb(c, Rgb{214, 212, 210}, clamp01(0.5 + cloud));
        c = mixRgb(c, Rgb{132, 132, 138}, 0.75 * major);
        c = mixRgb(c, Rgb{120, 122, 130}, 0.35 * minor);
        return c;
    };
}

Material greenMarble() {
    return [noise = Noise(4401), veins = Noise(4402)](double x, double y) {
        const double t1 = noise.turbulence(x * 0.008, y * 0.008, 6);
        const double s1 = std::sin((x * 0.3 + y) * 0.02 + 9.0 * t1);
        const double major = std::pow(1.0 - std::fabs(s1), 14.0);
        const double t2 = veins.turbulence(x * 0.015, y * 0.015, 5);
        const double minor = std::pow(1.0 - std::fabs(std::sin(x * 0.03 + 12.0 * t2)), 30.0);
        const double cloud = 0.5 + 0.5 * noise.fbm(x * 0.02 + 5, y * 0.02 + 5, 4);
        Rgb c = mixRgb(Rgb{18, 58, 44}, Rgb{8, 30, 24}, cloud);
        c = mixRgb(c, Rgb{170, 204, 186}, 0.7 * major);
        c = mixRgb(c, Rgb{120, 160, 140}, 0.45 * minor);
        return c;
    };
}

Material crystal(Rgb topLeft, Rgb bottomRight, double cell, double facetContrast, double edgeGlow,
                 std::uint32_t seed) {
    return [=, noise = Noise(seed)](double x, double y) {
        const auto vertex = [&](int i, int j) {
            return std::pair<double, double>{
                (i + 0.32 * noise.at(i * 1.73 + 0.31, j * 1.31 + 0.77)) * cell,
                (j + 0.32 * noise.at(i * 1.13 + 5.13, j * 1.91 + 2.41)) * cell};
        };
        const double px = x + 0.5, py = y + 0.5;
        const int ci = static_cast<int>(std::floor(px / cell));
        const int cj = static_cast<int>(std::floor(py / cell));
        double facetA = 0, facetB = 0, edgeDist = 1e9;
        bool found = false;
        for (int j = cj - 1; j <= cj + 1 && !found; ++j) {
            for (int i = ci - 1; i <= ci + 1 && !found; ++i) {
                const auto v00 = vertex(i, j), v10 = vertex(i + 1, j);
                const auto v01 = vertex(i, j + 1), v11 = vertex(i + 1, j + 1);
                const bool flip = ((i + j) & 1) != 0;
                const std::pair<double, double> tris[2][3] = {
                    {v00, v10, flip ? v01 : v11},
                    {flip ? v10 : v00, v11, v01},
                };
                for (int t = 0; t < 2 && !found; ++t) {
                    double d[3];
                    bool inside = true;
                    for (int e = 0; e < 3; ++e) {
                        const auto [ax, ay] = tris[t][e];
                        const auto [bx, by] = tris[t][(e + 1) % 3];
                        const auto [ox, oy] = tris[t][(e + 2) % 3];
                        const double ex = bx - ax, ey = by - ay;
                        const double len = std::hypot(ex, ey);
                        const double side = (ex * (py - ay) - ey * (px - ax)) / len;
                        const double other = ex * (oy - ay) - ey * (ox - ax);
                        d[e] = other > 0 ? side : -side;
                        if (d[e] < 0) inside = false;
                    }
                    if (inside) {
                        found = true;
                        edgeDist = std::min({d[0], d[1], d[2]});
                        const double id = i * 2.0 + t;
                        facetA = 0.38 * noise.at(id * 0.731 + 0.37, j * 0.917 + 0.61);
                        facetB = 0.38 * noise.at(id * 0.537 + 3.71, j * 0.643 + 1.29);
                    }
                }
            }
        }
        // Light from the upper left; a facet's brightness follows its tilt.
        const double nn = std::sqrt(facetA * facetA + facetB * facetB + 1.0);
        const double lit = (-0.5 * facetA - 0.6 * facetB + 0.62) / (nn * 0.9405);
        const double diag = (x + y) / double(BoardWidth + BoardHeight);
        Rgb c = mixRgb(topLeft, bottomRight, diag);
        c = scaleRgb(c, 1.0 + facetContrast * (lit - 0.66) * 3.0);
        const double band = std::exp(-std::pow(((x - 1.3 * y) - 60.0) / 80.0, 2.0));
        const double band2 = std::exp(-std::pow(((x - 1.3 * y) + 380.0) / 40.0, 2.0));
        c = mixRgb(c, Rgb{255, 255, 255}, 0.2 * band + 0.12 * band2);
        const double edge = 1.0 - smooth(0.0, 1.4, edgeDist);
        c = mixRgb(c, Rgb{255, 255, 255}, edgeGlow * edge);
        return c;
    };
}

}  // namespace artgen
