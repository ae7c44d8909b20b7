"""The fits that reach the linear-algebra library run on one BLAS thread, from any thread, and leave the
process's settings, and the caller's own limits, as they found them."""

import ast
import inspect
import sys
import textwrap
import threading
from concurrent.futures import ThreadPoolExecutor
from contextlib import contextmanager

import numpy as np
import pytest
import threadpoolctl
from threadpoolctl import threadpool_info, threadpool_limits

from fresh_process import run_python
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

noise = np.random.default_rng(2).normal(size=200)
DICKEY_FULLER = [
    "augmented_dickey_fuller_teststat",
    "augmented_dickey_fuller_p_value",
    "augmented_dickey_fuller_used_lag",
]


def blas_threads():
    return sorted({library["num_threads"] for library in threadpool_info() if library["user_api"] == "blas"})


def run_on_threads(*targets, timeout=120):
    threads = [threading.Thread(target=target, daemon=True) for target in targets]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout)
    # A thread still running here has deadlocked.
    assert not any(thread.is_alive() for thread in threads)


@contextmanager
def switching_threads_often():
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    try:
        yield
    finally:
        sys.setswitchinterval(interval)


def clear_controlling_thread():
    # Where OpenBLAS runs on pthreads, some releases of threadpoolctl let only the thread that first set a
    # limit set the next, until it gives that up.
    clear = getattr(threadpoolctl.OpenBLASController, "clear_controlling_thread", None)
    if clear:
        clear(force=True)


@pytest.fixture(autouse=True)
def settings_put_back():
    """So that a test that fails leaves the next one the process's settings."""
    before = threadpool_info()
    yield
    if threadpool_info() != before:
        threadpool_limits(limits=before)
        clear_controlling_thread()


@pytest.fixture
def no_controlling_thread():
    """The state of a new process: a thread that earlier tests left in control would make the calls of all
    others do nothing, and so hide what they do."""
    clear_controlling_thread()


@pytest.mark.parametrize(
    "name, library_call", [("ar_coefficient", "AR"), ("augmented_dickey_fuller_teststat", "adfuller")]
)
def test_the_fits_run_on_one_blas_thread(name, library_call, monkeypatch):
    seen = []

    class Recording:
        def __init__(self, *arguments):
            seen.append(blas_threads())

        def fit(self, **options):
            seen.append(blas_threads())
            raise ValueError

        def __getitem__(self, index):
            return 0.0

    monkeypatch.setattr(functions, library_call, Recording)
    with threadpool_limits(limits=2, user_api="blas"):
        getattr(functions, name)(noise)
    # Building the model is no linear algebra; its fit, or the test, is.
    assert seen[-1] == [1]


def test_the_callers_thread_settings_are_left_as_they_were():
    default = blas_threads()
    with threadpool_limits(limits=3, user_api="blas"):
        functions.ar_coefficient(noise)
        assert blas_threads() == [3]
    assert blas_threads() == default

    # Calls on several threads overlap; the last to end restores the first one's setting.
    test = functions.augmented_dickey_fuller_p_value
    run_on_threads(*[lambda: test(noise)] * 4)
    assert blas_threads() == default


class HeldFit:
    """A test that reports the setting it runs under, and returns only when released."""

    def __init__(self):
        self.started, self.released = threading.Event(), threading.Event()
        self.seen = []
        self.workers = []

    def __call__(self, x):
        self.seen.append(blas_threads())
        self.started.set()
        assert self.released.wait(60)
        return (0.0, 1.0, 0)

    def start_on_a_worker(self, target=functions.augmented_dickey_fuller_teststat):
        worker = threading.Thread(target=target, args=(noise,))
        self.workers.append(worker)
        worker.start()
        assert self.started.wait(60)

    def release(self):
        self.released.set()
        for worker in self.workers:
            worker.join(60)


@pytest.fixture
def held_fit(monkeypatch):
    fit = HeldFit()
    monkeypatch.setattr(functions, "adfuller", fit)
    yield fit
    # A worker left inside its fit would count as a call under way for the tests that follow.
    fit.release()


def test_a_fit_on_a_worker_thread_runs_on_one_blas_thread(held_fit):
    default = blas_threads()
    # First from the main thread, which some releases of threadpoolctl would then keep as the only thread that
    # may set a limit.
    held_fit.released.set()
    functions.augmented_dickey_fuller_teststat(noise)
    assert held_fit.seen == [[1]]
    fitted, done = threading.Event(), threading.Event()

    def fit_and_stay():
        functions.augmented_dickey_fuller_used_lag(noise)
        fitted.set()
        assert done.wait(60)

    worker = threading.Thread(target=fit_and_stay)
    worker.start()
    try:
        assert fitted.wait(60)
        assert held_fit.seen == [[1], [1]]
        assert blas_threads() == default
        # The worker, still alive, does not keep the main thread from setting limits of its own.
        with threadpool_limits(limits=2, user_api="blas"):
            assert blas_threads() == [2]
        assert blas_threads() == default
    finally:
        done.set()
        worker.join(60)


def test_a_limit_the_caller_ends_while_a_fit_runs_stays_ended(held_fit):
    default = blas_threads()
    with threadpool_limits(limits=3, user_api="blas"):
        held_fit.start_on_a_worker()
    assert blas_threads() == default
    held_fit.release()
    assert held_fit.seen == [[1]]
    assert blas_threads() == default


def test_a_limit_the_caller_begins_while_a_fit_runs_is_kept(held_fit):
    held_fit.start_on_a_worker()
    assert held_fit.seen == [[1]]
    # When it ends, the limit puts back the one thread that it found: threadpoolctl's way.
    with threadpool_limits(limits=3, user_api="blas"):
        held_fit.release()
        assert blas_threads() == [3]


def test_overlapping_fits_leave_the_setting_that_the_process_had(monkeypatch, no_controlling_thread):
    # A call's restoring, which lets other threads run, overlapped the next call's limiting, which then found
    # one thread and kept it for good. The faster the calls, the more often they overlap: the tests and the
    # models are replaced by ones that do nothing.
    default = blas_threads()
    monkeypatch.setattr(functions, "adfuller", lambda x: (0.0, 1.0, 0))

    class Model:
        def __init__(self, values):
            pass

        def fit(self, **options):
            return self

        params = [0.0, 0.5]

    monkeypatch.setattr(functions, "AR", Model)
    x = noise[:30]

    def fits(name):
        def run():
            for _ in range(1_000):
                getattr(functions, name)(x)

        return run

    left_behind = []
    with switching_threads_often():
        for _ in range(12):
            run_on_threads(*[fits(name) for name in ["ar_coefficient", *DICKEY_FULLER[1:]]])
            left_behind.append(blas_threads() != default)
    assert not any(left_behind)


def test_real_fits_on_many_threads_give_the_results_of_one(no_controlling_thread):
    default = blas_threads()
    series = [np.random.default_rng(seed).normal(size=40).cumsum() for seed in range(8)]
    names = ["ar_coefficient", *DICKEY_FULLER]
    expected = [[getattr(functions, name)(x) for name in names] for x in series]
    found = [None] * len(series)

    def fit(i):
        def run():
            found[i] = [[getattr(functions, name)(series[i]) for name in names] for _ in range(20)]

        return run

    with switching_threads_often():
        run_on_threads(*[fit(i) for i in range(len(series))])
    assert found == [[row] * 20 for row in expected]
    assert blas_threads() == default


# The first fit finds the BLAS libraries, once in a process, while other threads may be loading a library with
# the GIL held, or searching the loaded ones with threadpoolctl itself. Where the two deadlock most runs hang,
# so each case runs in this many fresh interpreters, this many at once.
RUNS, AT_ONCE = 20, 4

FITTING_FROM_THE_START = """
    import threading
    import numpy as np
    from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

    x = np.random.default_rng(0).normal(size=100)
    started, done, threads = threading.Event(), threading.Event(), []

    def on_a_thread(target):
        threads.append(threading.Thread(target=target, daemon=True))
        threads[-1].start()

    def fit():
        started.set()
        while not done.is_set():
            functions.ar_coefficient(x, 0, 10)

    def fit_from_now_on():
        on_a_thread(fit)
        started.wait()
"""

STARTING_THE_JVM = """
    fit_from_now_on()
    from velbrin.deps import kestrix
    kestrix.time_series([1.0]).collect()
"""

# Modules of the standard library that the calculators do not import, spread over the time that the first
# fit takes to begin its search.
IMPORTING_EXTENSION_MODULES = """
    import contextlib, importlib, sys, time
    names = ["_sqlite3", "_curses", "_dbm", "_elementtree", "pyexpat", "_lsprof", "termios", "resource",
             "_posixshmem", "syslog", "_md5", "_sha3", "_multiprocessing", "_uuid", "mmap", "_ctypes_test"]
    fresh = [name for name in names if name not in sys.modules]
    fit_from_now_on()
    for name in fresh:
        time.sleep(0.005)
        with contextlib.suppress(ImportError):
            importlib.import_module(name)
    assert sum(name in sys.modules for name in fresh) >= 8, fresh
"""

# threadpoolctl's own search, over and over on another thread, from before the first fit.
SEARCHING_WITH_THREADPOOLCTL = """
    import time
    from threadpoolctl import threadpool_info
    searched = threading.Event()

    def search():
        while not done.is_set():
            threadpool_info()
            searched.set()

    on_a_thread(search)
    searched.wait()
    fit_from_now_on()
    time.sleep(0.5)
"""

ENDING = """
    done.set()
    for thread in threads:
        thread.join()
"""


@pytest.mark.parametrize(
    "other_thread",
    [
        pytest.param(STARTING_THE_JVM, id="starting the JVM"),
        pytest.param(IMPORTING_EXTENSION_MODULES, id="importing extension modules"),
        pytest.param(SEARCHING_WITH_THREADPOOLCTL, id="searching with threadpoolctl"),
    ],
)
def test_the_first_fit_finds_the_libraries_whatever_another_thread_does_with_them(other_thread):
    code = "".join(textwrap.dedent(part) for part in [FITTING_FROM_THE_START, other_thread, ENDING])
    with ThreadPoolExecutor(AT_ONCE) as pool:
        runs = [pool.submit(run_python, code, timeout=60) for _ in range(RUNS)]
        try:
            # A run that hangs raises TimeoutExpired.
            for run in runs:
                run.result()
        finally:
            pool.shutdown(cancel_futures=True)


def threadpoolctl_reports_scopes():
    # From release 3.7 on, threadpoolctl sets some limits for the calling thread alone, and says which.
    return "debugging_info" in inspect.signature(threadpoolctl.LibController.info).parameters


# A BLAS library whose limit, as threadpoolctl sets it, belongs to the calling thread, as MKL's does from
# threadpoolctl 3.7 on. It stands on the C library, which every interpreter has loaded.
LIBRARY_OF_ITS_OWN = """
    import threading
    from threadpoolctl import LibController, register

    class PerThreadBlas(LibController):
        user_api, internal_api = "blas", "per_thread_blas"
        filename_prefixes, check_symbols = ("libc.so",), ("malloc",)
        settings = threading.local()

        def get_num_threads(self):
            return getattr(self.settings, "threads", 8)

        def set_num_threads(self, threads):
            self.settings.threads = threads

        def get_version(self):
            return None

    register(PerThreadBlas)
"""

# Each thread has a setting of its own, and each fit reports the setting of its own thread. The first fit of
# two begins, then the second, then the first ends, then the second; then four workers fit side by side.
FITS_WITH_PER_THREAD_LIMITS = """
    import sys, threading
    import numpy as np
    from threadpoolctl import ThreadpoolController, threadpool_info
    from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

    per_thread = {library["filepath"] for library in threadpool_info(debugging_info=True)
                  if library["user_api"] == "blas" and library["thread_limit_scope"] == "current_thread"}
    if not per_thread:
        print("none")
        sys.exit()
    ours = [library for library in ThreadpoolController().lib_controllers if library.filepath in per_thread]

    def own_setting():
        return [library.get_num_threads() for library in ours]

    def set_own(threads):
        for library in ours:
            library.set_num_threads(threads)

    x = np.random.default_rng(0).normal(size=100)
    adfuller, pauses, seen, after = functions.adfuller, {}, {}, {}

    def recording(values):
        name = threading.current_thread().name
        seen.setdefault(name, []).append(own_setting())
        pauses.get(name, lambda: None)()
        return adfuller(values)

    functions.adfuller = recording

    def on_threads(fits, settings, start=lambda name: None, end=lambda name: None):
        all_ended = threading.Barrier(len(settings))

        def run(name, threads):
            set_own(threads)
            start(name)
            for _ in range(fits):
                functions.augmented_dickey_fuller_teststat(x)
            end(name)
            all_ended.wait(60)
            after[name] = own_setting()

        workers = [threading.Thread(target=run, args=item, name=item[0]) for item in settings.items()]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join(60)

    default = own_setting()
    first_in, second_in, first_out = threading.Event(), threading.Event(), threading.Event()
    pauses["first"] = lambda: (first_in.set(), second_in.wait(60))
    pauses["second"] = lambda: (second_in.set(), first_out.wait(60))
    on_threads(1, {"first": 3, "second": 5}, start=lambda name: name == "second" and first_in.wait(60),
               end=lambda name: name == "first" and first_out.set())
    pauses.clear()
    sys.setswitchinterval(1e-6)
    on_threads(20, {f"worker {i}": 2 + i for i in range(4)})
    print(repr({"seen": seen, "after": after, "main": own_setting() == default}))
"""


@pytest.mark.parametrize(
    "library",
    [
        pytest.param(LIBRARY_OF_ITS_OWN, id="a library of its own"),
        # With NumPy on MKL, for one; skipped where no library has per-thread limits.
        pytest.param("", id="the libraries of this NumPy"),
    ],
)
def test_a_fit_limits_its_own_thread_where_the_limits_are_per_thread(library):
    if not threadpoolctl_reports_scopes():
        pytest.skip("this threadpoolctl sets every limit for the whole process")
    code = "".join(textwrap.dedent(part) for part in [library, FITS_WITH_PER_THREAD_LIMITS])
    found = run_python(code, timeout=120)
    if found == "none":
        pytest.skip("no BLAS library here has per-thread limits")
    found = ast.literal_eval(found)
    settings = {"first": 3, "second": 5, **{f"worker {i}": 2 + i for i in range(4)}}
    fits = {name: 1 if name in ("first", "second") else 20 for name in settings}
    libraries = len(found["seen"]["first"][0])
    # Each fit on one thread, and each thread back to its own setting, the main thread too.
    assert found["seen"] == {name: [[1] * libraries] * fits[name] for name in settings}
    assert found["after"] == {name: [threads] * libraries for name, threads in settings.items()}
    assert found["main"]


def test_a_fit_made_again_on_the_same_thread_returns():
    # Code that runs on a thread while the thread is inside the guard's own calls, as a signal handler, a
    # `__del__` or a gc callback may, makes a fit there. A run that hangs raises TimeoutExpired.
    run_python(
        """
        import signal
        import numpy as np
        from threadpoolctl import threadpool_info
        from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

        x = np.random.default_rng(0).normal(size=100)
        before, made_again = threadpool_info(), 0

        # The next alarm is set once the fit is made, so that handlers do not pile up, each inside the last.
        def fit_again(*arguments):
            global made_again
            functions.augmented_dickey_fuller_p_value(x)
            made_again += 1
            signal.setitimer(signal.ITIMER_REAL, 0.002)

        signal.signal(signal.SIGALRM, fit_again)
        signal.setitimer(signal.ITIMER_REAL, 0.002)
        for _ in range(3_000):
            functions.ar_coefficient(x, 0, 10)
        signal.setitimer(signal.ITIMER_REAL, 0)
        assert made_again > 0
        assert threadpool_info() == before
        """,
        timeout=120,
    )


@pytest.mark.parametrize("version", ["2.2.0", None], ids=["an old release", "none at all"])
def test_the_fits_say_which_threadpoolctl_they_need(version):
    # Releases before 3.0 lack the classes that the guard uses: a module of that name and version stands in.
    found = run_python(f"""
        import sys, types
        old = types.ModuleType("threadpoolctl")
        old.__version__ = {version!r}
        sys.modules["threadpoolctl"] = old if old.__version__ else None
        import numpy as np
        from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

        for name in ["ar_coefficient", "augmented_dickey_fuller_teststat"]:
            try:
                getattr(functions, name)(np.arange(50.0) % 7)
            except ImportError as error:
                print(error)
    """)
    needed = "ar_coefficient and the Dickey-Fuller features need threadpoolctl 3.5 or newer"
    if version:
        needed += f", and this is threadpoolctl {version}"
    assert found.splitlines() == [needed] * 2
