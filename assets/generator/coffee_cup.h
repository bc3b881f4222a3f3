// The cup of coffee on its saucer in the side panel of the board pictures.
#pragma once

#include <QPainter>

namespace artgen {

// Paints the cup in layout coordinates, lit from the upper left like the rest of the picture.
void paintCoffee(QPainter& p);

}  // namespace artgen
