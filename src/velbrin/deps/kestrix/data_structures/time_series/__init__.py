"""Lazy series."""
