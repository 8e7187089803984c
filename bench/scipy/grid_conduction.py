"""The SciPy peer of bench_grid_conduction_bench: the same steady conduction grid,
k x k unknowns T[i,j] with five-point differences, T fixed on the edges (100 at i = 0,
20 at i = k+1 and j = k+1, 50 at j = 0) and a source q h^2 / k_c, assembled as a CSC
matrix and solved by scipy.sparse.linalg.spsolve (its default, SuperLU with COLAMD).

    grid_conduction.py K

prints one line: the seconds of spsolve alone (the assembly left out) and the value at
the middle of the grid, T[(K+1)/2, (K+1)/2], for the bench to compare with its own.
The bench runs it once a round, alternating with its own solve."""
import sys
import time

import numpy as np
import scipy.sparse as sp
from scipy.sparse.linalg import spsolve

Q, CONDUCTIVITY, H = 1000.0, 15.0, 0.01
TOP, BOTTOM, LEFT, RIGHT = 100.0, 20.0, 50.0, 20.0


def main():
    k = int(sys.argv[1])
    n = k * k
    ones = np.ones(k)
    line = sp.diags([ones[1:], -4.0 * ones, ones[1:]], [-1, 0, 1])
    across = sp.diags([ones[1:], ones[1:]], [-1, 1])
    a = (sp.kron(sp.identity(k), line) + sp.kron(across, sp.identity(k))).tocsc()
    b = np.full((k, k), -Q * H * H / CONDUCTIVITY)
    b[0, :] -= TOP
    b[-1, :] -= BOTTOM
    b[:, 0] -= LEFT
    b[:, -1] -= RIGHT
    t = time.process_time()
    x = spsolve(a, b.ravel())
    seconds = time.process_time() - t
    middle = (k + 1) // 2
    print("%.6f %.15g" % (seconds, x[(middle - 1) * k + middle - 1]))


main()
