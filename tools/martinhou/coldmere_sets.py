"""The refrigerant library's Martin-Hou coefficient sets and their check values, written
by make_coefficient_sets.py (the one tool that writes Martin-Hou coefficients) from the
refrigerant data files.

The members whose set the program uses as well (R11 ... R502 and R123) take it from
the shared table properties/fluids/kernel/martinhou/MartinHouPublishedSets.inc; their
files' Coldmere mapping is only checked against it here. The other English-unit
members (R21, R23, R113, RC318) get their 40 fields from <fluid>.md (section "Mapping
onto Coldmere TMartinHouUK"). Writes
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


def fmt(v):
    text = repr(float(v))
    if "e" not in text and "." not in text:
        text += ".0"
    return text


def initialiser(group, values):
    """An array field in braces; single fields (and the five cv fields) as they stand."""
    text = ", ".join(fmt(v) for v in values)
    return "{" + text + "}" if "[" in group else text


# The shared table's fields in the order of the library's 40 fields.
SHARED_FIELDS = [("A[2..6]", "A"), ("B[2..6]", "B"), ("C[2..6]", "C"), ("R", "R"), ("b", "b"), ("k", "k"),
                 ("Alpha", "Alpha"), ("CPrime", "CPrime"), ("CvA..CvF", "Cv"), ("TcR", "TcR"), ("DL[1..7]", "DL"),
                 ("VP[1..6]", "VP")]


def check_shared(name, fields, shared_row):
    """The file's Coldmere mapping must give the shared table's values."""
    mine = {group: values for group, values, _source in fields}
    for group, member in SHARED_FIELDS:
        theirs = shared_row[member]
        if mine[group] != theirs:
            raise ValueError("%s.md: the Coldmere mapping's %s %s differs from the shared set's %s"
                             % (name, group, mine[group], theirs))


def write_sets(english, shared):
    """english: [(name, fields, citation)]; shared: {name: (index in the shared table, row)}."""
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py from the refrigerant data files;")
    out.append("// do not edit by hand. Every value carries the file and source it was read from.")
    out.append('#include "coldmere/fluids/MartinHouSets.h"')
    out.append("")
    out.append('#include "properties/fluids/kernel/martinhou/MartinHouPublishedSets.h"')
    out.append("")
    out.append("namespace coldmere {")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("// The sets the program uses as well, as doubles.")
    out.append("#define QEL_MARTINHOU_VALUE(v) v")
    out.append("constexpr qel::martinhou::TMartinHouPublishedSet<double> kSetsSharedWithTheProgram[] = {")
    out.append('#include "properties/fluids/kernel/martinhou/MartinHouPublishedSets.inc"')
    out.append("};")
    out.append("#undef QEL_MARTINHOU_VALUE")
    out.append("")
    out.append("constexpr TMartinHouUKFields UKFieldsOf(const qel::martinhou::TMartinHouPublishedSet<double>& s,")
    out.append("                                        double rankineOffset) {")
    out.append("    TMartinHouUKFields f{};")
    out.append("    for (int i = 0; i < 5; ++i) {")
    out.append("        f.A[i] = s.A[i];")
    out.append("        f.B[i] = s.B[i];")
    out.append("        f.C[i] = s.C[i];")
    out.append("    }")
    out.append("    f.R = s.R;")
    out.append("    f.b = s.b;")
    out.append("    f.k = s.k;")
    out.append("    f.Alpha = s.Alpha;")
    out.append("    f.CPrime = s.CPrime;")
    out.append("    f.CvA = s.Cv[0];")
    out.append("    f.CvB = s.Cv[1];")
    out.append("    f.CvC = s.Cv[2];")
    out.append("    f.CvD = s.Cv[3];")
    out.append("    f.CvF = s.Cv[4];")
    out.append("    f.RankineOffset = rankineOffset;")
    out.append("    f.TcR = s.TcR;")
    out.append("    for (int i = 0; i < 7; ++i) f.DL[i] = s.DL[i];")
    out.append("    for (int i = 0; i < 6; ++i) f.VP[i] = s.VP[i];")
    out.append("    return f;")
    out.append("}")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    for name, fields, citation in english:
        if name in shared:
            index, _row = shared[name]
            offset = next(values for group, values, _source in fields if group == "RankineOffset")[0]
            out.append("// %s: %s." % (name, citation))
            out.append("// The set the program uses as well, with the member's Rankine offset.")
            out.append("constinit const TMartinHouUKFields MartinHouUKSet%s = UKFieldsOf(kSetsSharedWithTheProgram[%d], %s);"
                       % (name, index, fmt(offset)))
            out.append("")
            continue
        out.append("// %s: %s." % (name, citation))
        out.append("const TMartinHouUKFields MartinHouUKSet%s = {" % name)
        for group, values, source in fields:
            out.append("    %s,  // %s: %s (%s.md)" % (initialiser(group, values), group, source, name))
        out.append("};")
        out.append("")
    r123_index = shared["R123"][0]
    out.append("// R123: a set derived for this program by least squares from a published reference")
    out.append("// equation of state, not a published Martin-Hou set; its member converts it to SI.")
    out.append("const qel::martinhou::TMartinHouPublishedSet<double>& MartinHouEnglishSetR123 = kSetsSharedWithTheProgram[%d];"
               % r123_index)
    out.append("")
    out.append("}  // namespace coldmere")
    path = os.path.join(ROOT, "coldmere/fluids/MartinHouSets.cpp")
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def write_checks(english):
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py from the refrigerant data files;")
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


def write_coldmere_sets(folder, shared):
    """shared: {name: (index in the shared table, {field: values})}."""
    english = []
    for name in ENGLISH_MEMBERS:
        fields, citation, checks = english_set(folder, name)
        if name in shared:
            check_shared(name, fields, shared[name][1])
        english.append((name, fields, citation, checks))
    write_sets([(n, f, c) for n, f, c, _k in english], shared)
    write_checks(english)
