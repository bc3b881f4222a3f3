// What every fuzz target of the brain does with its input: reads it as command lines, hands
// each to the session and traps when a command leaves an unsound position behind or a reply is
// not one clean line. Returns the replies as the brain writes them, each ended by an LF.
#pragma once

#include <sstream>
#include <string>

#include "tools/pbrain/brain.h"
#include "tools/pbrain/line_reader.h"

namespace lumora::pbrain {

inline std::string driveBrain(Brain& brain, const std::string& input) {
    std::istringstream in(input);
    LineReader reader(in);
    InputLine line;
    Replies replies;
    std::string written;
    while (!brain.ended() && reader.next(line)) {
        replies.clear();
        brain.handleInput(line, replies);
        if (!brain.position().consistent()) __builtin_trap();
        for (const std::string& reply : replies)
            if (reply.empty() || reply.find('\n') != std::string::npos ||
                reply.find('\r') != std::string::npos)
                __builtin_trap();
        for (const std::string& reply : replies) written += reply + '\n';
    }
    return written;
}

}  // namespace lumora::pbrain
