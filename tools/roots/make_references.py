#!/usr/bin/python3
"""Computes the reference roots of the models in tests/data/roots and writes there
references.tsv and each model file's variable information (NAME.var: its guesses and
bounds, which the model file reads with $INCLUDE).

    /usr/bin/python3 tools/roots/make_references.py [--check]

Each root comes from the model's own closed form or bracketed one-dimensional root
(models.py) and is then confirmed by mpmath's findroot at 50 digits, started from it
in scaled variables: the two must agree to 1E-35 and every equation must hold to 1E-40
of its largest term. --check only computes and prints each model's figures (also how
far a point whose residuals are 1E-6 of each equation's largest term may lie from the
root, where that exceeds the tolerance of 1E-5 the solver must converge beyond its
residual test).
"""
import os
import sys

import mpmath as mp
import numpy as np

from models import MODELS

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "data", "roots"))
RELATIVE_TOLERANCE = mp.mpf("1e-5")


def residual_of(terms):
    """The residual of an equation relative to its largest term (absolute where all vanish)."""
    largest = max(abs(t) for t in terms)
    total = sum(terms)
    return abs(total) / largest if largest > 0 else abs(total)


def size_of(m, name, value):
    """What the variable's tolerance is relative to: its root, or for a root of 0 its stated size."""
    if name in m.zero_scale:
        return mp.mpf(m.zero_scale[name])
    if value == 0:
        raise SystemExit(f"{m.name}: {name} has the root 0 and no stated size")
    return abs(value)


def confirm(m, root):
    """findroot from the root in scaled variables and equations: it must stay there."""
    names = m.unknowns
    worst = max(residual_of(t) for t in m.equations(root))
    if worst > mp.mpf(10) ** -40:
        raise SystemExit(f"{m.name}: the reference leaves a residual of {mp.nstr(worst, 3)}")
    if m.singular or m.banded:
        return  # no Newton step from a singular root; the large model is polished by its own Newton
    sizes = [size_of(m, n, root[n]) for n in names]
    scales = [max(abs(t) for t in terms) or 1 for terms in m.equations(root)]

    def scaled(*s):
        point = {n: si * size for n, si, size in zip(names, s, sizes)}
        return [sum(terms) / scale for terms, scale in zip(m.equations(point), scales)]

    found = mp.findroot(scaled, [root[n] / size for n, size in zip(names, sizes)])
    found = [found[i] for i in range(len(names))]
    for n, s, size in zip(names, found, sizes):
        if abs(s * size - root[n]) > mp.mpf(10) ** -35 * size:
            raise SystemExit(f"{m.name}: findroot moved {n} from {root[n]} to {s * size}")


def implied_error(m, root):
    """How far (relative to each variable's size) a point whose residuals are 1E-6 of each
    equation's largest term may lie from the root, to first order: |J^-1| * 1E-6 * s."""
    if m.singular or m.banded:
        return None
    names = m.unknowns
    sizes = [size_of(m, n, root[n]) for n in names]
    scales = [max(abs(t) for t in terms) or 1 for terms in m.equations(root)]
    jacobian = np.zeros((len(names), len(names)))
    for j, n in enumerate(names):
        h = sizes[j] * mp.mpf(10) ** -20
        up = dict(root, **{n: root[n] + h})
        down = dict(root, **{n: root[n] - h})
        for i, (a, b) in enumerate(zip(m.equations(up), m.equations(down))):
            jacobian[i, j] = float((sum(a) - sum(b)) / (2 * h) * sizes[j] / scales[i])
    bound = np.abs(np.linalg.inv(jacobian)) @ np.full(len(names), 1e-6)
    return max(bound)


def roots_of(m):
    if m.no_root:
        return []
    if m.roots:
        return m.roots()
    names = m.unknowns
    start = m.start or m.guess
    found = mp.findroot(lambda *x: [sum(t) for t in m.equations(dict(zip(names, x)))], [start[n] for n in names])
    found = [found[i] for i in range(len(names))]
    return [dict(zip(names, found))]


def number(x):
    return mp.nstr(x, 17, min_fixed=-4, max_fixed=17, strip_zeros=False) if x != 0 else "0"


def files_of(m):
    """(file name, factors, extra guesses, extra root, note) of the model's files."""
    yield m.name, {}, {}, {}, ""
    for twin in m.twins:
        yield f"{m.name}.{twin.suffix}", twin.factors, twin.extra_guesses, twin.extra_root, twin.note


def var_line(name, guess, bounds):
    low, high = bounds if bounds else (None, None)
    text = lambda x, inf: inf if x is None else repr(float(x))
    return "\t".join([name, repr(float(guess)), text(low, "-infinity"), text(high, "infinity"), "A3", "1", ""])


def write_table(name, comments, rows):
    """A table of roots in the corpus folder: its comment lines, the column names, the rows."""
    header = comments + ["\t".join(["model", "set", "variable", "root", "tolerance", "how"])]
    with open(os.path.join(FOLDER, name), "w", newline="") as out:
        out.write("".join(line + "\n" for line in header + ["\t".join(r) for r in rows]))


def main():
    check = "--check" in sys.argv[1:]
    rows = []
    for m in MODELS:
        roots = roots_of(m)
        for root in roots:
            confirm(m, root)
        if m.roots is None and not m.no_root:
            roots = [roots[0]]
        implied = [implied_error(m, r) for r in roots]
        figures = ", ".join("-" if e is None else f"{e:.2g}" for e in implied)
        print(f"{m.name}: {len(roots)} root(s); relative error 1E-6 residuals allow: {figures}")
        for file, factors, extra_guesses, extra_root, note in files_of(m):
            how = m.how + (f"; this file: {note}" if note else "")
            for name, size in m.zero_scale.items():
                how += f"; {name} matched to 1E-5 of {mp.nstr(size * mp.mpf(factors.get(name, 1)), 6)}"
            rows.append([file, "-", "-", "how", "-", how])
            if m.no_root:
                rows.append([file, "-", m.held or "-", "none", "-", m.no_root])
            if m.singular:
                rows.append([file, "-", "-", "singular", "-", m.singular])
            for index, root in enumerate(roots, 1):
                for name in m.unknowns:
                    factor = mp.mpf(factors.get(name, 1))
                    tolerance = RELATIVE_TOLERANCE * size_of(m, name, root[name]) * factor
                    rows.append([file, str(index), name, number(root[name] * factor), mp.nstr(tolerance, 3), ""])
                for name, value in extra_root.items():
                    rows.append([file, str(index), name, number(value), mp.nstr(RELATIVE_TOLERANCE * abs(value), 3), ""])
            if not check:
                lines = [var_line(n, m.guess[n] * float(factors.get(n, 1)),
                                  tuple(None if b is None else b * float(factors.get(n, 1)) for b in m.bounds[n])
                                  if n in m.bounds else None) for n in m.unknowns if n in m.guess]
                lines += [var_line(n, g, None) for n, g in extra_guesses.items()]
                with open(os.path.join(FOLDER, file + ".var"), "w", newline="") as out:
                    out.write("".join(line + "\r\n" for line in lines))
    if check:
        return
    header = [
        "# The reference roots of the models in this folder, made by tools/roots/make_references.py",
        "# (run with /usr/bin/python3; it writes this file and the .var files again).",
        "# model: the file MODEL.txt. Its rows: 'how' says how the roots were computed; 'none' that no",
        "# root lies within the bounds (the solve must fail with a message; where the row names the",
        "# variable a bound holds, the message names it and speaks of its bound); 'singular' that the",
        "# Jacobian is singular at the root (an answer off the root must come with a message).",
        "# The other rows give each unknown's root to 17 digits and the tolerance (absolute, in the",
        "# file's units) it must match to: 1E-5 of the root, or of the size of a variable whose root",
        "# is 0. set numbers the roots of a model that has several: any may be found, but every file",
        "# of a group (MODEL.txt and its twins MODEL.*.txt) must find the same one.",
    ]
    write_table("references.tsv", header, rows)


if __name__ == "__main__":
    main()
