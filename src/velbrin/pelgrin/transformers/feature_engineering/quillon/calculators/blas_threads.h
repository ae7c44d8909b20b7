// Keeping the linear-algebra libraries on the calling thread.
#pragma once

#include <functional>

#include "calculator.h"

namespace velbrin {

// OpenBLAS starts a thread for each core. On the small matrices of the calculators that gains nothing even
// on idle cores, and where other processes keep the cores busy (a process pool of workers, each with its
// own threads) a fit takes twenty times as long. While calls of `body` run, on any threads, every BLAS
// library that threadpoolctl knows runs on one thread. When the last of them ends, each library has the
// setting that the first found, unless someone else changed it meanwhile: the caller's own limits, begun or
// ended on another thread, stand.
Object on_one_blas_thread(const std::function<Object()>& body);

}  // namespace velbrin
