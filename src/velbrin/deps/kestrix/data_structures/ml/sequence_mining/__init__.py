"""Frequent subsequences."""
