#include "ui/analysis/variation_tree.h"

#include <algorithm>

namespace lumora::ui {

namespace {

StoneColour otherColour(StoneColour colour) {
    return colour == StoneColour::Black ? StoneColour::White : StoneColour::Black;
}

}  // namespace

void VariationTree::clear(StoneColour toMove) {
    nodes_.assign(1, Node{});
    nodes_[Root].toMove = toMove;
    current_ = Root;
}

std::vector<TreeStone> VariationTree::stonesTo(int node) const {
    std::vector<TreeStone> stones(static_cast<std::size_t>(depth(node)));
    for (int n = node; n != Root; n = parent(n))
        stones[static_cast<std::size_t>(depth(n) - 1)] = stone(n);
    return stones;
}

int VariationTree::play(TreeStone stone) {
    Node& here = nodes_[static_cast<std::size_t>(current_)];
    for (std::size_t k = 0; k < here.children.size(); ++k)
        if (this->stone(here.children[k]) == stone) {
            here.chosen = static_cast<int>(k);
            current_ = here.children[k];
            return current_;
        }
    Node node;
    node.stone = stone;
    node.parent = current_;
    node.depth = here.depth + 1;
    node.toMove = otherColour(stone.colour);
    const int index = static_cast<int>(nodes_.size());
    here.children.push_back(index);
    here.chosen = static_cast<int>(here.children.size()) - 1;
    nodes_.push_back(std::move(node));  // `here` is not used after this
    current_ = index;
    return current_;
}

bool VariationTree::back() {
    if (current_ == Root) return false;
    current_ = parent(current_);
    return true;
}

bool VariationTree::forward() {
    const Node& here = nodes_[static_cast<std::size_t>(current_)];
    if (here.children.empty()) return false;
    current_ = here.children[static_cast<std::size_t>(here.chosen)];
    return true;
}

bool VariationTree::switchVariation(int step) {
    if (current_ == Root) return false;
    Node& up = nodes_[static_cast<std::size_t>(parent(current_))];
    const auto at = std::find(up.children.begin(), up.children.end(), current_);
    const auto index = static_cast<int>(at - up.children.begin()) + step;
    if (index < 0 || index >= static_cast<int>(up.children.size())) return false;
    up.chosen = index;
    current_ = up.children[static_cast<std::size_t>(index)];
    return true;
}

void VariationTree::goTo(int node) {
    current_ = node;
    // Every ancestor remembers the way down to it.
    for (int n = node; n != Root; n = parent(n)) {
        Node& up = nodes_[static_cast<std::size_t>(parent(n))];
        up.chosen = static_cast<int>(std::find(up.children.begin(), up.children.end(), n) -
                                     up.children.begin());
    }
}

bool VariationTree::removeCurrent() {
    if (current_ == Root) return false;
    Node& up = nodes_[static_cast<std::size_t>(parent(current_))];
    up.children.erase(std::find(up.children.begin(), up.children.end(), current_));
    up.chosen = std::clamp(up.chosen, 0, std::max(0, static_cast<int>(up.children.size()) - 1));
    // The node and its moves stay in the array, out of reach.
    current_ = parent(current_);
    return true;
}

}  // namespace lumora::ui
