// The manager's command lines, read on a thread of their own, so that the brain hears a line that
// asks it to stop while it is still thinking about the command before.
//
// A manager sends nothing while the brain thinks, except a line that wants the answer at once:
// END (the protocol asks a brain to end as soon as it can). Such a line sets the stop flag the
// searches watch, so the search under way answers with its best move so far, and so does every
// search of a command queued before it; the input ending does the same. Every line still waits
// its turn: the session takes them in the order they came, each after the answer to the one
// before, so what a brain answers to a whole session piped at once does not depend on when the
// lines arrived, only how long its searches ran.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <istream>
#include <mutex>
#include <string_view>
#include <thread>

#include "tools/pbrain/line_reader.h"

namespace lumora::pbrain {

// What a line does besides waiting its turn.
enum class Interrupt : std::uint8_t {
    None,
    StopSearch,  // the searches of the commands before it answer at once
    // And the session may end with it: nothing more is read until the session has handled it
    // and asks for the next line, so that a session that ends leaves no read of the input
    // waiting.
    EndSession,
};

class InputQueue {
  public:
    using Classifier = Interrupt (*)(std::string_view line);

    // Starts reading `in` at once; `classify` tells which lines interrupt (it is called on the
    // reading thread).
    InputQueue(std::istream& in, Classifier classify);
    // Waits for the reading thread, which by then has stopped reading: the input ended, or the
    // last line handed out may have ended the session.
    ~InputQueue();
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    // The next line in the order they came, waiting for one; false when the input has ended and
    // every line was handed out. Asking again after an EndSession line means the session went on:
    // reading resumes.
    bool next(InputLine& line);

    // Set while an interrupting line is queued and not yet handed out, and from the end of the
    // input on.
    const std::atomic<bool>& stopFlag() const { return stop_; }

  private:
    struct Entry {
        InputLine line;
        Interrupt interrupt;
    };

    void readLines();

    std::istream& in_;
    Classifier classify_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> lines_;
    int interruptsQueued_ = 0;
    bool inputEnded_ = false;
    bool readerWaits_ = false;   // the reader holds after an EndSession line
    bool endHandedOut_ = false;  // the last line handed out was that line
    bool closing_ = false;
    std::atomic<bool> stop_{false};
    std::thread reader_;  // the last member: it starts once the others are made
};

}  // namespace lumora::pbrain
