"""Memory of a long-running program: eight threads that map, filter, join, reduce, forecast, read and compute
features for minutes, each checking what it gets, while the main thread prints the process's RSS.

    python benchmarks/long_run.py [minutes]

The RSS should settle within the first minute and stay there. On JPype before 1.8 every call from Java into
Python keeps some bytes for good, so this also shows how many such calls the work makes.
"""

import math
import sys
import threading
import time

import numpy as np

from velbrin.deps.kestrix import forecasters, time_series
from velbrin.deps.kestrix.functions import reducers
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

THREADS = 8
VALUES = 1_000
REPORT_SECONDS = 30


def rss_megabytes():
    with open("/proc/self/statm") as pages:
        return int(pages.read().split()[1]) * 4096 / 2**20


def work(seed, stop, failures):
    rng = np.random.default_rng(seed)
    numbers = rng.random(VALUES)
    expected_sum = float(np.sum(numbers + 1.0))
    series = time_series(numbers)
    round_number = 0
    try:
        while not stop.is_set():
            k = round_number % 7
            mapped = series.map(lambda v: v + 1.0)
            assert math.isclose(float(mapped.reduce(reducers.sum())), expected_sum)
            kept = series.filter(lambda v: v > 0.5)
            assert len(kept.materialize()) == int(np.sum(numbers > 0.5))
            indexed = series.map_with_index(lambda v, i, k=k: i + k).materialize()
            assert [o.value for o in indexed][-1] == VALUES - 1 + k
            joined = series.inner_join(series.lag(1), lambda a, b: a - b).materialize()
            assert np.allclose([o.value for o in joined], np.diff(numbers))
            model = forecasters.auto(5)
            model.update_model(list(range(50)), [float(2 * t + k) for t in range(50)])
            assert abs(model.forecast_at(60) - (120 + k)) < 1.0
            read = [o.value for o in series[100:200]]
            assert read == numbers[100:201].tolist()
            assert math.isclose(functions.mean(numbers), float(np.mean(numbers)))
            round_number += 1
    except BaseException as error:  # noqa: BLE001 - every failure of a worker is reported
        failures.append(error)
        stop.set()


def main(minutes):
    stop, failures = threading.Event(), []
    workers = [threading.Thread(target=work, args=(seed, stop, failures)) for seed in range(THREADS)]
    start = time.monotonic()
    for worker in workers:
        worker.start()
    figures = []
    while not stop.wait(REPORT_SECONDS):
        elapsed = time.monotonic() - start
        figures.append((elapsed, rss_megabytes()))
        print(f"{elapsed:6.0f} s  {figures[-1][1]:7.0f} MB", flush=True)
        if elapsed >= 60 * minutes:
            stop.set()
    for worker in workers:
        worker.join()
    if failures:
        raise failures[0]
    after_a_minute = [rss for elapsed, rss in figures if elapsed >= 60]
    if after_a_minute:
        print(f"RSS grew by {after_a_minute[-1] - after_a_minute[0]:.0f} MB after the first minute")


if __name__ == "__main__":
    main(float(sys.argv[1]) if len(sys.argv) > 1 else 8.0)
