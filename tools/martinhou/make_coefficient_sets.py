#!/usr/bin/env python3
"""Writes every Martin-Hou coefficient table, the program's and the refrigerant
library's, and their check values from the refrigerant data files, so that no number
is typed by hand and none stands twice.

    python3 tools/martinhou/make_coefficient_sets.py DATA_FOLDER [REFERENCE_FOLDER]

The sets both use (R11, R12, R13, R14, R22, R114, R500, R502 and R123: data sets 1-8
and 11) go once into
  properties/fluids/kernel/martinhou/MartinHouPublishedSets.inc
which the program's records and the library's members include; each side keeps only
what is its own (the program's critical elements and transport elements, the
library's Rankine offsets). The library's sets are written by coldmere_sets.py.

DATA_FOLDER holds R11.md ... R502.md (section "Mapping onto the Qel
TMartinHouCoefficients record") and martin-hou-2/ (the critical elements of
sets 1-8 and the records of sets 10, 11, 15, 18, 20, 21, 22, 23). Set 9 comes from
R134a-record.txt beside this script. Writes
  properties/fluids/kernel/martinhou/MartinHouCoefficientSets.cpp
  tests/properties/fluids/MartinHouFileChecks.h
  tests/properties/fluids/MartinHouTransportChecks.h
Every element carries the name of its file and its origin (SOURCED, COMPUTED or
DERIVED) in a comment. The transport elements 66 to 94 of sets 1-8, 10 and 18 come
from the handbook correlations in transport_elements.py; those of sets 9, 11, 15, 21, 22
and 23 are fitted to the reference transport tables in REFERENCE_FOLDER (default: the
folder "reference" beside DATA_FOLDER) by reference_transport.py, which also writes
  tests/properties/fluids/MartinHouReferenceTransportChecks.h
Set 20 (R141b) has no source and gets the "no data" mark -999. The latent heat of set 21
(R407C) is refitted to REFERENCE_FOLDER/saturation-R407C.csv by blend_latent_heat.py, which
also gives the highest temperature of its saturated states.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blend_latent_heat  # noqa: E402
import coldmere_sets  # noqa: E402
import reference_transport  # noqa: E402
import transport_elements  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Data sets 1-8: the published sets with their two computed critical elements.
PUBLISHED = [(1, "R11"), (2, "R12"), (3, "R13"), (4, "R14"), (5, "R22"), (6, "R114"), (7, "R500"), (8, "R502")]
# Sets read whole from martin-hou-2/ (record table with an origin column).
SECOND_BATCH = [(10, "R717"), (11, "R123"), (15, "R290"), (18, "R600"), (20, "R141b"), (21, "R407C"),
                (22, "R410A"), (23, "R404A")]


def numbers(text):
    return [float(t) for t in re.findall(r"[-+]?\d+\.?\d*(?:[eE][-+]?\d+)?", text)]


def first_number(text):
    found = numbers(text)
    if not found:
        raise ValueError("no number in " + repr(text))
    return found[0]


def published_record(folder, name):
    """Elements of the mapping table of one published set: {element: (value, origin, file)}."""
    path = os.path.join(folder, name + ".md")
    lines = open(path, encoding="utf-8").read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("## Mapping onto the Qel"))
    record = {}
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not re.match(r"^\d", cells[0]):
            continue
        if ".." in cells[0]:
            first, last = (int(x) for x in cells[0].split(".."))
            elements = list(range(first, last + 1))
        else:
            elements = [int(x) for x in cells[0].split(",")]
        if "NOT IN SOURCE" in cells[2]:
            continue
        values = numbers(cells[2]) if len(elements) > 1 else [first_number(cells[2])]
        if len(values) != len(elements):
            raise ValueError("%s: %d values for elements %s" % (path, len(values), cells[0]))
        for e, v in zip(elements, values):
            # Pc of set 1 is printed here too; the computed value of its critical file rules.
            record[e] = (v, "SOURCED", name + ".md")
    return record


def critical_elements(folder, name):
    path = os.path.join(folder, "martin-hou-2", name + "-critical.md")
    text = open(path, encoding="utf-8").read()
    pc = first_number(re.search(r"^\| 41 Pc \| ([^|]+)\|", text, re.M).group(1))
    vc = first_number(re.search(r"^\| 43 vc \| ([^|]+)\|", text, re.M).group(1))
    checks = {
        "p_eos": first_number(re.search(r"^\| P\(Tc, vc\), equation of state[^|]*\| ([^|]+)\|", text, re.M).group(1)),
        "slope": first_number(re.search(r"^\| dimensionless slope[^|]*\|[^|]*\| ([^|]+)\|", text, re.M).group(1)),
        "curvature": first_number(re.search(r"^\| dimensionless curvature[^|]*\|[^|]*\| ([^|]+)\|", text, re.M).group(1)),
    }
    return pc, vc, checks


def origin_of(text):
    t = text.lower()
    if t.startswith("source") or t.endswith("unchanged") or t.startswith("reference eos critical"):
        return "SOURCED"
    if "fit" in t or "derived" in t or t.startswith("k = ") or "choice of form" in t:
        return "DERIVED"
    return "COMPUTED"


def second_batch_record(folder, name):
    path = os.path.join(folder, "martin-hou-2", name + ".md")
    lines = open(path, encoding="utf-8").read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("## Record"))
    record = {}
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 4 or not cells[0].isdigit():
            continue
        origin = cells[3]
        label = origin_of(origin)
        # The files name the document their fixed elements come from; the comment says what they are.
        origin = re.sub(r"^\w+ \(Part [0-9.]+\), unchanged$", "the program's own set, unchanged", origin)
        origin = re.sub(r"\s*\(Part [0-9.]+\)", "", origin)
        record[int(cells[0])] = (first_number(cells[2]), label + ": " + origin, name + ".md")
    return record


def set9_record():
    text = open(os.path.join(HERE, "R134a-record.txt"), encoding="utf-8").read().splitlines()[1]
    record = {}
    for item in text.strip().rstrip(".").split(";"):
        element, value = item.split(":")
        record[int(element)] = (float(value), "SOURCED", "R134a-record.txt")
    return record


def saturated_rows(folder, name):
    """Rows of the "Saturated states" table: T (R), Pb, Pd, rho_f, vg, h_f, s_f, hg, sg."""
    path = os.path.join(folder, "martin-hou-2", name + ".md")
    lines = open(path, encoding="utf-8").read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("### Saturated states"))
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 10 or not re.match(r"^-?\d", cells[0]):
            continue
        t_r = numbers(cells[0])[1]
        # Record values come first; the bracketed reference values are not used.
        rows.append([t_r] + [first_number(c.split("[")[0]) for c in cells[1:9]])
    return rows


def fmt(v):
    text = repr(float(v))
    if "e" not in text and "." not in text and "inf" not in text:
        text += ".0"
    return text + "L"


# Blend sets whose latent heat is refitted to a reference saturation table.
LATENT_HEAT_REFITS = {21: "saturation-R407C.csv"}


def refit_latent_heats(records, reference_folder):
    """Refits the latent heats in place; {data set: (highest saturated T in R, refitted record)}."""
    limits = {}
    for dataset, name, record in records:
        if dataset not in LATENT_HEAT_REFITS:
            continue
        elements, t_high, _worst, rec = blend_latent_heat.refit(
            record, os.path.join(reference_folder, LATENT_HEAT_REFITS[dataset]))
        for e, (value, origin) in elements.items():
            record[e] = (value, origin, "reference table")
        limits[dataset] = (t_high * 1.8, rec)
    return limits


# The data sets whose equation of state the library uses as well.
SHARED_SETS = [(1, "R11"), (2, "R12"), (3, "R13"), (4, "R14"), (5, "R22"), (6, "R114"), (7, "R500"), (8, "R502"),
               (11, "R123")]
# The shared fields: (name in the record of TMartinHouPublishedSet, elements of the program's record, label).
SHARED_LAYOUT = [("DL", list(range(1, 8)), "Af..Gf, saturated-liquid density"),
                 ("VP", list(range(8, 14)), "V1..V6, vapour pressure"),
                 ("R", [14], "R"), ("b", [15], "b, covolume"),
                 ("A", [16, 19, 22, 25, 28], "A2..A6"), ("B", [17, 20, 23, 26, 29], "B2..B6"),
                 ("C", [18, 21, 24, 27, 30], "C2..C6"),
                 ("k", [31], "k"), ("Alpha", [32], "alpha"), ("CPrime", [33], "c'"),
                 ("Cv", list(range(34, 39)), "a, b', c, d, f of the ideal-gas cv0"),
                 ("X", [39], "X, enthalpy constant"), ("Y", [40], "Y, entropy constant"), ("TcR", [42], "Tc, R")]


def literal(v):
    text = repr(float(v))
    if "e" not in text and "." not in text:
        text += ".0"
    return "QEL_MARTINHOU_VALUE(%s)" % text


def take_shared(records):
    """Moves the shared elements out of the records of the shared sets: [(data set, name, {field: values},
    {field: comment})] in table order."""
    by_set = {dataset: record for dataset, _name, record in records}
    shared = []
    for dataset, name in SHARED_SETS:
        record = by_set[dataset]
        values, comments = {}, {}
        for field, elements, label in SHARED_LAYOUT:
            values[field] = [record[e][0] for e in elements]
            origins = []
            for e in elements:
                origin = "%s: %s" % (record[e][2], record[e][1])
                if origin not in origins:
                    origins.append(origin)
            comments[field] = label + "; " + "; ".join(origins)
            for e in elements:
                del record[e]
        shared.append((dataset, name, values, comments))
    return shared


def write_shared_sets(shared):
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py from the refrigerant data")
    out.append("// files; do not edit by hand. The Martin-Hou sets of the program's data sets 1-8 and")
    out.append("// 11 that the refrigerant library's members use as well, as rows of")
    out.append("// TMartinHouPublishedSet (MartinHouPublishedSets.h) in English units. The includer")
    out.append("// defines QEL_MARTINHOU_VALUE(v) to give each literal its floating type.")
    for dataset, name, values, comments in shared:
        out.append("// %s, data set %d." % (name, dataset))
        out.append('{"%s", %d,' % (name, dataset))
        for field, elements, _label in SHARED_LAYOUT:
            out.append("    // %s" % comments[field])
            items = [literal(v) for v in values[field]]
            if len(elements) == 1:
                out.append("    %s," % items[0])
                continue
            # Lists wrap after three values.
            lines = [", ".join(items[i:i + 3]) for i in range(0, len(items), 3)]
            out.append("    {" + (",\n     ".join(lines)) + "},")
        out.append("},")
    path = os.path.join(ROOT, "properties/fluids/kernel/martinhou/MartinHouPublishedSets.inc")
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def write_sets(records, limits):
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py from the refrigerant data")
    out.append("// files; do not edit by hand. Each element: {index, value}, its file and origin.")
    out.append('#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"')
    out.append("")
    out.append('#include "properties/fluids/kernel/martinhou/MartinHouPublishedSets.h"')
    out.append("")
    out.append("namespace qel::martinhou {")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("// The sets the refrigerant library uses as well: their equation of state, liquid")
    out.append("// density, vapour pressure, cv0 and constants. The lists below hold the rest.")
    out.append("#define QEL_MARTINHOU_VALUE(v) v##L")
    out.append("constexpr TMartinHouPublishedSet<long double> kSetsSharedWithTheLibrary[] = {")
    out.append('#include "properties/fluids/kernel/martinhou/MartinHouPublishedSets.inc"')
    out.append("};")
    out.append("#undef QEL_MARTINHOU_VALUE")
    out.append("")
    for dataset, name, record in records:
        out.append("// Data set %d, %s." % (dataset, name))
        out.append("const TMartinHouElement kSet%d[] = {" % dataset)
        for e in sorted(record):
            value, origin, source = record[e]
            out.append("    {%d, %s},  // %s: %s" % (e, fmt(value), source, origin))
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("TMartinHouElementList BuiltinMartinHouElements(int dataSet) {")
    out.append("    switch (dataSet) {")
    for dataset, _name, _record in records:
        out.append("    case %d: return {kSet%d, sizeof kSet%d / sizeof kSet%d[0]};" % (dataset, dataset, dataset, dataset))
    out.append("    default: return {nullptr, 0};  // sets 12, 13, 14, 16, 17 and 19 stay empty")
    out.append("    }")
    out.append("}")
    out.append("")
    out.append("const TMartinHouPublishedSet<long double>* BuiltinSharedMartinHouSet(int dataSet) {")
    out.append("    for (const TMartinHouPublishedSet<long double>& s : kSetsSharedWithTheLibrary)")
    out.append("        if (s.DataSet == dataSet) return &s;")
    out.append("    return nullptr;")
    out.append("}")
    out.append("")
    out.append("long double BuiltinLatentHeatLimit(int dataSet) {")
    out.append("    switch (dataSet) {")
    for dataset, (limit, _rec) in sorted(limits.items()):
        out.append("    case %d: return %s;  // the highest temperature of its refitted latent heat, R" % (dataset,
                                                                                                      fmt(limit)))
    out.append("    default: return 0;")
    out.append("    }")
    out.append("}")
    out.append("")
    out.append("}  // namespace qel::martinhou")
    path = os.path.join(ROOT, "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.cpp")
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def write_checks(criticals, saturated):
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py from the refrigerant data")
    out.append("// files; do not edit by hand. Record values (not the reference equations').")
    out.append("#pragma once")
    out.append("")
    out.append("namespace qel::test {")
    out.append("")
    out.append("// The critical point of each published set: P(Tc, vc) of its equation of state and")
    out.append("// the dimensionless slope and curvature there, as its critical file prints them.")
    out.append("struct TMartinHouCriticalCheck {")
    out.append("    const char* file;")
    out.append("    int dataSet;")
    out.append("    long double pressureAtCritical, slope, curvature;")
    out.append("};")
    out.append("inline constexpr TMartinHouCriticalCheck MartinHouCriticalChecks[] = {")
    for dataset, name, checks in criticals:
        out.append('    {"%s-critical.md", %d, %s, %s, %s},' % (name, dataset, fmt(checks["p_eos"]), fmt(checks["slope"]),
                                                            fmt(checks["curvature"])))
    out.append("};")
    out.append("")
    out.append("// One row of a file's \"Saturated states\" table: T (R), bubble and dew pressure (psia),")
    out.append("// saturated-liquid density (lbm/ft3), vapour volume (ft3/lbm), h and s of the saturated")
    out.append("// liquid and of the vapour (Btu/lbm, Btu/lbm-R).")
    out.append("struct TMartinHouSaturatedCheck {")
    out.append("    const char* file;")
    out.append("    const char* substance;")
    out.append("    long double t, pBubble, pDew, rhoF, vG, hF, sF, hG, sG;")
    out.append("};")
    out.append("inline constexpr TMartinHouSaturatedCheck MartinHouSaturatedChecks[] = {")
    for name, substance, rows in saturated:
        for r in rows:
            out.append('    {"%s.md", "%s", %s},' % (name, substance, ", ".join(fmt(v) for v in r)))
    out.append("};")
    out.append("")
    out.append("}  // namespace qel::test")
    path = os.path.join(ROOT, "tests/properties/fluids/MartinHouFileChecks.h")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


# Data sets whose transport elements come from a handbook fluid; the rest have none.
TRANSPORT_SOURCES = {1: "R11", 2: "R12", 3: "R13", 4: "R14", 5: "R22", 6: "R114", 7: "R500", 8: "R502",
                     10: "R717", 18: "R600"}
# Data sets fitted to the reference tables, with the molar weight of their substance. R134a's
# published record (liquid viscosity 24 % and conductivity 8 % high at 273 K) and propane's
# handbook correlations (gas conductivity 22 % high at 300 K, liquid viscosity 15 % high at
# 300 K) were replaced when the tables of their reference correlations became available.
REFERENCE_TRANSPORT = {9: ("R134a", "R134a", 102.03), 11: ("R123", "R123", 152.93), 15: ("Propane", "Propane", 44.097),
                       21: ("R407C", "R407C", 86.202), 22: ("R410A", "R410A", 72.584), 23: ("R404A", "R404A", 97.6)}
# Data sets whose liquid correlations are fitted to a high-accuracy fluid's reference table
# (the handbook's were 11 % off): the table, the substance and the highest temperature used.
REFERENCE_LIQUID = {10: ("Ammonia", "Ammonia", 370.0)}
NO_TRANSPORT = (20,)
# Data set 18 (n-butane) evaluates its liquid viscosity as exp(a + bT + cT^2 + dT^3) / 1e6.
EXPONENTIAL_LIQUID_VISCOSITY = 18
PROPERTY_CODES = {"gas viscosity": 1, "liquid viscosity": 2, "gas conductivity": 3, "liquid conductivity": 4}


def add_transport(records, reference_folder):
    checks, ranges, reference = [], [], []
    for dataset, name, record in records:
        replaced = ()
        if dataset in TRANSPORT_SOURCES:
            fluid = TRANSPORT_SOURCES[dataset]
            elements, rows, fluid_ranges = transport_elements.transport_elements(
                fluid, dataset == EXPONENTIAL_LIQUID_VISCOSITY)
            source = "handbook " + fluid
            if dataset in REFERENCE_LIQUID:
                replaced = ("liquid viscosity", "liquid conductivity")
            checks += [(dataset, fluid, prop, T, value, exact) for prop, T, value, exact in rows if prop not in replaced]
            ranges += [(fluid, prop, lo, hi, exact) for prop, lo, hi, exact in fluid_ranges if prop not in replaced]
        elif dataset in REFERENCE_TRANSPORT:
            fluid, substance, molar_weight = REFERENCE_TRANSPORT[dataset]
            elements, deviations = reference_transport.reference_elements(reference_folder, fluid, record,
                                                                          molar_weight)
            source = "reference table"
            reference.append((substance, deviations, reference_transport.check_rows(reference_folder, fluid)))
        elif dataset in NO_TRANSPORT:
            elements, source = transport_elements.missing_transport(), "no source"
        else:
            continue
        for e, (value, origin) in elements.items():
            record[e] = (value, origin, source)
        if replaced:
            table, substance, t_last = REFERENCE_LIQUID[dataset]
            liquid, deviations = reference_transport.liquid_elements(reference_folder, table, t_last)
            for e, (value, origin) in liquid.items():
                record[e] = (value, origin, "reference table")
            reference.append((substance, deviations,
                              reference_transport.liquid_check_rows(reference_folder, table, t_last)))
    return checks, ranges, reference


def write_transport_checks(checks, ranges):
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py; do not edit by hand.")
    out.append("// The handbook's gas and saturated-liquid correlations at the ends, quarters and middle")
    out.append("// of each range stored in the records. Ranges (K; exact: re-expressed, else fitted):")
    for fluid, prop, lo, hi, exact in ranges:
        out.append("//   %s %s: %g to %g%s" % (fluid, prop, lo, hi, "" if exact else ", fitted within 1 %"))
    out.append("#pragma once")
    out.append("")
    out.append("namespace qel::test {")
    out.append("")
    out.append("// property: 1 gas viscosity, 2 liquid viscosity (Pa s), 3 gas conductivity, 4 liquid")
    out.append("// conductivity (W/(m K)); exact: the record holds the handbook's own form.")
    out.append("struct TMartinHouTransportCheck {")
    out.append("    int dataSet;")
    out.append("    const char* fluid;")
    out.append("    int property;")
    out.append("    long double t, expected;")
    out.append("    bool exact;")
    out.append("};")
    out.append("inline constexpr TMartinHouTransportCheck MartinHouTransportChecks[] = {")
    for dataset, fluid, prop, T, value, exact in checks:
        out.append('    {%d, "%s", %d, %s, %s, %s},' % (dataset, fluid, PROPERTY_CODES[prop], fmt(T), fmt(value),
                                                   "true" if exact else "false"))
    out.append("};")
    out.append("")
    out.append("}  // namespace qel::test")
    path = os.path.join(ROOT, "tests/properties/fluids/MartinHouTransportChecks.h")
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def write_reference_checks(reference):
    out = []
    out.append("// Generated by tools/martinhou/make_coefficient_sets.py; do not edit by hand.")
    out.append("// States of the reference transport tables between the rows the records were fitted to.")
    out.append("// Stored ranges (K) and the fits' worst deviation from the table (fitted rows / rows between):")
    for substance, deviations, _rows in reference:
        for prop, lo, hi, worst_fit, worst_between in deviations:
            out.append("//   %s %s: %g to %g, %.2f %% / %.2f %%" % (substance, prop, lo, hi, 100 * worst_fit,
                                                                   100 * worst_between))
    out.append("#pragma once")
    out.append("")
    out.append("namespace qel::test {")
    out.append("")
    out.append("// kind: 0 saturated liquid, 1 saturated vapour (bubble and dew line of a blend), 2 a vapour")
    out.append("// isobar; T in K, P in Pa, viscosity in Pa s, conductivity in W/(m K).")
    out.append("struct TMartinHouReferenceTransportCheck {")
    out.append("    const char* substance;")
    out.append("    int kind;")
    out.append("    long double t, p, viscosity, conductivity;")
    out.append("};")
    out.append("inline constexpr TMartinHouReferenceTransportCheck MartinHouReferenceTransportChecks[] = {")
    for substance, _deviations, rows in reference:
        for kind, T, P, eta, lam in rows:
            out.append('    {"%s", %d, %s, %s, %s, %s},' % (substance, kind, fmt(T), fmt(P), fmt(eta), fmt(lam)))
    out.append("};")
    out.append("")
    out.append("}  // namespace qel::test")
    path = os.path.join(ROOT, "tests/properties/fluids/MartinHouReferenceTransportChecks.h")
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    reference_folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(folder)),
                                                                          "reference")
    records, criticals = [], []
    for dataset, name in PUBLISHED:
        record = published_record(folder, name)
        pc, vc, checks = critical_elements(folder, name)
        record[41] = (pc, "COMPUTED: P(Tc, vc) of the set's own equation, 0.1 psia", name + "-critical.md")
        record[43] = (vc, "COMPUTED: vc = 1/Af", name + "-critical.md")
        records.append((dataset, name, record))
        criticals.append((dataset, name, checks))
    records.append((9, "R134a", set9_record()))
    for dataset, name in SECOND_BATCH:
        records.append((dataset, name, second_batch_record(folder, name)))
    records.sort(key=lambda r: r[0])
    checks, ranges, reference = add_transport(records, reference_folder)
    write_transport_checks(checks, ranges)
    write_reference_checks(reference)
    limits = refit_latent_heats(records, reference_folder)
    shared = take_shared(records)
    write_shared_sets(shared)
    write_sets(records, limits)
    coldmere_sets.write_coldmere_sets(folder, {name: (i, values) for i, (_d, name, values, _c) in enumerate(shared)})
    substances = {"R717": "Ammonia", "R123": "R123", "R290": "Propane", "R600": "n-Butane", "R141b": "R141b",
                  "R407C": "R407C", "R410A": "R410A", "R404A": "R404A"}
    saturated = []
    for dataset, name in SECOND_BATCH:
        rows = saturated_rows(folder, name)
        if dataset in limits:
            # The file's rows are of the record before the refit: the refitted record's own.
            rows = [limits[dataset][1].saturated(r[0]) for r in rows]
        saturated.append((name, substances[name], rows))
    write_checks(criticals, saturated)


if __name__ == "__main__":
    main()
