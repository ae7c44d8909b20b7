"""The interpreter exits cleanly, whatever its daemon threads are doing in the engine at the time."""

import subprocess
import sys
import textwrap
from concurrent.futures import ThreadPoolExecutor

import pytest

from fresh_process import run_python

# A fault at exit shows in a few runs in a hundred, so each case runs this often, this many at once.
RUNS, AT_ONCE = 20, 4

DAEMONS = """
    import threading
    import numpy as np
    from velbrin.deps import kestrix
    from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

    x, busy = np.random.default_rng(0).normal(size=5000), threading.Barrier(4)
    inner = kestrix.time_series([1.0, -2.0, 3.0])

    def mapping_another_series(value):
        inner.map(abs).collect()
        return abs(value)

    def work():
        {work}
        busy.wait()
        while True:
            {work}

    for _ in range(3):
        threading.Thread(target=work, daemon=True).start()
    busy.wait()
"""

# An atexit callback registered before the package's own runs after it, while the JVM still runs.
LATE_WORK_AT_EXIT = """
    import atexit
    import jpype

    def last():
        from velbrin.deps import kestrix
        print([observation.value for observation in kestrix.time_series([1, -2]).map(abs).materialize()])

    atexit.register(last)
    from velbrin.deps import kestrix
    kestrix.time_series([1.0]).collect()
"""


@pytest.mark.parametrize(
    "code, printed",
    [
        pytest.param(DAEMONS.format(work="kestrix.time_series(x).map(abs).collect()"), "", id="map"),
        pytest.param(
            DAEMONS.format(work="kestrix.time_series(x[:500]).map(mapping_another_series).collect()"),
            "",
            id="map within map",
        ),
        pytest.param(DAEMONS.format(work="functions.approximate_entropy(x)"), "", id="a long kernel"),
        pytest.param(LATE_WORK_AT_EXIT, "[1, 2]", id="an atexit callback"),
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


def test_once_closed_the_gate_lets_only_the_closing_thread_call_python():
    printed = run_python("""
        import threading, time
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix.data_structures import context

        series = kestrix.time_series([1.0, -2.0])
        inside, mapped = threading.Event(), []

        def slow(value):
            inside.set()
            time.sleep(0.5)
            return abs(value)

        def job():
            mapped.append([observation.value for observation in series.map(slow).materialize()])

        worker = threading.Thread(target=job, daemon=True)
        worker.start()
        inside.wait()
        began = time.monotonic()
        context._close_gate(context._context._packages.time_series.core.utils.PythonGate)
        waited = time.monotonic() - began
        # A thread that starts new work now waits for ever too.
        latecomer = threading.Thread(target=lambda: mapped.append(kestrix.time_series([3.0])), daemon=True)
        latecomer.start()
        time.sleep(1)
        print(waited > 0.2, worker.is_alive(), latecomer.is_alive(), mapped)
        print([observation.value for observation in series.map(abs).materialize()])
    """)
    # The call under way finished before the gate closed; the worker's next one never began.
    assert printed.splitlines() == ["True True True []", "[1.0, 2.0]"]
