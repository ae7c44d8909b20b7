"""The interpreter exits cleanly, whatever its daemon threads are doing in the engine at the time."""

import signal
import subprocess
import sys
import textwrap
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

from fresh_process import run_python

# A fault at exit shows in a few runs in a hundred, so each case runs this often, this many at once.
RUNS, AT_ONCE = 25, 4

# Three daemons do the same work over and over, in the engine in as many ways as there are cases, while
# the main thread ends.
DAEMONS = """
    import threading
    import numpy as np
    from velbrin.deps import kestrix
    from velbrin.deps.kestrix import forecasters
    from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

    x, busy = np.random.default_rng(0).normal(size=5000), threading.Barrier(4)
    inner = kestrix.time_series([1.0, -2.0, 3.0])
    computed = kestrix.time_series(np.arange(20_000.0)).materialize()
    gappy = [None if i % 7 == 0 else float(i) for i in range(30_000)]

    def mapping_another_series(value):
        inner.map(abs).collect()
        return abs(value)

    def updating(model, start):
        for tick in range(start, start + 50):
            model.update_model(tick, float(tick % 5))

    def forecasting(model, start):
        updating(model, start)
        model.forecast_at(start + 60)
        model.bounds_at(start + 60, 0.9)

    def reading():
        sum(computed[position].value for position in range(0, len(computed), 7))
        sum(observation.value for observation in computed)

    def work():
        model, start = forecasters.auto(3), 0
        {work}
        busy.wait()
        while True:
            start += 50
            {work}

    for _ in range(3):
        threading.Thread(target=work, daemon=True).start()
    busy.wait()
"""

# Formatting a series under the handler's lock: a daemon stopped there would keep the lock from
# logging.shutdown for ever.
LOGGING = """
    import logging, sys, threading
    from velbrin.deps import kestrix

    logging.basicConfig(stream=sys.stdout, level=logging.INFO, format="%(message)s")
    series, started = kestrix.time_series([1.0, -2.0]).map(abs), threading.Event()

    class Formatting(logging.Handler):
        def emit(self, record):
            str(record.msg)

    quiet = logging.getLogger("quiet")
    quiet.propagate = False
    quiet.addHandler(Formatting())

    def work():
        while True:
            quiet.info(series)
            started.set()

    threading.Thread(target=work, daemon=True).start()
    started.wait()
    logging.getLogger().info("done")
"""

# The program's own lock, which a daemon holds while it maps and an atexit callback takes.
A_LOCK_OF_THE_PROGRAM = """
    import atexit, threading
    lock, started = threading.Lock(), threading.Event()

    def last():
        with lock:
            print("last")

    atexit.register(last)
    from velbrin.deps import kestrix
    series = kestrix.time_series([1.0, -2.0])

    def work():
        while True:
            with lock:
                series.map(abs).collect()
                started.set()

    threading.Thread(target=work, daemon=True).start()
    started.wait()
"""

# atexit callbacks run last-registered first. One registered after JPype's import, or after the package's,
# runs before the JVM stops, however late the first series comes.
CALLBACK = """
    import atexit
    {first}

    def last():
        from velbrin.deps import kestrix
        print([observation.value for observation in kestrix.time_series([1, -2]).map(abs).materialize()])

    atexit.register(last)
    from velbrin.deps import kestrix
    kestrix.time_series([1.0]).collect()
"""

# The main thread never uses the engine, and ends while a daemon may still be starting it.
STARTING = """
    import random, threading, time
    from velbrin.deps import kestrix

    def work():
        while True:
            kestrix.time_series([1.0, -2.0]).map(abs).collect()

    threading.Thread(target=work, daemon=True).start()
    time.sleep(random.uniform(0, 2))
"""


# A child made by fork ends as any Python child does, and never stops the JVM of its parent.
FORK = """
    import os, warnings
    from velbrin.deps import kestrix

    warnings.simplefilter("ignore", DeprecationWarning)  # the JVM's threads, which Python warns of
    kestrix.time_series([1.0]).collect()
    child = os.fork()
    if child:
        print(os.waitpid(child, 0)[1])
    else:
        {ending}
"""

# The same from a thread of the program, while the main thread keeps the engine busy; the child then holds
# only that thread, which the JVM knew. The thread's traceback is written as Python writes it, and its last
# line printed.
FORK_FROM_A_THREAD = """
    import io, os, sys, threading, warnings
    from velbrin.deps import kestrix

    warnings.simplefilter("ignore", DeprecationWarning)
    series = kestrix.time_series([1.0, -2.0])
    series.collect()

    def excepthook(failure, write=threading.excepthook):
        sys.stderr = io.StringIO()
        write(failure)
        print(sys.stderr.getvalue().splitlines()[-1:], flush=True)

    threading.excepthook = excepthook

    def fork():
        child = os.fork()
        if child:
            print(os.waitpid(child, 0)[1])
        else:
            {ending}

    thread = threading.Thread(target=fork)
    thread.start()
    while thread.is_alive():
        series.map(abs).collect()
"""

# What `reduce` gave is JPype's own object, which would call the parent's JVM: in the child it fails at once.
NUMBER_IN_A_CHILD = """
    import os, warnings
    from velbrin.deps import kestrix
    from velbrin.deps.kestrix.functions import reducers

    warnings.simplefilter("ignore", DeprecationWarning)
    series = kestrix.time_series([1.0, 2.0, 2.0])
    total, counts = series.reduce(reducers.sum()), series.reduce(reducers.count_by_value())
    child = os.fork()
    if child:
        print(os.waitpid(child, 0)[1])
    else:
        for use in (lambda: float(total), lambda: str(total), lambda: dict(counts)):
            try:
                print(use())
            except RuntimeError as error:
                print(isinstance(error, __import__("jpype").JVMNotRunning))
"""

# A daemon's function outlives the wait, and returns once the JVM has stopped, while the main thread still
# runs Python in a callback that the package cannot run before the stop.
RETURNING_AFTER_THE_STOP = """
    import atexit, threading, time
    woken = threading.Event()

    def last():
        woken.set()
        time.sleep(0.5)
        print("last")

    atexit.register(last)
    from velbrin.deps import kestrix
    from velbrin.deps.kestrix import _gate

    _gate.DRAIN_SECONDS = 1  # shorter than the function
    inside = threading.Event()

    def slow(value):
        inside.set()
        woken.wait()
        return {result}

    def work():
        kestrix.time_series([1.0, 2.0]).{operation}(slow).collect()

    threading.Thread(target=work, daemon=True).start()
    inside.wait()
"""

# A callback that runs after the stop, in a program that made no series, would start the JVM in the exit.
STARTING_IN_THE_EXIT = """
    import atexit

    def last():
        from velbrin.deps import kestrix
        try:
            kestrix.time_series([1.0]).count()
        except RuntimeError as error:
            print(error)

    atexit.register(last)
    from velbrin.deps import kestrix
"""

EXITED = (
    "time series cannot be used any more: the interpreter is exiting, and has stopped the Java virtual "
    "machine, or will not start it now"
)


def daemons(work):
    return DAEMONS.format(work=work)


@pytest.mark.parametrize(
    "code, printed",
    [
        pytest.param(daemons("kestrix.time_series(x).map(abs).collect()"), "", id="map"),
        pytest.param(
            daemons("kestrix.time_series(x[:500]).map(mapping_another_series).collect()"),
            "",
            id="map within map",
        ),
        pytest.param(daemons("functions.approximate_entropy(x)"), "", id="a long kernel"),
        pytest.param(daemons("updating(model, start)"), "", id="update_model"),
        pytest.param(daemons("forecasting(model, start)"), "", id="forecast_at and bounds_at"),
        pytest.param(daemons("reading()"), "", id="reading a materialized series"),
        pytest.param(daemons("kestrix.time_series(gappy)"), "", id="a list with None"),
        pytest.param(LOGGING, "done", id="logging a series"),
        pytest.param(A_LOCK_OF_THE_PROGRAM, "last", id="a lock that an atexit callback takes"),
        pytest.param(CALLBACK.format(first="import jpype"), "[1, 2]", id="a callback after JPype's import"),
        pytest.param(
            CALLBACK.format(first="from velbrin.deps import kestrix"),
            "[1, 2]",
            id="a callback before the first series",
        ),
        pytest.param(STARTING, "", id="a daemon starting the engine"),
        pytest.param(FORK.format(ending="raise SystemExit(0)"), "0", id="a forked child raising SystemExit"),
        pytest.param(FORK.format(ending="pass"), "0", id="a forked child ending its script"),
        pytest.param(
            FORK_FROM_A_THREAD.format(ending="raise SystemExit(0)"),
            "[]\n0",
            id="a child forked from a thread raising SystemExit",
        ),
        pytest.param(
            FORK_FROM_A_THREAD.format(ending="raise ValueError"),
            "['ValueError']\n0",
            id="a child forked from a thread raising an error",
        ),
        pytest.param(
            FORK_FROM_A_THREAD.format(ending="return"), "0", id="a child forked from a thread returning"
        ),
        pytest.param(NUMBER_IN_A_CHILD, "True\nTrue\nTrue\n0", id="a number that reduce gave, in a child"),
        pytest.param(
            RETURNING_AFTER_THE_STOP.format(operation="map", result="value + 1"),
            "last",
            id="a function given to map returning after the stop",
        ),
        pytest.param(
            RETURNING_AFTER_THE_STOP.format(operation="filter", result="value > 0"),
            "last",
            id="a function given to filter returning after the stop",
        ),
        pytest.param(STARTING_IN_THE_EXIT, EXITED, id="a callback after the stop making the first series"),
    ],
)
def test_the_interpreter_exits_cleanly_while_daemon_threads_work(code, printed, tmp_path):
    command = [sys.executable, "-c", textwrap.dedent(code)]

    def run(_):
        # A hang raises TimeoutExpired. A crash of the JVM leaves its report in the working folder.
        return subprocess.run(command, capture_output=True, text=True, timeout=120, cwd=tmp_path)

    with ThreadPoolExecutor(AT_ONCE) as pool:
        runs = list(pool.map(run, range(RUNS)))
    assert not list(tmp_path.iterdir()), "the JVM left a crash report"
    failed = [run for run in runs if run.returncode or run.stderr or run.stdout.strip() != printed]
    assert not failed, (
        f"{len(failed)} of {RUNS} runs failed; the first exited with {failed[0].returncode}:\n"
        f"{failed[0].stdout}{failed[0].stderr}"
    )


def test_a_callback_registered_before_the_package_and_jpype_says_why_it_cannot_use_series():
    code = CALLBACK.format(first="")
    finished = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True)
    assert finished.returncode == 0 and not finished.stdout
    assert finished.stderr.strip().endswith(f"RuntimeError: {EXITED}")


# Everything that a program holds, used once the JVM has stopped: each raises the gate's error itself.
AFTER_THE_STOP = """
    import atexit, pickle, tempfile, weakref

    held = {}

    def use():
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix import forecasters
        from velbrin.deps.kestrix.functions import reducers

        series, model, computed = held["series"], held["model"], held["computed"]
        uses = {
            "map": lambda: series.map(abs).collect(),
            "count": series.count,
            "to_df": series.to_df,
            "len": lambda: len(held["unread"]),
            "index": lambda: computed[1],
            "iterate": lambda: list(computed),
            "observation": lambda: computed.first() == held["observation"],
            "forecast_at": lambda: model.forecast_at(10),
            "last_time_updated": lambda: model.last_time_updated,
            "pickle": lambda: pickle.dumps(model),
            "str": lambda: str(series),
            "repr": lambda: repr(computed),
            "print": series.print,
            "describe": series.describe,
            "time_series": lambda: kestrix.time_series([1.0]),
            "a model": lambda: forecasters.auto(2),
            "a reducer": reducers.sum,
            "reduce": lambda: series.reduce(held["reducer"]),
        }
        for name, use in uses.items():
            try:
                use()
                print(name, "worked")
            except Exception as error:
                print(name, type(error).__name__, error)

    {register}
    from velbrin.deps import kestrix
    from velbrin.deps.kestrix import forecasters
    from velbrin.deps.kestrix.functions import reducers

    series, model = kestrix.time_series([1.0, -2.0, 3.0]), forecasters.auto(2)
    for tick in range(6):
        model.update_model(tick, float(tick))
    computed = series.materialize()
    held.update(
        series=series, model=model, computed=computed, unread=series.materialize(), reducer=reducers.sum(),
        observation=computed.first(),
    )
    {keep}
"""


@pytest.mark.parametrize(
    "register, keep",
    [
        pytest.param("atexit.register(use)", "", id="an atexit callback registered before both imports"),
        pytest.param(
            "directory = tempfile.TemporaryDirectory()",
            "weakref.finalize(model, use)",
            id="a finalizer, after one made before the package's import",
        ),
    ],
)
def test_after_the_stop_every_use_raises_the_same_error(register, keep):
    code = AFTER_THE_STOP.replace("{register}", register).replace("{keep}", keep)
    printed = run_python(code).splitlines()
    assert len(printed) == 18
    assert [line for line in printed if not line.endswith(f"RuntimeError {EXITED}")] == []


def test_ctrl_c_during_the_wait_ends_the_exit_as_in_plain_python():
    code = textwrap.dedent("""
        import signal, threading, time

        from velbrin.deps import kestrix
        from velbrin.deps.kestrix import _gate

        signal.signal(signal.SIGINT, signal.default_int_handler)  # A background job inherits it ignored.
        _gate.DRAIN_SECONDS = 30  # far longer than any delay below, however busy the machine
        inside = threading.Event()

        def slow(value):
            inside.set()
            time.sleep(120)
            return value

        def work():
            kestrix.time_series([1.0]).map(slow).collect()

        threading.Thread(target=work, daemon=True).start()
        inside.wait()
        print("waiting", flush=True)
    """)

    def interrupted(delay):
        program = subprocess.Popen(
            [sys.executable, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )
        assert program.stdout.readline() == "waiting\n"
        time.sleep(delay)
        program.send_signal(signal.SIGINT)
        sent = time.monotonic()
        stdout, stderr = program.communicate(timeout=90)
        return delay, time.monotonic() - sent, stdout, stderr, program.returncode

    # The interrupt once fell between the steps of a lock in one run of a hundred; it may come at any time.
    delays = np.random.default_rng(0).uniform(0.05, 3, 100)
    with ThreadPoolExecutor(8) as pool:
        for delay, ended_after, stdout, stderr, exit_code in pool.map(interrupted, delays):
            run = (
                f"interrupted {delay:.2f} s into the wait, ended {ended_after:.2f} s later: {stdout}{stderr}"
            )
            # Python reports an interrupted atexit callback, and goes on with the exit, which no longer waits.
            assert exit_code == 0, run
            assert (stderr.splitlines() or [""])[-1].startswith("KeyboardInterrupt"), run
            assert "RuntimeError" not in stderr, run
            assert ended_after < 20, run


def test_the_exit_waits_for_the_threads_inside_and_turns_the_others_away():
    printed = run_python("""
        import threading, time
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix import _gate

        series = kestrix.time_series([1.0, -2.0])
        inside, lock, mapped, ended = threading.Event(), threading.Lock(), [], []

        def slow(value):
            inside.set()
            time.sleep(0.5)
            return abs(value)

        def job():
            try:
                with lock:
                    mapped.append([observation.value for observation in series.map(slow).materialize()])
            except SystemExit:
                ended.append("worker")

        def latecomer():
            try:
                mapped.append(kestrix.time_series([3.0]))
            except SystemExit:
                ended.append("latecomer")

        worker = threading.Thread(target=job, daemon=True)
        worker.start()
        inside.wait()
        began = time.monotonic()
        _gate.close()
        waited = time.monotonic() - began
        late = threading.Thread(target=latecomer, daemon=True)
        late.start()
        late.join(5)
        print(waited > 0.2, worker.is_alive(), late.is_alive(), lock.locked(), mapped, sorted(ended))
        print([observation.value for observation in series.map(abs).materialize()])
    """)
    # The call under way finished before the close returned; the worker's next one never began, and it
    # ended, letting go of its lock. The exiting thread still maps.
    assert printed.splitlines() == [
        "True False False False [] ['latecomer', 'worker']",
        "[1.0, 2.0]",
    ]
