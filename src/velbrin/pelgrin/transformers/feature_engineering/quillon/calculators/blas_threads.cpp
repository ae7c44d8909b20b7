#include "blas_threads.h"

#include <link.h>

#include <cstddef>
#include <mutex>
#include <new>
#include <string>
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

// The names of the objects that the loader has loaded, as it gives them.
//
// The loader holds its lock for the whole walk, and a thread that loads a library while it holds the GIL (an
// import of an extension module; JPype 1.4, starting the JVM) waits for that lock. So the callback runs no
// Python and only copies names. Nor does the walk keep the GIL: it may wait for the lock itself, while
// threadpoolctl walks on another thread with a callback that needs the GIL.
std::vector<std::string> loaded_objects() {
    struct Walk {
        std::vector<std::string> names;
        bool complete = true;
    } walk;
    {
        const ReleasedGil released;
        dl_iterate_phdr(
            [](dl_phdr_info* object, std::size_t, void* data) noexcept {
                Walk& walk = *static_cast<Walk*>(data);
                try {
                    if (object->dlpi_name && *object->dlpi_name) walk.names.emplace_back(object->dlpi_name);
                    return 0;
                } catch (const std::bad_alloc&) {
                    walk.complete = false;
                    return 1;
                }
            },
            &walk);
    }
    if (!walk.complete) throw std::bad_alloc();
    return std::move(walk.names);
}

// threadpoolctl's controllers of the loaded libraries that it knows.
//
// Up to release 3.6 threadpoolctl walks the loaded objects itself, with a Python callback that waits for the
// GIL under the loader's lock: it deadlocks with a thread that loads a library with the GIL held. Keeping the
// GIL over its walk would not help, as the callback's own code lets go of it: in the `lstat` of each path
// that it resolves, in its calls into each library that it finds, and whenever the interpreter switches
// threads. So threadpoolctl makes its controllers from the names of our own walk, once the loader's lock is
// free. The two methods for that are its internals, the same from 3.5 to 3.8; where they are missing, its own
// search serves, which from 3.7 on reads /proc/self/maps on Linux and takes no lock.
Object controllers_of_loaded_libraries() {
    const Object cls = import_from("threadpoolctl", "ThreadpoolController");
    if (!PyObject_HasAttrString(cls.ptr(), "_from_controllers") ||
        !PyObject_HasAttrString(cls.ptr(), "_make_controller_from_path"))
        return cls();
    const std::vector<std::string> names = loaded_objects();
    const Object controller = cls.call("_from_controllers", list());
    const Object decode = import_from("os", "fsdecode");
    // A library that cannot be opened is passed over, as threadpoolctl's own search does.
    for (const std::string& name : names)
        value_or({}, {"OSError"},
                 [&] { return controller.call("_make_controller_from_path", decode(py::bytes(name))); });
    if (PyObject_HasAttrString(controller.ptr(), "_warn_if_incompatible_openmp"))
        controller.call("_warn_if_incompatible_openmp");
    return controller;
}

std::vector<Library>& find_libraries() {
    if (!libraries) {
        std::vector<Library> found;
        const Object controller = controllers_of_loaded_libraries();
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
