// Keeping the linear-algebra libraries on the calling thread.
#pragma once

#include <functional>

#include "calculator.h"

namespace velbrin {

// OpenBLAS starts a thread for each core. On the small matrices of the calculators that gains nothing even
// on idle cores, and where other processes keep the cores busy (a process pool of workers, each with its
// own threads) a fit takes twenty times as long. While a call of `body` runs, every library that
// threadpoolctl knows runs on one thread; afterwards each has the setting it had before, whatever the caller
// had chosen.
Object on_one_blas_thread(const std::function<Object()>& body);

}  // namespace velbrin
