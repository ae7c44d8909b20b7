"""Times the kernels against their plain-Python twins, and all calculators together.

Run as `PYTHONPATH=tests python benchmarks/features.py`.
"""

import statistics
from functools import partial

import numpy as np
import scipy.stats
from statsmodels.tsa import stattools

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
    ours, twin = seconds(name, x), best_time(partial(getattr(twins, name), x))
    print(f"  {name:34}{ours * 1e3:10.3f} ms   twin {twin * 1e3:9.2f} ms {twin / ours:8.1f} times")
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
    for label, time in times.items():
        print(f"    {label:32}{time:8.3f} s {time / times['noise']:8.2f} times noise")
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


def main():
    kernels()
    approximate_entropy()
    overheads()
    all_calculators()


if __name__ == "__main__":
    main()
