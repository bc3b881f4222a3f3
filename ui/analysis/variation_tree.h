// The analysis board's moves as a tree of variations: from the position at its root every stone
// placed is a node, a stone placed after stepping back starts a variation beside the line that
// was there, and each node keeps the side to move in its position. Plain C++.
#pragma once

#include <cstddef>
#include <vector>

#include "game/cell.h"
#include "game/line_rule.h"

namespace lumora::ui {

struct TreeStone {
    BoardPoint at;
    StoneColour colour = StoneColour::Black;
    bool operator==(const TreeStone&) const = default;
};

class VariationTree {
  public:
    // The root: the empty board.
    static constexpr int Root = 0;

    // An empty board with black to move.
    VariationTree() { clear(); }

    // Only the root is left, with `toMove` to move, and it is the current position.
    void clear(StoneColour toMove = StoneColour::Black);

    // The position shown: a node, and the stones from the root to it.
    int current() const { return current_; }
    std::vector<TreeStone> stones() const { return stonesTo(current_); }
    std::vector<TreeStone> stonesTo(int node) const;
    // How many stones stand in the position of `node` (0 at the root).
    int depth(int node) const { return nodes_[static_cast<std::size_t>(node)].depth; }

    // The side to move in the position shown: after a stone the other colour, unless set.
    StoneColour toMove() const { return nodes_[static_cast<std::size_t>(current_)].toMove; }
    void setToMove(StoneColour side) { nodes_[static_cast<std::size_t>(current_)].toMove = side; }

    // A stone after the position shown, which becomes the position shown: the node that holds
    // the same stone there already, else a new one after the others (a variation when there
    // are any). The cell must be empty in the position shown.
    int play(TreeStone stone);

    // Steps through the tree; false (and nothing changes) where there is nowhere to go.
    bool back();
    // Forward along the variation last walked from here (the first one at first).
    bool forward();
    // To the root; to the end of the line forward() walks.
    void toStart() { current_ = Root; }
    void toEnd() {
        while (forward()) {
        }
    }
    // To the neighbouring variation of the move shown (`step` -1 the one before, +1 the one
    // after), at the same move.
    bool switchVariation(int step);
    // Shows `node` (a node of the tree); forward() from its ancestors leads back to it.
    void goTo(int node);

    // Takes the move shown out of the tree with every move after it; its parent is shown.
    // False at the root.
    bool removeCurrent();

    // The tree's nodes: each one's stone (none at the root), parent and children in order.
    const TreeStone& stone(int node) const { return nodes_[static_cast<std::size_t>(node)].stone; }
    int parent(int node) const { return nodes_[static_cast<std::size_t>(node)].parent; }
    const std::vector<int>& children(int node) const {
        return nodes_[static_cast<std::size_t>(node)].children;
    }
    // One more than the largest node number (taken-out nodes keep theirs).
    int nodeCount() const { return static_cast<int>(nodes_.size()); }

  private:
    struct Node {
        TreeStone stone;
        int parent = -1;
        std::vector<int> children;
        int chosen = 0;  // the child forward() goes to
        int depth = 0;
        StoneColour toMove = StoneColour::Black;
    };

    std::vector<Node> nodes_;
    int current_ = Root;
};

}  // namespace lumora::ui
