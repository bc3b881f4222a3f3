#include "ai/master/game_setup.h"

namespace lumora::master {

std::optional<std::vector<Point>> playingOrder(std::span<const Point> black,
                                               std::span<const Point> white) {
    if (black.size() != white.size() && black.size() != white.size() + 1) return std::nullopt;
    std::vector<Point> order;
    order.reserve(black.size() + white.size());
    for (std::size_t i = 0; i < black.size(); ++i) {
        order.push_back(black[i]);
        if (i < white.size()) order.push_back(white[i]);
    }
    return order;
}

bool playInOrder(Engine& engine, std::span<const Point> order) {
    const std::vector<Point>& played = engine.moves();
    std::size_t common = 0;
    while (common < played.size() && common < order.size() && played[common] == order[common])
        ++common;
    while (engine.moves().size() > common) engine.undo();
    for (std::size_t i = common; i < order.size(); ++i)
        if (!engine.play(order[i])) return false;
    return true;
}

}  // namespace lumora::master
