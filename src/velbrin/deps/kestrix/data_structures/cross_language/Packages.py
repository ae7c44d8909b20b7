class Packages:
    """The base of a bridge's package roots: ``java`` of the class library, ``time_series`` of the engine."""
