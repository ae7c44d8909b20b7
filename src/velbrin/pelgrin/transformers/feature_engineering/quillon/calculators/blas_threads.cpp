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

// threadpoolctl sets the limit of some libraries for the whole process (OpenBLAS on its own threads, and
// every library before release 3.7), and its calls into them let other threads run. So the count of calls
// under way, and every threadpoolctl call that acts on such a library, hold `mutex`, or a call that ends
// could restore while one that begins reads the setting, which would then keep the limit for good. The fits
// themselves run outside it, side by side.
std::mutex mutex;
int calls_under_way = 0;
// Whether this thread holds `mutex`. A signal handler, a `__del__` or a gc callback that runs within
// threadpoolctl's calls may make a fit on the same thread, which must not wait for the thread itself.
thread_local bool holding = false;

// A BLAS library that threadpoolctl knows.
struct Library {
    Object* controller;  // never freed, so that no Python object outlives the interpreter
    // Where threadpoolctl sets the limit for the calling thread alone (from release 3.7 on: MKL, and OpenBLAS
    // on OpenMP), each call limits its own thread, and puts back what it found there, whatever other threads
    // do.
    bool per_thread;
};
// Found once: the module has loaded NumPy and SciPy, and with them their linear algebra.
std::vector<Library>* libraries = nullptr;

// For each library, the number of threads that a call found it with, where the call limited it; zero where it
// left the library alone, as where it already ran on one thread.
using Found = std::vector<long>;
// What the first call under way found the process-wide libraries with.
Found found_by_the_first;

// Takes `mutex` without the GIL: the thread that holds it waits for the GIL within threadpoolctl's calls.
class Held {
public:
    Held() {
        if (!mutex.try_lock()) {
            const ReleasedGil released;
            mutex.lock();
        }
        holding = true;
    }
    ~Held() {
        holding = false;
        mutex.unlock();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// A class of threadpoolctl's. Releases before 3.0 lack the names, as an interpreter without threadpoolctl
// lacks the module, and the requirement that the package states may have been overridden.
Object from_threadpoolctl(Name name) {
    try {
        return import_from("threadpoolctl", name);
    } catch (const Error& error) {
        if (!matches(error, {"ImportError"})) throw;
        std::string needed = "ar_coefficient and the Dickey-Fuller features need threadpoolctl 3.5 or newer";
        const Object version = value_or({}, {"ImportError", "AttributeError"},
                                        [] { return import_module("threadpoolctl").attr("__version__"); });
        if (!version.is_none()) needed += ", and this is threadpoolctl " + as_string(global("str")(version));
        raise("ImportError", needed, error);
    }
}

// On OpenBLAS with pthreads, threadpoolctl lets one thread alone change the setting, the first that did,
// until it gives that up: the calls of any other thread then change nothing, and say nothing. So `change`
// takes that right from whichever thread has it, and gives it up afterwards, and the next thread to change
// the setting, ours or the caller's, takes it again. Older releases let every thread change it. Only a thread
// that holds `mutex` may do this.
const Object& clearing_the_controlling_thread() {
    static Object* clear = nullptr;
    if (!clear) {
        const Object cls = from_threadpoolctl("OpenBLASController");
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

// Puts back what `limit` found, except where someone else has changed the setting since: that change stands,
// whether the caller limited the library or restored an older limit of its own.
void put_back(Found& found) {
    for (std::size_t i = 0; i < found.size(); ++i) {
        const long threads_found = std::exchange(found[i], 0);
        const Library& library = (*libraries)[i];
        if (threads_found > 0 && threads(library) == 1)
            library.controller->call("set_num_threads", threads_found);
    }
}

// Limits to one thread each library that `chosen` picks and that runs on more.
template <class Choice>
Found limit(Choice chosen) {
    Found found(libraries->size(), 0);
    try {
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Library& library = (*libraries)[i];
            if (!chosen(library)) continue;
            const long threads_found = threads(library);
            if (threads_found <= 1) continue;
            library.controller->call("set_num_threads", 1);
            found[i] = threads_found;
        }
    } catch (...) {
        put_back(found);
        throw;
    }
    return found;
}

bool process_wide(const Library& library) { return !library.per_thread; }
bool per_thread(const Library& library) { return library.per_thread; }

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
    const Object cls = from_threadpoolctl("ThreadpoolController");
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

// Whether threadpoolctl sets the library's limit for the calling thread alone. From release 3.7 on it tells,
// by setting the limit on a thread of its own and reading it on this one; earlier releases set every limit
// for the whole process. A library whose scope it cannot make out counts as process-wide.
bool limited_per_thread(const Object& controller) {
    const Object info = controller.attr("info");
    if (!contains(import_from("inspect", "signature")(info).attr("parameters"), "debugging_info"))
        return false;
    Object scope;
    in_control([&] { scope = info(kw("debugging_info", true))["thread_limit_scope"]; });
    return as_string(scope) == "current_thread";
}

std::vector<Library>& find_libraries() {
    if (!libraries) {
        std::vector<Library> found;
        const Object controller = controllers_of_loaded_libraries();
        for (const Object& library : controller.attr("lib_controllers"))
            if (as_string(library.attr("user_api")) == "blas")
                found.push_back({new Object(library), limited_per_thread(library)});
        libraries = new std::vector<Library>(std::move(found));
    }
    return *libraries;
}

// The first call under way limits the process-wide libraries.
void enter() {
    const Held held;
    if (calls_under_way++ > 0) return;
    try {
        find_libraries();
        in_control([] { found_by_the_first = limit(process_wide); });
    } catch (...) {
        --calls_under_way;
        throw;
    }
}

// The last call under way puts them back.
void leave() {
    const Held held;
    if (--calls_under_way == 0) in_control([] { put_back(found_by_the_first); });
}

// Puts back what a call limited on its own thread, and ends its part in the count, if it took one.
void finish(Found& found, bool counted) {
    try {
        put_back(found);
    } catch (...) {
        if (counted) leave();
        throw;
    }
    if (counted) leave();
}

}  // namespace

Object on_one_blas_thread(const std::function<Object()>& body) {
    // A fit made on a thread that holds `mutex`, by code that runs within threadpoolctl's calls, takes no
    // part in the count: it cannot wait for it, as the thread itself keeps it, nor call threadpoolctl for the
    // process-wide libraries, whose own lock the thread may hold as well. It finds them as they are: on one
    // thread, unless it came while the first call under way was limiting them, or the last was putting them
    // back. Its own thread's libraries it limits as any call does, once they are found.
    const bool counted = !holding;
    if (counted)
        enter();
    else if (!libraries)
        return body();
    Found found;
    try {
        found = limit(per_thread);
    } catch (...) {
        if (counted) leave();
        throw;
    }
    Object result;
    try {
        result = body();
    } catch (...) {
        finish(found, counted);
        throw;
    }
    finish(found, counted);
    return result;
}

}  // namespace velbrin
