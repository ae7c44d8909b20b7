"""Observations and their collections."""
