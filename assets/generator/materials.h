// The materials the board pictures are made of, sampled pixel by pixel: wood, marble and cut
// glass, and the colour arithmetic they share.
#pragma once

#include <QRgb>
#include <cstdint>
#include <functional>

namespace artgen {

struct Rgb {
    double r, g, b;
};

Rgb mixRgb(Rgb a, Rgb b, double t);
Rgb scaleRgb(Rgb a, double f);
QRgb toQRgb(Rgb c);
Rgb fromQRgb(QRgb c);

// A material is sampled at a point of the 606 x 430 picture; the larger pictures sample it at
// the centres of their smaller pixels, so they show the same texture in finer detail.
using Material = std::function<Rgb(double x, double y)>;

// Light, warm board wood with its grain running across the picture.
Material lightWood();
// Dark walnut for the side panel, so the yellow button captions read well.
Material walnut();
// White Carrara marble: a cloudy ground with soft grey veins and fine dark threads.
Material whiteMarble();
// Deep green marble with pale veins for the side panel.
Material greenMarble();
// Cut glass: a jittered triangle lattice of flat facets, each tilted a little so it catches
// the light differently, with faint bright edges and a broad diagonal sheen.
Material crystal(Rgb topLeft, Rgb bottomRight, double cell, double facetContrast, double edgeGlow,
                 std::uint32_t seed);

}  // namespace artgen
