"""The interpreter exits cleanly, whatever its daemon threads are doing in the engine at the time."""

import subprocess
import sys
import textwrap
from concurrent.futures import ThreadPoolExecutor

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
    ],
)
def test_the_interpreter_exits_cleanly_while_daemon_threads_work(code, printed):
    command = [sys.executable, "-c", textwrap.dedent(code)]

    def run(_):
        # A hang raises TimeoutExpired.
        return subprocess.run(command, capture_output=True, text=True, timeout=120)

    with ThreadPoolExecutor(AT_ONCE) as pool:
        runs = list(pool.map(run, range(RUNS)))
    failed = [run for run in runs if run.returncode or run.stderr or run.stdout.strip() != printed]
    assert not failed, (
        f"{len(failed)} of {RUNS} runs failed; the first exited with {failed[0].returncode}:\n"
        f"{failed[0].stdout}{failed[0].stderr}"
    )


def test_a_callback_registered_before_the_package_and_jpype_says_why_it_cannot_use_series():
    code = CALLBACK.format(first="")
    finished = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True)
    assert finished.returncode == 0 and not finished.stdout
    assert "registered before velbrin.deps.kestrix and JPype were first imported" in finished.stderr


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
