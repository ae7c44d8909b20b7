"""Ctrl-C reaches the calculators whose kernels can run for seconds, in every stretch of their work."""

import json
import queue
import signal
import subprocess
import threading
import time

import pytest

from fresh_process import start_python
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

# Each takes a second or more on a quick machine. The one-value and two-value templates of approximate_entropy
# are counted from sorted values, the longer ones pair by pair among near neighbours.
LONG_CALLS = {
    "one and two values of noise": ("rng.normal(size=600_000)", "approximate_entropy(x)"),
    "one and two values, tied": ("rng.integers(0, 100, size=2_000_000)", "approximate_entropy(x)"),
    "one and two values, tenths with NaN": (
        "np.where(rng.random(2_000_000) < 0.01, np.nan, rng.integers(-50, 50, size=2_000_000) / 10)",
        "approximate_entropy(x, ignore_nan=False)",
    ),
    "three values of noise": ("rng.normal(size=100_000)", "approximate_entropy(x, 2)"),
    "three values, all equal": ("np.zeros(30_000)", "approximate_entropy(x, 2)"),
    "four values, tied": ("rng.integers(0, 3, size=40_000)", "approximate_entropy(x, 3, 0.5)"),
    "quantize": ("rng.normal(size=200_000)", "quantize(x, 10_000)"),
}

CHILD = """
    import json, signal, sys, time
    import numpy as np
    from {module} import *

    rng = np.random.default_rng(5)
    x = {series}
    start = time.perf_counter()
    {call}
    full = time.perf_counter() - start

    # Signals keep coming through the second run, and each is answered when the calculator next looks.
    answered = []
    signal.signal(signal.SIGINT, lambda *_: answered.append(time.perf_counter()))
    print("send signals", flush=True)
    start = time.perf_counter()
    {call}
    end = time.perf_counter()
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    moments = [start, *(t for t in answered if start < t < end), end]
    longest = max(b - a for a, b in zip(moments, moments[1:]))
    print(json.dumps({{"full": full, "second": end - start, "longest wait": longest}}), flush=True)

    sys.stdin.readline()
    signal.signal(signal.SIGINT, signal.default_int_handler)
    print("send one", flush=True)
    start = time.monotonic()
    try:
        {call}
        print(json.dumps({{"interrupted after": None}}))
    except KeyboardInterrupt:
        now = time.monotonic()
        print(json.dumps({{"interrupted after": now - start, "interrupted at": now}}))
"""


def run_interrupted(series, call):
    """Run the call three times in a fresh interpreter: whole, under a stream of SIGINT, and cut short by one.
    Return what the child measured of the last two, and when the parent saw the KeyboardInterrupt."""
    code = CHILD.format(module=functions.__name__, series=series, call=call)
    with start_python(code, stdin=subprocess.PIPE) as child:
        lines = queue.Queue()
        threading.Thread(target=lambda: [lines.put(line) for line in child.stdout], daemon=True).start()
        try:
            assert lines.get(timeout=600) == "send signals\n"
            while True:
                child.send_signal(signal.SIGINT)
                try:
                    measured = json.loads(lines.get(timeout=0.02))
                    break
                except queue.Empty:
                    pass
            # The last of the stream is answered, or dropped, before the single one goes.
            time.sleep(0.2)
            child.stdin.write("go\n")
            child.stdin.flush()
            assert lines.get(timeout=600) == "send one\n"
            time.sleep(0.3 * measured["full"])
            sent = time.monotonic()
            child.send_signal(signal.SIGINT)
            measured.update(json.loads(lines.get(timeout=600)))
            if measured["interrupted after"] is not None:
                measured["latency"] = measured.pop("interrupted at") - sent
            assert child.wait(timeout=60) == 0
        finally:
            child.kill()
    return measured


@pytest.mark.parametrize("label", LONG_CALLS)
def test_ctrl_c_is_answered_throughout_a_long_calculation(label):
    measured = run_interrupted(*LONG_CALLS[label])
    # The kernels look some tens of times a second. A wait of a quarter of the whole run would mean a stretch
    # that never looks, as sorting and the counting of ranks once were.
    assert measured["longest wait"] < measured["full"] / 4, measured
    # Sent at 0.3 of the run, and so answered long before the end.
    assert measured["interrupted after"] is not None, measured
    assert measured["latency"] >= 0, measured
    assert measured["interrupted after"] < 0.7 * measured["full"], measured
