#include "blas_threads.h"

#include <memory>

namespace velbrin {
namespace {

// Calls under way on all threads, which the GIL keeps in step. Only the first sets the limit, and only the
// last takes it away again, so that threads that overlap restore the caller's setting and not each other's.
int calls_under_way = 0;
// threadpoolctl's limit, while calls are under way.
Object* limit = nullptr;
// The libraries, found once: the module has loaded NumPy and SciPy, and with them their linear algebra.
// Never freed, so that no Python object outlives the interpreter.
Object* controller = nullptr;

void enter() {
    if (calls_under_way++ > 0) return;
    try {
        if (!controller) controller = new Object(import_from("threadpoolctl", "ThreadpoolController")());
        limit = new Object(controller->call("limit", kw("limits", 1), kw("user_api", "blas")));
    } catch (...) {
        --calls_under_way;
        throw;
    }
}

void leave() {
    if (--calls_under_way > 0) return;
    const std::unique_ptr<Object> done(std::exchange(limit, nullptr));
    done->call("restore_original_limits");
}

}  // namespace

Object on_one_blas_thread(const std::function<Object()>& body) {
    enter();
    Object result;
    try {
        result = body();
    } catch (...) {
        leave();
        throw;
    }
    leave();
    return result;
}

}  // namespace velbrin
