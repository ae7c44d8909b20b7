"""A failure in the user's code keeps its traceback through the engine, whichever adapter called it."""

import traceback

import pytest
from velbrin.deps.kestrix.data_structures.io.Lomrey import Lomrey

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.transforms import UnaryTransform
from velbrin.deps.kestrix.functions import reducers


class Boom(Exception):
    pass


def fail(*arguments):
    raise Boom("raised by the user's own code")


class FailingTransform(UnaryTransform):
    def evaluate(self, series, start, end, inclusive_bounds):
        fail()


class FailingReader(Lomrey):
    def read(self, start, end, inclusive):
        fail()

    def start(self):
        return 0

    def end(self):
        return 2

    def close(self):
        pass


class FailingWriter:
    def write(self, observations, encode_value, options):
        fail()


def series():
    return kestrix.time_series([1.0, 2.0, 3.0])


EVALUATIONS = {
    "map": lambda: series().map(fail).collect(),
    "filter": lambda: series().filter(fail).collect(),
    "map_with_index": lambda: series().map_with_index(fail).collect(),
    "join": lambda: series().inner_join(series(), fail).collect(),
    "interpolator": lambda: kestrix.time_series([1.0, None, 3.0]).fillna(fail).collect(),
    "transform": lambda: series().transform(FailingTransform()).collect(),
    "distance": lambda: series().reduce(series(), reducers.dtw(fail)),
    "matcher": lambda: series().reduce(series(), reducers.dl(fail)),
    "reader": lambda: kestrix.time_series(FailingReader()).collect(),
    "writer": lambda: series().write().save(FailingWriter()),
    "reduce": lambda: series().map(fail).reduce(reducers.sum()),
    "print": lambda: series().map(fail).print(),
    "len": lambda: len(series().map(fail)),
}


def user_error(error):
    while error is not None and not isinstance(error, Boom):
        error = error.__cause__ or error.__context__
    return error


@pytest.mark.parametrize("evaluate", EVALUATIONS.values(), ids=EVALUATIONS.keys())
def test_the_users_failing_line_is_in_the_printed_error(evaluate):
    with pytest.raises(Exception) as raised:
        evaluate()
    error = user_error(raised.value)
    assert error is not None, f"the user's error is lost: {raised.value!r}"
    printed = "".join(traceback.format_exception(type(raised.value), raised.value, raised.tb))
    assert 'raise Boom("raised by the user\'s own code")' in printed
    assert ", in fail\n" in "".join(traceback.format_tb(error.__traceback__))
