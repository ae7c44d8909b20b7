"""Forecasting models and their predictions."""
