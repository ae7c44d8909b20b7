"""A slow and obvious twin, in plain Python, of each calculator that rests on a kernel.

The tests hold the kernels to their results, and the benchmark to their times. A twin takes an array that is
already prepared: it checks nothing, and drops no NaN.
"""

import itertools

import numpy as np
import pandas as pd

LEPS = 1e-20


def abs_energy(x):
    return sum(x * x)


def _longest_strike(flags):
    runs = [len(list(run)) for key, run in itertools.groupby(flags) if key == 1] if len(flags) > 1 else []
    return np.max(runs or [0])


def longest_strike_below_mean(x):
    return _longest_strike(x <= np.mean(x))


def longest_strike_above_mean(x):
    return _longest_strike(x >= np.mean(x))


def outlier_segment_count(x, consecutive=3):
    n = len(x)
    if n < consecutive:
        return 0
    sigma, m = np.std(x), np.mean(x)
    count = 0
    for i in range(n - consecutive + 1):
        flag = False
        for j in range(consecutive):
            flag = x[i + j] > m + 2 * sigma or x[i + j] < m - 2 * sigma
            if not flag:
                break
        if flag:
            count += 1
    return count * 1.0 / (n - consecutive + 1)


def small_kurtosis(x):
    n = len(x)
    if n < 4:
        return np.nan
    s = sum(((x - np.mean(x)) / np.std(x)) ** 4)
    c1 = float(n * (n + 1)) / ((n - 1) * (n - 2) * (n - 3))
    c2 = float(3 * (n - 1) ** 2) / ((n - 2) * (n - 3))
    return c1 * s - c2


def quantize(x, quantiles=50):
    sig = pd.Series(x)
    curve = pd.Series(range(quantiles)).apply(lambda i: sig.quantile(i / quantiles)).to_dict()
    return sig.apply(lambda z: min(curve, key=lambda y: abs(float(curve[y]) - z))).values


def box_cox(x, i_lambda=1):
    logs = pd.Series(x).apply(lambda v: np.log(LEPS if LEPS > v else v))
    if abs(i_lambda) <= 0.01:
        return logs.values
    return ((np.exp(logs * i_lambda) - 1) / i_lambda).values


def relative_differencing(x):
    floored = pd.Series(x).apply(lambda v: v if abs(v) > LEPS else LEPS)
    previous = floored.shift(1)
    steps = (floored - previous) / previous
    steps.iloc[0] = 0.0
    return steps.clip(-1e8, 1e8).values


def ans_combe(x):
    return pd.Series(x).apply(lambda v: 2 * np.sqrt(v + 0.375)).values


def fisher(x):
    return pd.Series(x).apply(lambda v: np.arctanh(np.clip(v, 1e-8 - 1.0, 1.0 - 1e-8))).values


def _variance_across_tiles(x, width, statistic):
    if len(x) < 2 * width or width <= 0:
        return 0
    return np.var([statistic(x[k * width : (k + 1) * width]) for k in range(len(x) // width)], ddof=1)


def lumpiness(x, width=2):
    return _variance_across_tiles(x, width, lambda tile: np.var(tile, ddof=1))


def stability(x, width=1):
    return _variance_across_tiles(x, width, np.mean)


def _crossing_points(x, midline):
    below = list(map(lambda z: bool(z <= midline), x))
    p1, p2 = np.array(below[:-1], dtype=bool), np.array(below[1:], dtype=bool)
    return np.sum((p1 & ~p2) | (p2 & ~p1))


def median_crossing_points(x):
    return _crossing_points(x, np.median(x))


def mean_crossing_points(x):
    return _crossing_points(x, np.mean(x))


def flat_spots(x):
    try:
        bins = pd.cut(x, 10, include_lowest=True, labels=False)
    except ValueError:
        return np.nan
    return max(sum(1 for _ in run) for _, run in itertools.groupby(bins))


def index_mass_quantile(x, q=0.5):
    # Python's integers neither wrap around nor round; NumPy divides them as doubles.
    abs_x = [abs(int(v)) for v in x] if x.dtype.kind == "i" else np.abs(x)
    total = sum(abs_x)
    if total == 0:
        return np.nan
    shares = np.array([float(s) / float(total) for s in itertools.accumulate(abs_x)])
    return (np.argmax(shares >= q) + 1) / len(x)


def cid_ce(x):
    steps = np.diff(x).astype(float)
    return np.sqrt(np.dot(steps, steps))


def approximate_entropy(x, m=1, r=0.2):
    n = len(x)
    if m in (n, n + 1):
        return np.nan

    def distance(a, b):
        return max([abs(u - v) for u, v in zip(a, b)])

    def phi(k):
        templates = [[x[j] for j in range(i, i + k)] for i in range(n - k + 1)]
        shares = [len([1 for b in templates if distance(a, b) <= r]) / (n - k + 1.0) for a in templates]
        return (n - k + 1.0) ** -1 * sum(np.log(shares))

    return abs(phi(m + 1) - phi(m))
