#include "tools/pbrain/line_reader.h"

namespace lumora::pbrain {

bool LineReader::next(InputLine& line) {
    line.text.clear();
    line.tooLong = false;
    bool any = false;
    const auto ended = [&line](bool result) {
        line.received = std::chrono::steady_clock::now();
        return result;
    };
    while (true) {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) return ended(any);
        if (c == '\n' && afterCr_ && !any) {
            // The LF of a CR LF pair whose CR already ended the previous line.
            afterCr_ = false;
            continue;
        }
        afterCr_ = false;
        any = true;
        if (c == '\r') {
            afterCr_ = true;
            return ended(true);
        }
        if (c == '\n') return ended(true);
        if (line.text.size() < maxLength_)
            line.text.push_back(static_cast<char>(c));
        else
            line.tooLong = true;
    }
}

}  // namespace lumora::pbrain
