// The brain's BOARD and SWAP2BOARD blocks: a position given stone by stone up to DONE, and the
// brain's answer to it.
#include "tools/pbrain/brain.h"

#include <limits>
#include <string>
#include <utility>

#include "tools/pbrain/command_words.h"

namespace lumora::pbrain {

void Brain::onBoard(std::string_view args, Replies& replies) {
    if (!noArguments("BOARD", args, replies)) return;
    openBlock(BlockKind::Board);
}

void Brain::onSwap2Board(std::string_view args, Replies& replies) {
    if (!noArguments("SWAP2BOARD", args, replies)) return;
    openBlock(BlockKind::Swap2);
}

void Brain::onDone(std::string_view, Replies& replies) {
    replies.push_back("ERROR DONE without BOARD");
}

void Brain::openBlock(BlockKind kind) {
    block_ = Block();
    block_.kind = kind;
}

void Brain::blockFault(std::string_view reason) {
    const char* word = block_.kind == BlockKind::Board     ? "BOARD"
                       : block_.kind == BlockKind::YxBoard ? "YXBOARD"
                                                           : "SWAP2BOARD";
    block_.error = std::string(word) + " line " + std::to_string(block_.lineNumber) + ": " +
                   std::string(reason);
}

void Brain::handleBlockLine(std::string_view line, Replies& replies) {
    const std::string word = commandWord(line);
    if (word == "DONE") {
        if (block_.kind == BlockKind::Swap2)
            finishSwap2(replies);
        else
            finishBoard(replies, block_.kind == BlockKind::Board);
        return;
    }
    // END still ends the program at once, so a manager never waits on a brain stuck in a block.
    if (word == "END") {
        block_ = Block();
        ended_ = true;
        return;
    }
    if (!block_.error.empty()) return;  // only the first fault is reported
    if (block_.lineNumber < std::numeric_limits<std::uint64_t>::max()) ++block_.lineNumber;
    if (line.empty()) return;  // blank lines are no stones, as outside a block

    const bool board = block_.kind != BlockKind::Swap2;
    const auto fields = parseInts(line, board ? 3 : 2);
    if (!fields)
        return blockFault(board ? "malformed, expected x,y,field" : "malformed, expected x,y");
    const Point p{(*fields)[0], (*fields)[1]};
    const int field = board ? (*fields)[2] : 3;
    if (!position_.onBoard(p)) return blockFault("outside the board");
    if (field < 1 || field > 3) return blockFault("field must be 1, 2 or 3");
    for (const Stone& s : block_.stones)
        if (s.at == p) return blockFault("cell already taken");
    block_.stones.push_back({p, field == 1 ? Owner::Brain : Owner::Opponent});
    block_.continuous.push_back(field == 3);
}

void Brain::finishBoard(Replies& replies, bool answer) {
    Block block = std::exchange(block_, Block());
    if (!block.error.empty()) {
        replies.push_back("ERROR " + block.error);
        return;
    }
    if (!readyToPlay(replies)) return;
    if (block.stones.size() >= static_cast<std::size_t>(position_.cellCount())) {
        replies.push_back("ERROR no empty cell left");
        return;
    }
    // Field 3: the brain is to move, so the last stone of the block is the opponent's, the one
    // before it the brain's, and so on back to the first.
    const std::size_t n = block.stones.size();
    for (std::size_t i = 0; i < n; ++i)
        if (block.continuous[i])
            block.stones[i].owner = (n - 1 - i) % 2 == 0 ? Owner::Opponent : Owner::Brain;
    position_.clear(position_.size());
    for (const Stone& s : block.stones) position_.place(s.at, s.owner);
    if (answer) replyWithMove(replies);
}

void Brain::finishSwap2(Replies& replies) {
    const Block block = std::exchange(block_, Block());
    if (!block.error.empty()) {
        replies.push_back("ERROR " + block.error);
        return;
    }
    if (!readyToPlay(replies)) return;
    const std::size_t n = block.stones.size();
    if (n != 0 && n != 3 && n != 5) {
        replies.push_back("ERROR SWAP2BOARD takes 0, 3 or 5 stones, not " + std::to_string(n));
        return;
    }
    // Black first; the owners are settled by the answer below.
    BrainPosition opening(position_.size(), *rule_);
    for (std::size_t i = 0; i < n; ++i)
        opening.place(block.stones[i].at, i % 2 == 0 ? Owner::Opponent : Owner::Brain);

    tellMemoryShortfall(replies);
    const Swap2Answer answer = player_.swap2(opening, budget());
    if (answer.kind == Swap2Answer::Kind::Refused) {
        replies.push_back("ERROR " + answer.reason);
        return;
    }
    const std::size_t added = answer.stones.size();
    bool valid = answer.kind == Swap2Answer::Kind::Swap
                     ? n != 0 && added == 0
                     : (n == 0 && added == 3) || (n == 3 && (added == 1 || added == 2)) ||
                           (n == 5 && added == 1);
    BrainPosition after = opening;
    for (const Point p : answer.stones) {
        valid = valid && after.isEmpty(p);
        if (valid) after.place(p, after.stones().size() % 2 == 0 ? Owner::Opponent : Owner::Brain);
    }
    if (!valid) {
        replies.push_back("ERROR " + player_.name() + " gave no valid swap2 answer");
        return;
    }
    // Until the manager sends the game on (it sends BOARD), the brain keeps the opening with
    // the colour it chose: white when it answered with one move, black otherwise.
    const bool brainWhite = answer.kind == Swap2Answer::Kind::Stones && added == 1;
    position_.clear(position_.size());
    for (std::size_t i = 0; i < after.stones().size(); ++i)
        position_.place(after.stones()[i].at,
                        (i % 2 == 1) == brainWhite ? Owner::Brain : Owner::Opponent);
    replies.push_back(answer.kind == Swap2Answer::Kind::Swap ? "SWAP" : joinMoves(answer.stones));
    noteAnswerTime();
}

}  // namespace lumora::pbrain
