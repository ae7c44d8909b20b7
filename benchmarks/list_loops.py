"""The kernels' definitions once more, as the plain Python that runs fastest: loops over a list of floats.

The twins in `tests/twins.py` index NumPy arrays, as the definitions are stated, and each step of such a loop
makes a NumPy scalar. Over a list the same loops run many times faster, so the kernels are timed against both.
Each loop takes a list that is already made, with no NaN in it.
"""

import math

LEPS = 1e-20


def _mean(xs):
    return sum(xs) / len(xs)


def _std(xs):
    m = _mean(xs)
    return math.sqrt(sum((v - m) * (v - m) for v in xs) / len(xs))


def _sample_variance(xs):
    m = _mean(xs)
    return sum((v - m) * (v - m) for v in xs) / (len(xs) - 1)


def _median(xs):
    ordered = sorted(xs)
    half = len(ordered) // 2
    return ordered[half] if len(ordered) % 2 else (ordered[half - 1] + ordered[half]) / 2


def _quantile(ordered, share):
    position = share * (len(ordered) - 1)
    below = int(position)
    above = min(below + 1, len(ordered) - 1)
    return ordered[below] + (ordered[above] - ordered[below]) * (position - below)


def abs_energy(xs):
    return sum(v * v for v in xs)


def _longest_strike(xs, inside):
    if len(xs) < 2:
        return 0
    m = _mean(xs)
    longest = run = 0
    for v in xs:
        run = run + 1 if inside(v, m) else 0
        longest = max(longest, run)
    return longest


def longest_strike_below_mean(xs):
    return _longest_strike(xs, lambda v, m: v <= m)


def longest_strike_above_mean(xs):
    return _longest_strike(xs, lambda v, m: v >= m)


def outlier_segment_count(xs, consecutive=3):
    n = len(xs)
    if n < consecutive:
        return 0
    m, sigma = _mean(xs), _std(xs)
    low, high = m - 2 * sigma, m + 2 * sigma
    outside = [v < low or v > high for v in xs]
    windows = n - consecutive + 1
    return sum(all(outside[i : i + consecutive]) for i in range(windows)) / windows


def small_kurtosis(xs):
    n = len(xs)
    if n < 4:
        return math.nan
    m, s = _mean(xs), _std(xs)
    fourth = sum(((v - m) / s) ** 4 for v in xs)
    return n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * fourth - 3 * (n - 1) ** 2 / ((n - 2) * (n - 3))


def quantize(xs, quantiles=50):
    ordered = sorted(xs)
    levels = [_quantile(ordered, i / quantiles) for i in range(quantiles)]
    # `min` keeps the first of equally near levels, the lowest index.
    return [min(range(quantiles), key=lambda i: abs(levels[i] - v)) for v in xs]


def box_cox(xs, i_lambda=1):
    logs = [math.log(v if v >= LEPS else LEPS) for v in xs]
    if abs(i_lambda) <= 0.01:
        return logs
    return [(math.exp(g * i_lambda) - 1) / i_lambda for g in logs]


def relative_differencing(xs):
    floored = [v if abs(v) > LEPS else LEPS for v in xs]
    steps = [0.0]
    for before, now in zip(floored, floored[1:]):
        steps.append(min(max((now - before) / before, -1e8), 1e8))
    return steps


def ans_combe(xs):
    # math.sqrt refuses a negative number, where NumPy gives NaN.
    return [2 * math.sqrt(v + 0.375) if v >= -0.375 else math.nan for v in xs]


def fisher(xs):
    low, high = 1e-8 - 1.0, 1.0 - 1e-8
    return [math.atanh(min(max(v, low), high)) for v in xs]


def _tiles(xs, width):
    return [xs[k * width : (k + 1) * width] for k in range(len(xs) // width)]


def lumpiness(xs, width=2):
    if len(xs) < 2 * width or width <= 0:
        return 0
    return _sample_variance([_sample_variance(tile) for tile in _tiles(xs, width)])


def stability(xs, width=1):
    if len(xs) < 2 * width or width <= 0:
        return 0
    return _sample_variance([_mean(tile) for tile in _tiles(xs, width)])


def _crossing_points(xs, midline):
    below = [v <= midline for v in xs]
    return sum(a != b for a, b in zip(below, below[1:]))


def median_crossing_points(xs):
    return _crossing_points(xs, _median(xs))


def mean_crossing_points(xs):
    return _crossing_points(xs, _mean(xs))


def index_mass_quantile(xs, q=0.5):
    total = sum(abs(v) for v in xs)
    if total == 0:
        return math.nan
    running = 0.0
    for i, v in enumerate(xs):
        running += abs(v)
        if running / total >= q:
            return (i + 1) / len(xs)
    return 1 / len(xs)


def flat_spots(xs):
    low, high = min(xs), max(xs)
    if low == high:
        return math.nan
    # Ten bins of equal width, each closed on the right and the first on both sides.
    width = (high - low) / 10
    bins = [min(max(math.ceil((v - low) / width) - 1, 0), 9) for v in xs]
    longest = run = 1
    for before, now in zip(bins, bins[1:]):
        run = run + 1 if now == before else 1
        longest = max(longest, run)
    return longest


def cid_ce(xs):
    return math.sqrt(sum((b - a) * (b - a) for a, b in zip(xs, xs[1:])))


def approximate_entropy(xs, m=1, r=0.2):
    n = len(xs)
    if m in (n, n + 1):
        return math.nan

    def distance(a, b):
        return max([abs(u - v) for u, v in zip(a, b)])

    def phi(k):
        templates = [xs[i : i + k] for i in range(n - k + 1)]
        shares = [len([1 for b in templates if distance(a, b) <= r]) / (n - k + 1.0) for a in templates]
        return (n - k + 1.0) ** -1 * sum(math.log(share) for share in shares)

    return abs(phi(m + 1) - phi(m))
