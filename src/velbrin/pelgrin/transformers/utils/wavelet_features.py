"""The Haar wavelet transform."""

import numpy as np


def get_Haar_Wavelet(x):
    """Return the orthonormal Haar transform of a series: as many coefficients as it has values.

    The overall approximation comes first, then the details from the coarsest level to the finest. Where a
    level has an odd length, its last value moves on to the next level unpaired, so the transform keeps the
    energy of the series, and can be inverted, at every length.
    """
    level = np.array(x, dtype=np.float64)
    details = []
    while len(level) > 1:
        paired = len(level) // 2 * 2
        left, right = level[0:paired:2], level[1:paired:2]
        details.append((left - right) / np.sqrt(2))
        level = np.concatenate([(left + right) / np.sqrt(2), level[paired:]])
    return np.concatenate([level, *reversed(details)])
