#include "blas_threads.h"

#include <mutex>
#include <utility>
#include <vector>

namespace velbrin {
namespace {

// threadpoolctl's settings are those of the whole process, and its calls into the libraries let other threads
// run. So the count of calls under way, and every threadpoolctl call that acts on it, hold `mutex`, or a call
// that ends could restore while one that begins reads the setting, which would then keep the limit for good.
// The fits themselves run outside it, side by side.
std::mutex mutex;
int calls_under_way = 0;

// A BLAS library that threadpoolctl knows, and the number of threads that the first call under way found it
// with: zero while the calls left it alone, as where it already ran on one thread.
struct Library {
    Object* controller;  // never freed, so that no Python object outlives the interpreter
    long found = 0;
};
// Found once: the module has loaded NumPy and SciPy, and with them their linear algebra.
std::vector<Library>* libraries = nullptr;

// Takes `mutex` without the GIL: the thread that holds it waits for the GIL within threadpoolctl's calls.
class Held {
public:
    Held() {
        if (mutex.try_lock()) return;
        const ReleasedGil released;
        mutex.lock();
    }
    ~Held() { mutex.unlock(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// On OpenBLAS with pthreads, threadpoolctl lets one thread alone change the setting, the first that did,
// until it gives that up: the calls of any other thread then change nothing, and say nothing. So `change`
// takes that right from whichever thread has it, and gives it up afterwards, and the next thread to change
// the setting, ours or the caller's, takes it again. Older releases let every thread change it.
const Object& clearing_the_controlling_thread() {
    static Object* clear = nullptr;
    if (!clear) {
        const Object cls = import_from("threadpoolctl", "OpenBLASController");
        clear = new Object(PyObject_HasAttrString(cls.ptr(), "clear_controlling_thread")
                               ? cls.attr("clear_controlling_thread")
                               : Object());
    }
    return *clear;
}

template <class Change>
void in_control(Change change) {
    const Object& clear = clearing_the_controlling_thread();
    if (clear.is_none()) return change();
    clear(kw("force", true));
    try {
        change();
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

// The setting of a library, or zero where threadpoolctl cannot read it.
long threads(const Library& library) {
    const Object count = library.controller->call("get_num_threads");
    return PyLong_Check(count.ptr()) ? PyLong_AsLong(count.ptr()) : 0;
}

std::vector<Library>& find_libraries() {
    if (!libraries) {
        std::vector<Library> found;
        const Object controller = import_from("threadpoolctl", "ThreadpoolController")();
        for (const Object& library : controller.attr("lib_controllers"))
            if (as_string(library.attr("user_api")) == "blas") found.push_back({new Object(library)});
        libraries = new std::vector<Library>(std::move(found));
    }
    return *libraries;
}

// Puts back what the first call found, except where someone else has changed the setting since: that change
// stands, whether the caller limited the library or restored an older limit of its own.
void restore() {
    in_control([] {
        for (Library& library : *libraries) {
            const long found = std::exchange(library.found, 0);
            if (found > 0 && threads(library) == 1) library.controller->call("set_num_threads", found);
        }
    });
}

void enter() {
    const Held held;
    if (calls_under_way++ > 0) return;
    try {
        std::vector<Library>& all = find_libraries();
        in_control([&] {
            for (Library& library : all) {
                const long found = threads(library);
                if (found <= 1) continue;
                library.controller->call("set_num_threads", 1);
                library.found = found;
            }
        });
    } catch (...) {
        --calls_under_way;
        if (libraries) restore();
        throw;
    }
}

void leave() {
    const Held held;
    if (--calls_under_way == 0) restore();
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
