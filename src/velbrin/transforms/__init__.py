"""Transforms of tables whose rows follow one another in time."""
