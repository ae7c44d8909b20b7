"""The transforms of this package, declared as operators of `ombry`."""
