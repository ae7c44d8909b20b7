"""A small operator library: a class and its JSON schemas make a checked, documented operator."""
