"""Time-series tools for automated machine learning."""
