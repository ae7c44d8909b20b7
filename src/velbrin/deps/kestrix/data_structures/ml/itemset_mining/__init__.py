"""Item sets and their models."""
