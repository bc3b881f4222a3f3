// The strong player's speed with each evaluation: the same middle-game positions (from exact-five
// self-play of the standard openings) searched with the hand-set and with the learned evaluation
// under the same node budget, and the nodes per processor second of each.
//
//   lumora-master-eval-speed [--openings FILE] [--nodes N] [--repeat R]

#include "bench/master/speed_pair.h"

using namespace lumora::master;

int main(int argc, char** argv) {
    return bench::compareSpeeds(argc, argv, Rule::ExactFive,
                                {{{"hand-set", Rule::ExactFive, Evaluation::HandSet},
                                  {"learned", Rule::ExactFive, Evaluation::Learned}}});
}
