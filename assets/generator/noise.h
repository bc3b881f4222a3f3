// Deterministic gradient noise for the procedural textures of the artwork.
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

// Classic 2-D gradient noise with a permutation table built from a fixed seed. Only the raw
// output of std::mt19937 is used (never a library distribution), so every standard library
// produces the same table and the same pictures.
class Noise {
  public:
    explicit Noise(std::uint32_t seed);

    // Gradient noise in roughly -1..1.
    double at(double x, double y) const;
    // Sum of `octaves` layers, each twice the frequency and half the weight of the one before.
    double fbm(double x, double y, int octaves) const;
    // Like fbm, but of absolute values: ridged, for marble veins and turbulence.
    double turbulence(double x, double y, int octaves) const;

  private:
    double gradient(int hash, double x, double y) const;
    std::array<int, 512> perm_{};
};

double clamp01(double v);
double smooth(double edge0, double edge1, double v);
double mix(double a, double b, double t);

}  // namespace artgen
