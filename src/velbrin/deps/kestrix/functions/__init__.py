"""Reducers, interpolators, expressions and transforms that run inside the engine."""
