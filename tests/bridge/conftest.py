import pytest

from velbrin.deps.kestrix.data_structures.context import get_or_create


@pytest.fixture
def tsc():
    return get_or_create()


@pytest.fixture
def bridge(tsc):
    return tsc.java_bridge


@pytest.fixture
def engine(tsc):
    return tsc.packages.time_series
