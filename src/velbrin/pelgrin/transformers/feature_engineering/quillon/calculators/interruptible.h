#pragma once

#include "native/native.h"

namespace velbrin {

// For a kernel that can run for long: while this exists other threads run, and Ctrl-C is answered as the
// kernel reports its progress.
class Interruptible {
public:
    void operator()(std::size_t comparisons) {
        unchecked_ += comparisons;
        if (unchecked_ < between_checks) return;
        unchecked_ = 0;
        released_.check_signals();
    }

private:
    // Some tens of milliseconds.
    static constexpr std::size_t between_checks = 1 << 25;

    ReleasedGil released_;
    std::size_t unchecked_ = 0;
};

}  // namespace velbrin
