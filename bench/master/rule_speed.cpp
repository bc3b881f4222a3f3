// The strong player's speed under renju against exact five: the same middle-game positions
// (from renju self-play of the standard openings) searched under both rules with the same node
// budget, and the nodes per processor second of each.
//
//   lumora-master-rule-speed [--openings FILE] [--nodes N] [--repeat R]

#include "bench/master/speed_pair.h"

using namespace lumora::master;

int main(int argc, char** argv) {
    return bench::compareSpeeds(argc, argv, Rule::Renju,
                                {{{"exact", Rule::ExactFive, Evaluation::Learned},
                                  {"renju", Rule::Renju, Evaluation::Learned}}});
}
