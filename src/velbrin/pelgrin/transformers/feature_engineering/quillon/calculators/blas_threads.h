// Keeping the linear-algebra libraries on the calling thread.
#pragma once

#include <functional>

#include "calculator.h"

namespace velbrin {

// OpenBLAS starts a thread for each core. On the small matrices of the calculators that gains nothing even
// on idle cores, and where other processes keep the cores busy (a process pool of workers, each with its
// own threads) a fit takes twenty times as long. So `body` runs with every BLAS library that threadpoolctl
// knows on one thread. Where threadpoolctl sets a library's limit for the whole process, the limit holds
// while calls of `body` run on any threads, and when the last of them ends the library has the setting that
// the first found; where it sets the limit for the calling thread, each call limits its own thread, and puts
// back what it found there. A setting that someone else changed meanwhile stands: the caller's own limits,
// begun or ended on another thread. A call made again on a thread inside the bookkeeping of another (by a
// signal handler, say) returns, though it may find a process-wide library not yet limited, or put back.
Object on_one_blas_thread(const std::function<Object()>& body);

}  // namespace velbrin
