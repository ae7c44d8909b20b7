"""What the benchmarks share."""

import time


def best_time(run, budget=0.3):
    """Return the shortest time of `run()` in seconds, repeating it for about `budget` seconds."""
    best = float("inf")
    deadline = time.perf_counter() + budget
    while True:
        start = time.perf_counter()
        run()
        end = time.perf_counter()
        best = min(best, end - start)
        if end >= deadline:
            return best
