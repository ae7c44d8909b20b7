"""Times the kernels against their plain-Python twins and the same loops over lists, and all calculators.

Run as `PYTHONPATH=tests python benchmarks/features.py`.
"""

import os
import statistics
import subprocess
import sys
import threading
import time
from contextlib import contextmanager
from functools import partial

import numpy as np
import scipy.stats
from statsmodels.tsa import stattools

import list_loops
import twins
from timing import best_time
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

KERNELS = [
    "abs_energy",
    "longest_strike_below_mean",
    "longest_strike_above_mean",
    "outlier_segment_count",
    "small_kurtosis",
    "quantize",
    "box_cox",
    "relative_differencing",
    "ans_combe",
    "fisher",
    "lumpiness",
    "stability",
    "median_crossing_points",
    "mean_crossing_points",
    "index_mass_quantile",
]

LIBRARY_CALLS = {
    "mean": np.mean,
    "median": np.median,
    "skew": scipy.stats.skew,
    "z_score": scipy.stats.zscore,
    "auto_covariance": stattools.acovf,
    "augmented_dickey_fuller_teststat": stattools.adfuller,
}


def noise(length):
    return np.random.default_rng(0).normal(size=length)


def seconds(name, x, budget=0.3):
    return best_time(partial(getattr(functions, name), x), budget)


def against_twin(name, x):
    """Time a kernel against its twin, which loops over the array, and against the same loop over a list."""
    xs = x.tolist()
    loop = getattr(list_loops, name)
    # A loop that computed something else would time nothing worth knowing.
    np.testing.assert_allclose(loop(xs), getattr(functions, name)(x), rtol=1e-9)
    ours = seconds(name, x)
    twin, over_list = best_time(partial(getattr(twins, name), x)), best_time(partial(loop, xs))
    print(
        f"  {name:34}{ours * 1e3:10.3f} ms   twin {twin * 1e3:9.2f} ms {twin / ours:8.1f} times"
        f"   list loop {over_list * 1e3:9.2f} ms {over_list / ours:8.1f} times"
    )
    return twin / ours


def kernels():
    print("Kernels at 10,000 values (to reach: each 5 times its twin, 25 times in the geometric mean)")
    x = noise(10_000)
    ratios = [against_twin(name, x) for name in KERNELS]
    print(f"  least {min(ratios):.1f} times, geometric mean {statistics.geometric_mean(ratios):.1f} times")
    print("Kernels that finish what a library does (no target)")
    against_twin("flat_spots", x)
    against_twin("cid_ce", x)


def tied_series(length):
    rng = np.random.default_rng(0)
    return {
        "noise": noise(length),
        "constant": np.zeros(length),
        "alternating 0 and 1": np.arange(length) % 2,
        "three levels": rng.integers(0, 3, size=length),
        "Poisson counts": rng.poisson(4, size=length),
    }


def approximate_entropy():
    print("Approximate entropy at 1,000 values (to reach: 500 times its twin)")
    against_twin("approximate_entropy", noise(1_000))
    print("  at 100,000 values (to reach: each within 1.5 times noise)")
    times = {label: seconds("approximate_entropy", x) for label, x in tied_series(100_000).items()}
    for label, taken in times.items():
        print(f"    {label:32}{taken:8.3f} s {taken / times['noise']:8.2f} times noise")
    print(f"  at 1,000,000 values of noise: {seconds('approximate_entropy', noise(1_000_000)):.2f} s")


def overheads():
    print("Calculators against the bare library call, at 1,000 values")
    x = noise(1_000)
    for name, routine in LIBRARY_CALLS.items():
        ours, bare = seconds(name, x), best_time(partial(routine, x))
        print(f"  {name:34}{ours * 1e3:10.3f} ms   bare {bare * 1e3:9.3f} ms")


def all_calculators():
    x = noise(1_000)
    times = {
        name: seconds(name, x, budget=0.05)
        for name, value in vars(functions).items()
        if type(value) is type(functions.mean) and not name.startswith("_")
    }
    print(f"All {len(times)} calculators at 1,000 values: {sum(times.values()):.3f} s (the aim: 0.3 s)")
    for name in sorted(times, key=times.get, reverse=True)[:10]:
        print(f"  {name:34}{times[name] * 1e3:10.3f} ms")


# The calculators that reach the linear-algebra library.
LINEAR_ALGEBRA = [
    "ar_coefficient",
    "augmented_dickey_fuller_teststat",
    "augmented_dickey_fuller_p_value",
    "augmented_dickey_fuller_used_lag",
    "svd_entropy",
    "friedrich_coefficients",
    "max_langevin_fixed_point",
]


@contextmanager
def other_cores_busy():
    """Keep every core but one busy, as the other workers of a process pool would."""
    # Interpreters of their own: forked ones would share this process's pages, and make each of its first
    # writes to them a copy.
    spin = [sys.executable, "-c", "while True: pass"]
    spinners = [subprocess.Popen(spin) for _ in range((os.cpu_count() or 2) - 1)]
    time.sleep(0.5)
    try:
        yield
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()


def all_seconds(x):
    return sum(
        seconds(name, x, budget=0.05)
        for name, value in vars(functions).items()
        if type(value) is type(functions.mean) and not name.startswith("_")
    )


def on_a_worker_thread(measure):
    """What `measure` gives when a thread of its own calls it, as a pool of threads would."""
    result = []
    worker = threading.Thread(target=lambda: result.append(measure()))
    worker.start()
    worker.join()
    return result[0]


def busy_cores():
    threads = os.environ.get("OPENBLAS_NUM_THREADS", "the default")
    print(f"Linear algebra at 1,000 values, idle and with the other cores busy ({threads} BLAS threads;")
    print("to reach: at most 2 times as long, from the main thread and from a worker thread)")
    x = noise(1_000)

    def linear_algebra():
        # The best of a second's calls, as a machine that others share seldom keeps its cores busy for long.
        times = {name: seconds(name, x, budget=1) for name in LINEAR_ALGEBRA}
        times["all calculators"] = all_seconds(x)
        return times

    idle = linear_algebra()
    with other_cores_busy():
        busy = linear_algebra()
        # The main thread has set the limit before, and some releases of threadpoolctl let it alone set
        # the next.
        worker = on_a_worker_thread(linear_algebra)
    print(f"  {'':34}{'idle':>10} {'busy':>10} {'':6} {'worker':>10}")
    for name in idle:
        ratio, worker_ratio = busy[name] / idle[name], worker[name] / idle[name]
        print(
            f"  {name:34}{idle[name] * 1e3:7.3f} ms {busy[name] * 1e3:7.3f} ms {ratio:6.2f} times"
            f" {worker[name] * 1e3:7.3f} ms {worker_ratio:6.2f} times"
        )


def main():
    kernels()
    approximate_entropy()
    overheads()
    all_calculators()
    busy_cores()


if __name__ == "__main__":
    main()
