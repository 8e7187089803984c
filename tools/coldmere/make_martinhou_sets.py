#!/usr/bin/env python3
"""Writes the refrigerant library's Martin-Hou coefficient sets and their check values
from the refrigerant data files, so that no coefficient is typed by hand.

    python3 tools/coldmere/make_martinhou_sets.py DATA_FOLDER

DATA_FOLDER holds <fluid>.md for the English-unit members (section "Mapping onto
Coldmere TMartinHouUK": the 40 fields in field order) and martin-hou-2/R123.md (its
last section: R123's derived set in kPa and kJ, as the member stores it before its
constructor converts it). Writes
  coldmere/fluids/MartinHouSets.cpp           the sets, each value with its source
  tests/coldmere/MartinHouSetChecks.h         the files' check values
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# The English-unit members whose 40 fields come from their data file.
# R12's file carries the published set whose values the program's own R12 row repeats
# (its VP4 there rounded to 8 digits; the file keeps the published 4.73044244e-03).
ENGLISH_MEMBERS = ["R11", "R12", "R13", "R14", "R21", "R22", "R23", "R113", "R114", "R500", "R502", "RC318"]

# Field groups of the mapping table, in field order, with the number of values each holds.
ENGLISH_GROUPS = [("A[2..6]", 5), ("B[2..6]", 5), ("C[2..6]", 5), ("R", 1), ("b", 1), ("k", 1), ("Alpha", 1),
                  ("CPrime", 1), ("CvA..CvF", 5), ("RankineOffset", 1), ("TcR", 1), ("DL[1..7]", 7),
                  ("VP[1..6]", 6)]

NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"


def numbers(text):
    return [float(t) for t in re.findall(NUMBER, text)]


def table_rows(lines, start):
    """Cells of the table rows after line `start`, up to the next heading."""
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        if not line.startswith("|") or set(line.replace("|", "").strip()) <= set("-: "):
            continue
        rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows


def source_citation(lines):
    for line in lines:
        if line.startswith("Source of every coefficient below:"):
            text = line.split(":", 1)[1].strip()
            return re.sub(r"\s*\($", "", text)
    raise ValueError("no source line")


def english_set(folder, name):
    """The 40 fields of one member: [(group, values, source)] in field order, and its check values."""
    path = os.path.join(folder, name + ".md")
    lines = open(path, encoding="utf-8").read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("## Mapping onto Coldmere `TMartinHouUK`"))
    rows = {r[0]: r for r in table_rows(lines, start) if len(r) == 3 and r[0] != "field"}
    fields = []
    for group, count in ENGLISH_GROUPS:
        cells = rows[group]
        values = numbers(cells[1])
        if len(values) != count:
            raise ValueError("%s: %s has %d values, not %d" % (path, group, len(values), count))
        source = cells[2]
        # The data files cite the offset rule by a document this program does not name.
        source = re.sub(r"from the \S+ rule \([^)]*\), not from this source",
                        "by the member's offset rule, not from the source", source)
        fields.append((group, values, source))
    return fields, source_citation(lines), checks_of(lines, name)


def named_value(text, name):
    found = re.search(r"\b%s = (%s)" % (name, NUMBER), text)
    if not found:
        raise ValueError("no %s in %r" % (name, text))
    return float(found.group(1))


def checks_of(lines, name):
    """PDewT and VBubT at 250 K and 273.15 K, PDewT at Tck with the member's Pck, and the
    saturated vapour (T in R, vg, hg, sg) that the file computed from the set in English units."""
    saturated, critical, vapour = [], None, []
    for line in lines:
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 5:
            continue
        if cells[0] in ("saturated vapour", "saturated state 0 C", "Psat, saturated vapour"):
            t = numbers(cells[1])[0]
            vapour.append((t, named_value(cells[2], "vg"), named_value(cells[2], "hg"), named_value(cells[2], "sg")))
        elif cells[0] == "Coldmere PDewT, VBubT":
            t = numbers(cells[1])[0]
            p = numbers(cells[2].split("Pa")[0])[0]
            v = numbers(cells[2].split("=")[1])[0]
            saturated.append((t, p, v))
        elif cells[0].startswith("Coldmere PDewT at Tck"):
            t = numbers(cells[1])[0]
            p = numbers(cells[2])[0]
            pck = numbers(cells[3])[0]
            critical = (t, p, pck)
    if critical is None or len(vapour) < 2:
        raise ValueError(name + ": no critical check or fewer than two saturated vapour checks")
    return saturated, critical, vapour


def r123_stored_set(folder):
    """R123's stored set (kPa and kJ) from the last section of its file: {field: (values, source)}."""
    path = os.path.join(folder, "martin-hou-2", "R123.md")
    lines = open(path, encoding="utf-8").read().splitlines()
    start = max(i for i, l in enumerate(lines) if l.startswith("## "))
    stored = {}
    for cells in table_rows(lines, start):
        if len(cells) != 2 or cells[0] == "stored field":
            continue
        stored[cells[0].split(",")[0].strip()] = cells[1]

    def take(key, count, pad_note):
        values = numbers(stored[key].split("(")[0].split(";")[0])
        if len(values) != count:
            raise ValueError("R123.md: %s has %d values" % (key, len(values)))
        return values

    a, b, c = take("A[2..5]", 4, ""), take("B[2..5]", 4, ""), take("C[2..5]", 4, "")
    # The sixth terms are stated as zero beside each row ("A6 = 0").
    for key in ("A[2..5]", "B[2..5]", "C[2..5]"):
        sixth = re.search(r"\(\w6 = (" + NUMBER + r")\)", stored[key])
        if not sixth or float(sixth.group(1)) != 0:
            raise ValueError("R123.md: no zero sixth term beside " + key)
    a6 = b6 = c6 = 0.0
    r = take("R", 1, "")
    bv = take("b", 1, "")
    k_alpha_cprime = take("k", 3, "")
    cp_row = stored["CP1..CP4 (cv0)"]
    cp = numbers(cp_row.split(";")[0])
    if len(cp) != 4 or not re.search(r"CP5\.\.CP9 = 0", cp_row):
        raise ValueError("R123.md: CP row not understood")
    cp += [0.0] * 5
    where = "martin-hou-2/R123.md, derived set in kPa and kJ"
    return [("A[2..6]", a + [a6], where), ("B[2..6]", b + [b6], where), ("C[2..6]", c + [c6], where),
            ("R", r, where), ("b", bv, where), ("k", k_alpha_cprime[:1], where),
            ("Alpha", k_alpha_cprime[1:2], where), ("CPrime", k_alpha_cprime[2:], where),
            ("CP[1..9]", cp, where + " (the ideal-gas cv0 polynomial; CP1 gets R added by the constructor)")]


def fmt(v):
    text = repr(float(v))
    if "e" not in text and "." not in text:
        text += ".0"
    return text


def initialiser(group, values):
    """An array field in braces; single fields (and the five cv fields) as they stand."""
    text = ", ".join(fmt(v) for v in values)
    return "{" + text + "}" if "[" in group else text


def write_sets(english, r123):
    out = []
    out.append("// Generated by tools/coldmere/make_martinhou_sets.py from the refrigerant data files;")
    out.append("// do not edit by hand. Every value carries the file and source it was read from.")
    out.append('#include "coldmere/fluids/MartinHouSets.h"')
    out.append("")
    out.append("namespace coldmere {")
    out.append("")
    for name, fields, citation in english:
        out.append("// %s: %s." % (name, citation))
        out.append("const TMartinHouUKFields MartinHouUKSet%s = {" % name)
        for group, values, source in fields:
            out.append("    %s,  // %s: %s (%s.md)" % (initialiser(group, values), group, source, name))
        out.append("};")
        out.append("")
    out.append("// R123: a set derived for this program by least squares from a published reference")
    out.append("// equation of state, not a published Martin-Hou set; stored in kPa and kJ.")
    out.append("const TMartinHouFields MartinHouStoredSetR123 = {")
    for group, values, source in r123:
        out.append("    %s,  // %s: %s" % (initialiser(group, values), group, source))
    out.append("};")
    out.append("")
    out.append("}  // namespace coldmere")
    path = os.path.join(ROOT, "coldmere/fluids/MartinHouSets.cpp")
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def write_checks(english):
    out = []
    out.append("// Generated by tools/coldmere/make_martinhou_sets.py from the refrigerant data files;")
    out.append("// do not edit by hand. The values each file computed from its own set.")
    out.append("#pragma once")
    out.append("")
    out.append("namespace coldmere::test {")
    out.append("")
    out.append("// PDewT (Pa) and VBubT (m3/kg) at T (K), rounded as the file prints them.")
    out.append("struct TSaturationCheck {")
    out.append("    const char* fluid;")
    out.append("    double t, pDew, vBubble;")
    out.append("};")
    out.append("inline constexpr TSaturationCheck MartinHouSaturationChecks[] = {")
    for name, _fields, _citation, (saturated, _critical, _vapour) in english:
        for t, p, v in saturated:
            out.append('    {"%s", %s, %s, %s},' % (name, fmt(t), fmt(p), fmt(v)))
    out.append("};")
    out.append("")
    out.append("// PDewT at the member's Tck as the file computed it, and the member's Pck.")
    out.append("struct TCriticalCheck {")
    out.append("    const char* fluid;")
    out.append("    double tck, pDewAtTck, pck;")
    out.append("};")
    out.append("inline constexpr TCriticalCheck MartinHouCriticalChecks[] = {")
    for name, _fields, _citation, (_saturated, (t, p, pck), _vapour) in english:
        out.append('    {"%s", %s, %s, %s},' % (name, fmt(t), fmt(p), fmt(pck)))
    out.append("};")
    out.append("")
    out.append("// The saturated vapour at tR (R) as the file computed it in English units: vg (ft3/lb)")
    out.append("// and hg, sg (Btu/lb, Btu/lb-R) on the file's own constants, so that only differences")
    out.append("// of hg and sg between two rows of a fluid compare.")
    out.append("struct TVapourCheck {")
    out.append("    const char* fluid;")
    out.append("    double tR, vg, hg, sg;")
    out.append("};")
    out.append("inline constexpr TVapourCheck MartinHouVapourChecks[] = {")
    for name, _fields, _citation, (_saturated, _critical, vapour) in english:
        for t, vg, hg, sg in vapour:
            out.append('    {"%s", %s, %s, %s, %s},' % (name, fmt(t), fmt(vg), fmt(hg), fmt(sg)))
    out.append("};")
    out.append("")
    out.append("}  // namespace coldmere::test")
    path = os.path.join(ROOT, "tests/coldmere/MartinHouSetChecks.h")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    english = []
    for name in ENGLISH_MEMBERS:
        fields, citation, checks = english_set(folder, name)
        english.append((name, fields, citation, checks))
    write_sets([(n, f, c) for n, f, c, _k in english], r123_stored_set(folder))
    write_checks(english)


if __name__ == "__main__":
    main()
