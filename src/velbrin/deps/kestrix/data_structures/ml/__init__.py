"""Results of mining."""
