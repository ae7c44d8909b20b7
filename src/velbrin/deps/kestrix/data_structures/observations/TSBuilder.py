class TSBuilder:
    """Base class of the builders of observation collections."""

    def __init__(self, tsc):
        self._tsc = tsc
