"""Base classes of transforms written in Python, for `Quillon.transform`.

`evaluate` is asked for the output from tick `start` to tick `end`, and returns it as a `BoundQuillon`: from
`materialize`, or from a builder. For the whole series these are the first and last tick of the input.
"""


class UnaryTransform:
    """Makes a series from one series."""

    def evaluate(self, series, start, end, inclusive_bounds):
        raise NotImplementedError(f"{type(self).__name__} must define evaluate")


class BinaryTransform:
    """Makes a series from two series."""

    def evaluate(self, left, right, start, end, inclusive_bounds):
        raise NotImplementedError(f"{type(self).__name__} must define evaluate")
