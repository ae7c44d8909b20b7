"""Feature calculators for one-dimensional series: see the module ``functions``."""
