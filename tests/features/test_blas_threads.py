"""The fits that reach the linear-algebra library run on one BLAS thread, from any thread, and leave the
process's settings, and the caller's own limits, as they found them."""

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
