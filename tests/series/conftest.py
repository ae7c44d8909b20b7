import numpy as np
import pytest

from velbrin.deps.kestrix.data_structures.context import get_or_create


@pytest.fixture
def tsc():
    return get_or_create()


@pytest.fixture(params=range(3))
def rng(request):
    return np.random.default_rng(request.param)
