"""Writes blocks.ref: the solutions of the sparse blocks that SparseLinearTest builds
(the same formulas, in the same order), each solved by scipy.sparse.linalg.spsolve in
double precision and checked by its residual. Run: /usr/bin/python3 blocks.py"""
import math
import numpy as np
import scipy.sparse as sp
from scipy.sparse.linalg import spsolve


def grid(k, mult, convection):
    # Five-point differences on a k x k grid; the equation of node p stands in row
    # (p * mult) % n, so that the rows come in no order of the grid.
    n = k * k
    a = {}
    for i in range(k):
        for j in range(k):
            p = i * k + j
            r = (p * mult) % n
            a[(r, p)] = -4.0 - 0.01 * (p % 7) - convection
            for di, dj, w in ((-1, 0, 1.0 + convection), (1, 0, 1.0), (0, -1, 1.0 - 0.05 * (p % 3)), (0, 1, 1.0)):
                if 0 <= i + di < k and 0 <= j + dj < k:
                    a[(r, (i + di) * k + j + dj)] = w
    return n, a


def scattered(n, dominant, window):
    # Rows of five entries in scattered columns, anywhere (window 0) or within window
    # of the row's own; with dominant, a large one in a column of its own, else a row's
    # largest shares its column with the next row's.
    a = {}
    for r in range(n):
        if dominant:
            a[(r, (r * 113) % n if window == 0 else (r + 3) % n)] = 10.0 + r % 5
        else:
            a[(r, r)] = 1.0 + 0.1 * (r % 3)
            a[(r, (r + 1) % n if r % 2 == 0 else r)] = 2.5
        for t in range(1, 5):
            f = r * r * 7 + 31 * t * t + 11 * t
            c = f % n if window == 0 else (r + f % (2 * window + 1) - window) % n
            a[(r, c)] = ((r * 37 + t * 101) % 200) / 100.0 - 1.0
    return n, a


CASES = [("grid", lambda: grid(20, 37, 0.0)), ("convection", lambda: grid(18, 29, 0.3)),
         ("scattered dominant", lambda: scattered(300, True, 0)), ("scattered shared", lambda: scattered(250, False, 0)),
         ("near dominant", lambda: scattered(300, True, 6)), ("near shared", lambda: scattered(250, False, 6))]

with open("blocks.ref", "w") as out:
    out.write("# case: n, then 'x POSITION VALUE' for every unknown (positions from 1)\n")
    for name, make in CASES:
        n, a = make()
        rows, cols, vals = zip(*[(r, c, v) for (r, c), v in a.items()])
        m = sp.csc_matrix((vals, (rows, cols)), shape=(n, n))
        b = np.array([((r * 13) % 17) - 8.0 for r in range(n)])
        x = spsolve(m, b)
        assert np.max(np.abs(m @ x - b)) < 1e-11, name
        cond = np.linalg.cond(m.toarray())
        out.write("case %s %d  # condition number %.3g\n" % (name, n, cond))
        for i, v in enumerate(x):
            out.write("x %d %.17g\n" % (i + 1, v))
