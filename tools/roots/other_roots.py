#!/usr/bin/python3
"""Checks the points where solves of the root corpus ended off every listed root, and
adds the roots they are to tests/data/roots/other-roots.tsv (the sets it holds stay).

    QEL_OTHER_POINTS=/tmp/points.tsv build/bin/test_solver \\
        --gtest_filter=RootCorpusTest.EveryModelFromOtherGuessesAndFormsEndsAtARootOrFails
    /usr/bin/python3 tools/roots/other_roots.py /tmp/points.tsv

Each line of the points file: the model file, the form it was solved in, then
name=value for its unknowns. A point is another root when mpmath's findroot, started
from it in scaled variables at 50 digits, stays within 1E-5 of it and leaves every
equation of the model (models.py, as written) within 1E-40 of its largest term; that
root is written as a further set of the model file. A point that is no root is printed
and written nowhere: it is a wrong answer of the program.
"""
import os
import sys

import mpmath as mp

from make_references import FOLDER, RELATIVE_TOLERANCE, files_of, number, residual_of, roots_of, write_table
from models import MODELS

mp.mp.dps = 50


def model_of(file):
    for m in MODELS:
        for name, factors, _, _, _ in files_of(m):
            if name == file:
                return m, factors
    raise SystemExit(f"{file}: no such model file")


def polished(m, point, reference):
    """The root findroot reaches from the point, or None when it does not stay near it.
    Each variable is measured against the larger of its value and its reference root (a
    value near 0 against the root's size, or the size stated for a root of 0)."""
    names = m.unknowns
    sizes = [max(abs(point[n]), abs(reference[n])) or mp.mpf(m.zero_scale.get(n, 1)) for n in names]
    scales = [max(abs(t) for t in terms) or 1 for terms in m.equations(point)]

    def scaled(*s):
        p = {n: si * size for n, si, size in zip(names, s, sizes)}
        return [sum(terms) / scale for terms, scale in zip(m.equations(p), scales)]

    try:
        found = mp.findroot(scaled, [point[n] / size for n, size in zip(names, sizes)])
    except (ValueError, ZeroDivisionError):
        return None
    root = {n: found[i] * size for i, (n, size) in enumerate(zip(names, sizes))}
    if max(residual_of(t) for t in m.equations(root)) > mp.mpf(10) ** -40:
        return None
    if any(abs(root[n] - point[n]) > RELATIVE_TOLERANCE * size for n, size in zip(names, sizes)):
        return None
    return root


def divides_by_zero(m, point):
    try:
        m.equations(point)
    except ZeroDivisionError:
        return True
    return False


def existing_rows():
    """The rows of other-roots.tsv as they stand (none when it does not exist)."""
    path = os.path.join(FOLDER, "other-roots.tsv")
    if not os.path.exists(path):
        return []
    rows = []
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        if line.startswith("#") or fields[0] == "model" or len(fields) < 6:
            continue
        rows.append(fields[:6])
    return rows


def main():
    found = {}  # file -> list of roots (in the model's base units)
    multiplied = {}  # file -> points of the multiplied-out form where the model as written divides by 0
    wrong = []
    for line in open(sys.argv[1]):
        fields = line.rstrip("\n").split("\t")
        file, form, values = fields[0], fields[1], dict(f.split("=", 1) for f in fields[2:])
        m, factors = model_of(file)
        if set(values) != set(m.unknowns):
            wrong.append((file, form, "not every unknown given"))
            continue
        point = {n: mp.mpf(values[n]) / mp.mpf(factors.get(n, 1)) for n in m.unknowns}
        reference = roots_of(m)[0] if roots_of(m) else point
        if form == "2" and divides_by_zero(m, point):
            # Multiplying a quotient out adds the roots where its divisor and numerator
            # vanish together: roots of the equations the solve was given, not of the model.
            multiplied.setdefault(file, []).append(point)
            continue
        try:
            root = polished(m, point, reference)
        except ZeroDivisionError:
            root = None
        if root is None:
            wrong.append((file, form, ", ".join(f"{n}={values[n]}" for n in m.unknowns)))
            continue
        roots = found.setdefault(file, [])
        if not any(all(abs(r[n] - root[n]) <= RELATIVE_TOLERANCE * (max(abs(root[n]), abs(reference[n])) or 1)
                       for n in m.unknowns) for r in roots):
            roots.append(root)
    # The sets already listed stay as they are; a root is added under the next free set
    # number unless a set of its file matches it.
    rows = existing_rows()
    listed = {}  # file -> {set: {name: value}}
    for file, index, name, value, *_ in rows:
        listed.setdefault(file, {}).setdefault(int(index), {})[name] = mp.mpf(value)
    for file, roots in sorted(found.items()):
        m, factors = model_of(file)
        reference = roots_of(m)[0]
        sets = listed.setdefault(file, {})
        for root in roots:
            in_units = {n: root[n] * mp.mpf(factors.get(n, 1)) for n in m.unknowns}
            if any(all(n in values and abs(values[n] - in_units[n]) <= RELATIVE_TOLERANCE *
                       (max(abs(in_units[n]), abs(reference[n] * mp.mpf(factors.get(n, 1)))) or 1)
                       for n in m.unknowns)
                   for values in sets.values()):
                continue
            index = max([k for k in sets if k < 201] + [100]) + 1
            sets[index] = in_units
            for name in m.unknowns:
                factor = mp.mpf(factors.get(name, 1))
                # A root at 0 is matched to the size of the reference root, or the stated size.
                size = max(abs(root[name]), abs(reference[name])) or mp.mpf(m.zero_scale.get(name, 1))
                rows.append([file, str(index), name, number(root[name] * factor),
                             mp.nstr(RELATIVE_TOLERANCE * size * factor, 3), ""])
    for file, points in sorted(multiplied.items()):
        m, factors = model_of(file)
        if any(k >= 201 for k in listed.get(file, {})):
            continue
        for index, point in enumerate(points[:1], 201):
            for name in m.unknowns:
                factor = mp.mpf(factors.get(name, 1))
                size = abs(point[name]) or mp.mpf(m.zero_scale.get(name, 1))
                rows.append([file, str(index), name, number(point[name] * factor),
                             mp.nstr(RELATIVE_TOLERANCE * size * factor, 3),
                             "multiplied out only: a divisor of the model as written is 0 here"])
    header = [
        "# Other roots of the corpus's models, beside those of references.tsv: roots the solver",
        "# reached from other guesses (RootCorpusTest), each confirmed by tools/roots/other_roots.py:",
        "# mpmath's findroot from the point at 50 digits stays within 1E-5 of it and leaves every",
        "# equation within 1E-40 of its largest term. Sets from 101 on; columns as in references.tsv.",
        "# Sets from 201 on are points of the form with its quotients multiplied out where a divisor",
        "# and its numerator vanish together (a root of that form only; the model as written divides by 0).",
    ]
    rows.sort(key=lambda r: (r[0], int(r[1])))
    write_table("other-roots.tsv", header, rows)
    for file, form, what in wrong:
        print(f"NO ROOT: {file} (form {form}): {what}")


if __name__ == "__main__":
    main()
