#include "tools/pbrain/input_queue.h"

#include <utility>

namespace lumora::pbrain {

InputQueue::InputQueue(std::istream& in, Classifier classify)
    : in_(in), classify_(classify), reader_([this] { readLines(); }) {}

InputQueue::~InputQueue() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

void InputQueue::readLines() {
    LineReader reader(in_);
    InputLine line;
    while (true) {
        const bool got = reader.next(line);
        std::unique_lock lock(mutex_);
        if (!got) {
            inputEnded_ = true;
            stop_.store(true);
            changed_.notify_all();
            return;
        }
        const Interrupt interrupt = line.tooLong ? Interrupt::None : classify_(line.text);
        if (interrupt != Interrupt::None) {
            ++interruptsQueued_;
            stop_.store(true);
        }
        lines_.push_back({std::move(line), interrupt});
        changed_.notify_all();
        if (interrupt == Interrupt::EndSession) {
            readerWaits_ = true;
            changed_.wait(lock, [this] { return !readerWaits_ || closing_; });
            if (closing_) return;
        }
    }
}

bool InputQueue::next(InputLine& line) {
    std::unique_lock lock(mutex_);
    if (std::exchange(endHandedOut_, false)) {
        readerWaits_ = false;
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return !lines_.empty() || inputEnded_; });
    if (lines_.empty()) return false;
    Entry entry = std::move(lines_.front());
    lines_.pop_front();
    if (entry.interrupt != Interrupt::None && --interruptsQueued_ == 0 && !inputEnded_)
        stop_.store(false);
    endHandedOut_ = entry.interrupt == Interrupt::EndSession;
    line = std::move(entry.line);
    return true;
}

}  // namespace lumora::pbrain
