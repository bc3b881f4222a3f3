// The strong player's speed with the network evaluation beside the learned (pattern) one: the
// same middle-game positions (from exact-five self-play of the standard openings) searched under
// the same node budget, and the nodes per processor second of each.
//
//   lumora-master-network-speed [--openings FILE] [--nodes N] [--repeat R]

#include "bench/master/speed_pair.h"

using namespace lumora::master;

int main(int argc, char** argv) {
    return bench::compareSpeeds(argc, argv, Rule::ExactFive,
                                {{{"learned", Rule::ExactFive, Evaluation::Learned},
                                  {"network", Rule::ExactFive, Evaluation::Network}}});
}
