"""Tables of calls of the calculators, each written as `call(name, arguments...)` beside its result."""

import numpy as np
import pytest

from velbrin.pelgrin.transformers.feature_engineering.quillon import functions


class call:
    def __init__(self, name, *arguments, **keywords):
        self.name, self.arguments, self.keywords = name, arguments, keywords

    def __call__(self):
        return getattr(functions, self.name)(*self.arguments, **self.keywords)


def cases(*rows):
    """Parametrize a test over pairs of a call and what is expected of it."""
    return pytest.mark.parametrize("case, expected", rows, ids=[case.name for case, _ in rows])


def check(case, expected):
    """An exception class must be raised. Numbers must agree in shape, in kind and to five digits."""
    if isinstance(expected, type):
        with pytest.raises(expected):
            case()
        return
    actual, expected = np.asarray(case()), np.asarray(expected)
    assert (actual.shape, actual.dtype.kind) == (expected.shape, expected.dtype.kind)
    np.testing.assert_allclose(actual, expected, rtol=2e-5, atol=1e-12)
