"""Slow and obvious forms of the reducers that the scientific libraries lack."""

import functools
import math

import numpy as np
from scipy.spatial.distance import cdist


def distance_covariance(x, y):
    def centred(values):
        distances = cdist(np.c_[values], np.c_[values])
        return distances - distances.mean(0) - distances.mean(1, keepdims=True) + distances.mean()

    return math.sqrt((centred(x) * centred(y)).mean())


def distance_correlation(x, y):
    return distance_covariance(x, y) / math.sqrt(distance_covariance(x, x) * distance_covariance(y, y))


def mutual_information(x, y):
    pairs = list(zip(x, y))
    ratios = [pairs.count((a, b)) * len(x) / (np.sum(x == a) * np.sum(y == b)) for a, b in pairs]
    return np.log(ratios).mean()


def edit_distance(x, y):
    @functools.cache
    def between(i, j):
        if i == 0 or j == 0:
            return i + j
        options = [between(i - 1, j) + 1, between(i, j - 1) + 1]
        options.append(between(i - 1, j - 1) + (x[i - 1] != y[j - 1]))
        if i > 1 and j > 1 and x[i - 1] == y[j - 2] and x[i - 2] == y[j - 1]:
            options.append(between(i - 2, j - 2) + 1)
        return min(options)

    return between(len(x), len(y))


def jaro_winkler(x, y):
    reach = max(len(x), len(y)) // 2 - 1
    taken = {}
    for i, value in enumerate(x):
        for j, other in enumerate(y):
            if abs(i - j) <= reach and j not in taken and value == other:
                taken[j] = value
                break
    matches = len(taken)
    swaps = sum(value != y[j] for value, j in zip(taken.values(), sorted(taken))) / 2
    jaro = (matches / len(x) + matches / len(y) + (matches - swaps) / matches) / 3
    prefix = np.cumprod(x[:4] == y[:4]).sum()
    return 1 - (jaro + prefix * 0.1 * (1 - jaro))


def warping_distance(x, y, inside=lambda i, j: True):
    totals = np.full((len(x) + 1, len(y) + 1), np.inf)
    totals[0, 0] = 0
    for i, j in np.ndindex(len(x), len(y)):
        if inside(i, j):
            totals[i + 1, j + 1] = abs(x[i] - y[j]) + min(totals[i, j], totals[i, j + 1], totals[i + 1, j])
    return totals[-1, -1]


def parallelogram(size, reach, peak):
    """The band between two series of ``size`` values, as a test of a cell."""

    def width(i, corner):
        return np.interp(i + 0.5, [0, corner * size, size], [0, reach, 0])

    return lambda i, j: -width(i, 1 - peak) <= j - i <= width(i, peak)
