"""Libraries that ship inside velbrin."""
