#pragma once

#include <chrono>

#include "native/native.h"

namespace velbrin {

// For a kernel that can run for long: while this exists other threads run, and Ctrl-C is answered as the
// kernel reports its progress.
//
// A kernel reports work in units of no more than about a hundred nanoseconds: a comparison, a step of a
// binary search or of a tree, a value copied or moved. The clock is read every so many units, and the
// signals are checked every so many milliseconds of it, so that the reply comes within a small share of a
// second however the work is made up.
class Interruptible {
public:
    void operator()(std::size_t units) {
        unread_ += units;
        if (unread_ < between_clock_reads) return;
        unread_ = 0;
        const auto now = Clock::now();
        if (now < next_check_) return;
        // Checking takes the GIL, which waits for the thread that holds it.
        released_.check_signals();
        next_check_ = now + between_checks;
    }

private:
    using Clock = std::chrono::steady_clock;

    // At most a few milliseconds of work, and at least microseconds, against the clock's some tens of
    // nanoseconds.
    static constexpr std::size_t between_clock_reads = 1 << 14;
    static constexpr auto between_checks = std::chrono::milliseconds(50);

    ReleasedGil released_;
    std::size_t unread_ = 0;
    // The first reading checks at once, for a signal that came while the GIL was held.
    Clock::time_point next_check_{};
};

}  // namespace velbrin
