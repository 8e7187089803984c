"""The SciPy side of the comparison, one solve per process, so that its time is
measured the way qelsolve's is: the whole process, interpreter and imports included.

    solvers.py bratu METHOD N LAMBDA GUESS OUT   METHOD: fsolve, krylov or newton
    solvers.py table RUNS UNKNOWNS GUESS OUT     1,000 fsolve calls, analytic Jacobian

The solution is written to OUT, one value a line (a table: one run a line, the input
a first), followed by a line "status OK" or "status FAILED reason".
"""
import sys

import numpy as np


def bratu_residual(u, h, lam):
    p = np.concatenate(([0.0], u, [0.0]))
    return (p[:-2] - 2.0 * p[1:-1] + p[2:]) / (h * h) + lam * np.exp(u)


def solve_bratu(method, n, lam, guess):
    h = 1.0 / (n + 1)
    u0 = np.full(n, guess)
    f = lambda u: bratu_residual(u, h, lam)
    if method == "fsolve":
        from scipy.optimize import fsolve
        u, info, ier, msg = fsolve(f, u0, full_output=True)
        return u, ier == 1, msg
    if method == "krylov":
        from scipy.optimize import newton_krylov
        try:
            return newton_krylov(f, u0, f_tol=1e-6), True, ""
        except Exception as e:  # NoConvergence, which scipy.optimize does not export
            return u0, False, type(e).__name__
    if method == "newton":
        # Newton's method with the analytic tridiagonal Jacobian, factorised sparse.
        import scipy.sparse as sp
        from scipy.sparse.linalg import spsolve
        off = np.full(n - 1, 1.0 / (h * h))
        u = u0.copy()
        for _ in range(50):
            r = f(u)
            jac = sp.diags([off, -2.0 / (h * h) + lam * np.exp(u), off], [-1, 0, 1], format="csc")
            du = spsolve(jac, -r)
            u += du
            if np.max(np.abs(du)) < 1e-9 * max(1.0, np.max(np.abs(u))) and np.max(np.abs(f(u))) < 1e-6:
                return u, True, ""
        return u, False, "50 iterations"
    raise SystemExit("unknown method " + method)


def solve_table(runs, unknowns, guess):
    # x_i^3 + x_i - 0.3 x_(i-1) - 0.3 x_(i+1) = a + i/10, a from 1 to 10 over the runs;
    # every run from the same guesses.
    from scipy.optimize import fsolve
    i = np.arange(1, unknowns + 1)
    jac_off = np.full(unknowns - 1, -0.3)

    def f(x, a):
        p = np.concatenate(([0.0], x, [0.0]))
        return x ** 3 + x - 0.3 * p[:-2] - 0.3 * p[2:] - (a + i / 10.0)

    def jac(x, a):
        return np.diag(3 * x ** 2 + 1) + np.diag(jac_off, 1) + np.diag(jac_off, -1)

    rows, ok, why = [], True, ""
    for r in range(runs):
        a = 1 + 9.0 * r / (runs - 1)
        x, info, ier, msg = fsolve(f, np.full(unknowns, guess), args=(a,), fprime=jac, full_output=True)
        if ier != 1:
            ok, why = False, "run %d: %s" % (r + 1, msg)
        rows.append([a] + list(x))
    return rows, ok, why


def main(argv):
    kind = argv[1]
    if kind == "bratu":
        method, n, lam, guess, out = argv[2], int(argv[3]), float(argv[4]), float(argv[5]), argv[6]
        u, ok, why = solve_bratu(method, n, lam, guess)
        lines = [repr(float(v)) for v in u]
    else:
        runs, unknowns, guess, out = int(argv[2]), int(argv[3]), float(argv[4]), argv[5]
        rows, ok, why = solve_table(runs, unknowns, guess)
        lines = ["\t".join(repr(float(v)) for v in row) for row in rows]
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
        f.write("status OK\n" if ok else "status FAILED " + why.replace("\n", " ") + "\n")


if __name__ == "__main__":
    main(sys.argv)
