// The numbers the search and its candidate listings are built on.
#pragma once

namespace lumora::classic {

// Candidates listed per node; the root lists twice as many.
inline constexpr int CandidateWidth = 3;
// Up to this many stones on the board the search is one ply deep.
inline constexpr int OpeningStones = 6;
// The root's window, and the value given to the children a cut-off leaves untried.
inline constexpr int WindowBound = 10000;
// A listing score above this completes five for the side to move: the node stops at once.
inline constexpr int DecisiveScore = 2499;
// A leaf's value is the score of the move that led to it divided by this.
inline constexpr int LeafDivisor = 100;
// Progress: the root shows the share of its children begun, in percent; each child of a root
// child adds this much, split among its siblings.
inline constexpr int SecondPlyProgress = 10;

// A cell that can never be listed: not near a stone, or not empty.
inline constexpr int NeverListed = -10000;
// Where every pick starts, and the mark of a cell already picked.
inline constexpr int PickStart = -100;
// Once a pick is worth more than this, picks worth this or less are dropped.
inline constexpr int StrongValue = 350;

}  // namespace lumora::classic
