"""The kernels give what their plain-Python twins give, to the last bit."""

import math
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import twins
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan, inf = np.nan, np.inf
rng = np.random.default_rng(7)
noise = rng.normal(size=40)

SERIES = {
    "long, with heavy tails": rng.standard_t(2, size=700),
    "walk": rng.normal(size=120).cumsum(),
    "outlying runs": np.r_[noise, 30, 31, -30, 32, noise, -33, 34],
    "tenths, where rounding decides what is near": rng.integers(-8, 8, size=90) / 10,
    "integers with ties": rng.integers(-3, 4, size=80),
    "integers beyond a double's digits": 2**60 + rng.integers(0, 3, size=30),
    "around the floor": np.array([0.0, -1e-21, 5.0, 1e-20, -0.0, 2e-20, -0.375, -1.0, 1.0]),
    "NaN inside": np.r_[noise[:9], nan, nan, noise[9:]],
    "NaN last": np.r_[noise, nan],
    "infinite": np.r_[noise[:9], inf, inf, noise[9:], -inf],
    "infinite last": np.r_[noise, inf],
    "constant": np.full(6, 0.1),
    "zeros": np.zeros(5, dtype=np.int64),
    "two values": np.array([1.0, 2.0]),
    "one value": np.array([3]),
}

OPTIONS = {
    "abs_energy": [()],
    "longest_strike_below_mean": [()],
    "longest_strike_above_mean": [()],
    "outlier_segment_count": [(), (1,), (2,), (0,), (-3,)],
    "small_kurtosis": [()],
    "quantize": [(), (1,), (4,)],
    "box_cox": [(), (0,), (-0.01,), (0.0100001,), (-2.5,)],
    "relative_differencing": [()],
    "ans_combe": [()],
    "fisher": [()],
    "lumpiness": [(), (1,), (7,), (19,), (300,), (0,)],
    "stability": [(), (3,), (8,), (129,), (-1,)],
    "median_crossing_points": [()],
    "mean_crossing_points": [()],
    "flat_spots": [()],
    "index_mass_quantile": [(), (0,), (0.9,), (1,), (1.5,)],
    "cid_ce": [()],
    "approximate_entropy": [(), (2, 0.3), (3, 1), (5, 2), (1, 0), (2, inf), (1, -1), (1, nan)],
}

# The twins' integer sums wrap around on these, and the twin of approximate_entropy takes seconds.
LEFT_OUT = {
    ("abs_energy", "integers beyond a double's digits"),
    ("approximate_entropy", "long, with heavy tails"),
}


@pytest.mark.parametrize("name", OPTIONS)
def test_kernel_agrees_with_its_twin(name):
    # NumPy's fourth power depends on the processor in its last bit.
    tolerance = 1e-14 if name == "small_kurtosis" else 0
    for label, x in SERIES.items():
        if (name, label) in LEFT_OUT:
            continue
        for options in OPTIONS[name]:
            actual = getattr(functions, name)(x, *options, ignore_nan=False)
            expected = getattr(twins, name)(x, *options)
            np.testing.assert_allclose(actual, expected, rtol=tolerance, err_msg=f"{label}, {options}")
            assert np.asarray(actual).dtype == np.asarray(expected).dtype, (label, options)


@pytest.mark.parametrize("name", ["lumpiness", "stability"])
@pytest.mark.parametrize(
    "x",
    [rng.integers(-(10**17), 10**17, size=30_000), rng.normal(size=30_000) + 1e6],
    ids=["int64", "float64"],
)
def test_tiles_longer_than_numpys_buffer_are_summed_as_numpy_sums_them(name, x):
    for width in (8192, 9000, 15_000):
        assert getattr(functions, name)(x, width) == getattr(twins, name)(x, width), width


def test_small_kurtosis_takes_fourth_powers_as_numpy_does():
    z = rng.normal(size=100_000)
    if not np.array_equal(z**4, [math.pow(v, 4) for v in z]):
        pytest.skip("NumPy's power on this processor is not the C library's")
    for length in rng.integers(4, 60, size=3_000):
        x = rng.standard_t(3, size=length)
        assert functions.small_kurtosis(x) == twins.small_kurtosis(x), x


@pytest.mark.parametrize(
    "x",
    [
        # A double would drop each 1 that follows 2**53.
        np.r_[2**53, np.ones(9, dtype=np.int64), 2**53, 3],
        np.r_[-(2**63), 2**63 - 1, np.ones(40, dtype=np.int64), -(2**63)],
        rng.integers(2**55, 2**56, size=50) * rng.choice([-1, 1], size=50),
    ],
    ids=["ones after 2**53", "beyond 64 bits", "large, of both signs"],
)
def test_index_mass_quantile_sums_integers_exactly(x):
    for q in (0.5, 0.5 + 2.0**-53, 0.75, 1):
        assert functions.index_mass_quantile(x, q) == twins.index_mass_quantile(x, q), q


TIED = {
    "noise": rng.normal(size=150),
    "constant": np.zeros(150),
    "alternating 0 and 1": np.arange(150) % 2,
    "three levels": rng.integers(0, 3, size=150),
    "Poisson counts": rng.poisson(4, size=150),
    "tenths": rng.integers(-5, 5, size=150) / 10,
    "levels with NaN and infinities": rng.choice([0.0, 0.1, 0.3, nan, inf, -inf], size=150),
    "one value": np.array([2.5]),
    "two values": np.array([1, 1]),
}


@pytest.mark.parametrize("label", TIED)
def test_approximate_entropy_of_tied_values_is_that_of_its_twin(label):
    x = TIED[label]
    for options in [(), (1, 0), (1, 0.1), (1, 1), (1, inf), (2, 0.2)]:
        expected = twins.approximate_entropy(x, *options)
        np.testing.assert_array_equal(functions.approximate_entropy(x, *options, ignore_nan=False), expected)


def test_kernels_read_the_floor_when_called(monkeypatch):
    monkeypatch.setattr(functions, "LEPS", 2.0)
    assert functions.box_cox([1, 4], 0) == pytest.approx(np.log([2, 4]))
    assert list(functions.relative_differencing([-1, 3])) == [0, 0.5]


def test_approximate_entropy_of_a_long_series_nears_its_limit():
    # Two uniform values lie within r of each other with a chance of 2r, a little less near the ends.
    x = np.random.default_rng(1).uniform(size=100_000)
    assert functions.approximate_entropy(x, r=0.01) == pytest.approx(-np.log(0.02), abs=0.05)


@pytest.mark.parametrize(
    "call", ["approximate_entropy(np.zeros(300_000), m=2)", "approximate_entropy(np.zeros(30_000), m=10_000)"]
)
def test_ctrl_c_ends_a_kernel_that_would_run_for_an_hour(call):
    script = (
        "import signal, numpy as np\n"
        f"from {functions.__name__} import approximate_entropy\n"
        "signal.signal(signal.SIGINT, signal.default_int_handler)\n"
        "try:\n"
        "    print('started', flush=True)\n"
        f"    {call}\n"
        "except KeyboardInterrupt:\n"
        "    print('interrupted')\n"
    )
    with subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True) as child:
        try:
            assert child.stdout.readline() == "started\n"
            time.sleep(0.5)
            child.send_signal(signal.SIGINT)
            assert child.communicate(timeout=60)[0] == "interrupted\n"
        finally:
            child.kill()
