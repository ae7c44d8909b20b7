"""Series, readers and functions that the tests of the series share."""

from velbrin.deps.kestrix.data_structures.io.Lomrey import Lomrey

from velbrin.deps import kestrix

LOWEST, HIGHEST = -(2**63), 2**63 - 1


def pairs(observations):
    """The (tick, value) pairs of a collection, or of a whole series."""
    if hasattr(observations, "materialize"):
        observations = observations.materialize()
    return [(observation.time_tick, observation.value) for observation in observations]


def values(observations):
    return [value for _, value in pairs(observations)]


def ticks(observations):
    return [tick for tick, _ in pairs(observations)]


def series_of(tick_value_pairs, **options):
    items = list(tick_value_pairs)
    return kestrix.time_series([value for _, value in items], [tick for tick, _ in items], **options)


def irregular(rng, size=30, span=80, repeats=False, gaps=0.0):
    """Sorted (tick, value) pairs with distinct values, of which the share `gaps` is None."""
    drawn = sorted(rng.choice(span, size, replace=repeats).tolist())
    return [(tick, None if rng.random() < gaps else rng.random()) for tick in drawn]


class Counted:
    """A function that counts its calls."""

    def __init__(self, function=lambda value: value):
        self.function = function
        self.calls = 0

    def __call__(self, *arguments):
        self.calls += 1
        return self.function(*arguments)


class ListReader(Lomrey):
    """Like many real readers, it takes no notice of `inclusive`."""

    def __init__(self, tick_value_pairs):
        self.pairs = list(tick_value_pairs)
        self.requests = []

    def read(self, start, end, inclusive):
        self.requests.append((start, end, bool(inclusive)))
        return (kestrix.observation(tick, value) for tick, value in self.pairs if start <= tick <= end)

    def start(self):
        return self.pairs[0][0] if self.pairs else 0

    def end(self):
        return self.pairs[-1][0] if self.pairs else -1

    def close(self):
        self.pairs = None
