"""The bridge between Python and the engine."""
