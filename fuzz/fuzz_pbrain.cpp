// libFuzzer target: feeds arbitrary bytes to the brain's command reader and checks that every
// command leaves a sound position behind. The brain plays at level 1 so each input runs fast.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pbrain/brain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A few hundred commands are plenty to reach every path; longer inputs only cost time.
    if (size > 4096) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    lumora::Random random(1);
    lumora::Brain brain(random, 1);
    lumora::LineReader reader(in);
    lumora::InputLine line;
    std::vector<std::string> replies;
    while (!brain.ended() && reader.next(line)) {
        replies.clear();
        brain.handleInput(line, replies);
        if (!lumora::positionConsistent(brain.state())) __builtin_trap();
        for (const std::string& reply : replies)
            if (reply.empty() || reply.find('\n') != std::string::npos ||
                reply.find('\r') != std::string::npos)
                __builtin_trap();
    }
    return 0;
}
