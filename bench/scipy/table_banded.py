"""The SciPy peer of bench_table_block_bench: the same coupled model,
x_i^3 + x_i - 0.3 x_(i-1) - 0.3 x_(i+1) = a + i/10 (i = 1..N, a from 1 to 10 over
the runs), solved run by run from the same guesses by Newton's method with the
analytic tridiagonal Jacobian and scipy.linalg.solve_banded.

    table_banded.py RUNS N GUESS

prints one line: the processor seconds of the loop over the runs (the set-up left
out) and x_1 and x_N of the last run, for the bench to compare with its own."""
import sys
import time

import numpy as np
from scipy.linalg import solve_banded


def main():
    runs, n, guess = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    i = np.arange(1, n + 1)
    band = np.zeros((3, n))
    band[0, 1:] = -0.3
    band[2, :-1] = -0.3
    padded = np.zeros(n + 2)
    start = time.process_time()
    for r in range(runs):
        a = 1 + 9.0 * r / (runs - 1) if runs > 1 else 1.0
        x = np.full(n, guess)
        for _ in range(50):
            padded[1:-1] = x
            f = x ** 3 + x - 0.3 * padded[:-2] - 0.3 * padded[2:] - (a + i / 10.0)
            band[1] = 3 * x ** 2 + 1
            dx = solve_banded((1, 1), band, -f)
            x += dx
            if np.max(np.abs(dx)) < 1e-9 * max(1.0, np.max(np.abs(x))):
                break
    seconds = time.process_time() - start
    print("%.6f %.15g %.15g" % (seconds, x[0], x[-1]))


main()
