#!/usr/bin/env python3
"""Writes the refrigerant library's Reynolds-equation coefficient records, water's
coefficient table and their check values from the refrigerant data files, so that no
coefficient is typed by hand.

    python3 tools/coldmere/make_reynolds_sets.py DATA_FOLDER [REFERENCE_FOLDER]

DATA_FOLDER holds reynolds/<fluid>.md (the 32-term members R728, R732 and R50, the
eleven-constant members R170, R600 and R600a), R744.md (the 19-term carbon dioxide
record) and R718-KKHM.md (water's table as the library stores it). Writes
  coldmere/fluids/ReynoldsSets.cpp      the records, each value with its file and field
  coldmere/fluids/WaterTable.cpp        water's 10 x 7 table, each row with its file
  tests/coldmere/ReynoldsSetChecks.h    the files' own check values
A group a file marks "not sourced" is written as missing, never as zeros, unless the
reference tables in REFERENCE_FOLDER (default: "reference" beside DATA_FOLDER) cover it:
then reference_groups.py fits it and its comment names the table and the fit's worst
deviation. Argon (R740), ethylene (R1150) and air (R729) have no file: their pressure
groups are the ones tools/coldmere/reynoldsfit.cpp fitted to the reference grids and wrote
into ReynoldsSets.cpp, kept from there as they stand; the other groups the tables cover
are written here.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "martinhou"))
from coldmere_sets import fmt, numbers  # noqa: E402
import reference_groups  # noqa: E402

# Group name in the files -> (field of the record, number of values), per family.
PTV4_GROUPS = [("G[1..32]", "G", 32), ("Gamma", "Gamma", 1), ("R", "R", 1), ("VP[1..10]", "VP", 10),
               ("DL[1..6]", "DL", 6), ("CV[1..9]", "CV", 9)]
PTV3_GROUPS = [("A[1..19]", "A", 19), ("Gamma", "Gamma", 1), ("R", "R", 1), ("VP[1..8]", "VP", 8),
               ("Tp", "Tp", 1), ("DL[1..6]", "DL", 6), ("CV[1..8]", "CV", 8)]
PTV2_GROUPS = [("R", "R", 1), ("BWR", "BWR", 11), ("VP[1..8]", "VP", 8), ("Tp", "Tp", 1), ("DL[1..6]", "DL", 6),
               ("CV[1..6]", "CV", 6)]
BWR_NAMES = ["A0", "B0", "C0", "D0", "E0", "a", "b", "c", "d", "Alpha", "Gamma"]

PTV4_MEMBERS = ["R728", "R732", "R50"]
PTV2_MEMBERS = ["R170", "R600", "R600a"]


def table_rows(lines, start):
    """Cells of the first table after line `start`, up to the next heading."""
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        if not line.startswith("|") or set(line.replace("|", "").strip()) <= set("-: "):
            if rows and not line.startswith("|"):
                break
            continue
        rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows


def read(path):
    return open(path, encoding="utf-8").read().splitlines()


def mapping(lines, path):
    start = next(i for i, l in enumerate(lines) if l.startswith("## Mapping onto"))
    return {r[0]: r for r in table_rows(lines, start)[1:]}, path


def group_values(rows, key, count, where):
    cells = rows[key]
    if "not sourced" in cells[1] or cells[1].startswith("set by the constructor") or cells[1].startswith("not used"):
        return None
    values = numbers(cells[1])
    if len(values) != count:
        raise ValueError("%s: %s has %d values, not %d" % (where, key, len(values), count))
    return values


def source_line(lines):
    for line in lines:
        if line.startswith("Source"):
            text = line.split(":", 1)[1].strip()
            return re.sub(r"\s*\(.*$", "", text).rstrip(",").replace("*", "")
    raise ValueError("no source line")


def ptv4_record(folder, name):
    path = os.path.join(folder, "reynolds", name + ".md")
    lines = read(path)
    rows, _ = mapping(lines, path)
    record = [(field, group_values(rows, key, count, path), key) for key, field, count in PTV4_GROUPS]
    return record, "reynolds/%s.md" % name


def ptv2_record(folder, name):
    path = os.path.join(folder, "reynolds", name + ".md")
    lines = read(path)
    rows, _ = mapping(lines, path)
    record = [("R", group_values(rows, "R", 1, path), "R")]
    bwr = []
    for constant in BWR_NAMES:
        values = numbers(rows[constant][1])
        if len(values) != 1:
            raise ValueError("%s: %s" % (path, constant))
        bwr += values
    record.append(("BWR", bwr, ", ".join(BWR_NAMES)))
    # The saturation, liquid-density and ideal-gas rows: "not sourced" in these files.
    missing_key = {"VP": "VP[1..8], Tp", "Tp": "VP[1..8], Tp", "DL": "DL[1..6]", "CV": "CV[1..6]"}
    for _key, field, count in PTV2_GROUPS[2:]:
        record.append((field, group_values(rows, missing_key[field], count, path), missing_key[field]))
    return record, "reynolds/%s.md" % name


def ptv3_record_r744(folder):
    path = os.path.join(folder, "R744.md")
    lines = read(path)
    rows, _ = mapping(lines, path)
    record = [(field, group_values(rows, key, count, path), key) for key, field, count in PTV3_GROUPS]
    return record, "R744.md"


# Members without a data file: (family, fields in order); every group not fitted stays missing.
TABLE_ONLY_MEMBERS = [("R740", "TReynoldsPTV3Fields", [f for _k, f, _n in PTV3_GROUPS]),
                      ("R1150", "TReynoldsPTV3Fields", [f for _k, f, _n in PTV3_GROUPS]),
                      ("R729", "TReynoldsPTV4Fields", [f for _k, f, _n in PTV4_GROUPS])]
REFERENCE_NAMES = {m: v[0] for m, v in reference_groups.MEMBERS.items()}


SETS_FILE = os.path.join(ROOT, "coldmere/fluids/ReynoldsSets.cpp")


def pressure_groups_fitted(name):
    """{field: line} of the groups reynoldsfit wrote into the member's record."""
    if not os.path.exists(SETS_FILE):
        return {}
    kept, inside = {}, False
    for line in read(SETS_FILE):
        if line.startswith("const ") and ("ReynoldsSet%s = {" % name) in line:
            inside = True
        elif inside and line == "};":
            break
        elif inside and "(reynoldsfit:" in line:
            kept[line.split("//", 1)[1].split(":", 1)[0].strip()] = line
    return kept


def with_reference_groups(record, name, reference_folder):
    """The record with its missing groups fitted to the reference tables where they exist."""
    fits = reference_groups.member_groups(reference_folder, name)
    out = []
    for field, values, key in record:
        if values is None and field in fits:
            fitted, dev, rng = fits[field]
            table = "idealgas" if field == "CV" else "saturation"
            note = "fitted to reference/%s-%s.csv" % (table, REFERENCE_NAMES[name])
            if field != "Tp":
                note += " %s, within %.2g %%" % (rng, 100 * dev)
            else:
                note = "the fit's reference temperature"
            out.append((field, fitted, note))
        else:
            out.append((field, values, key))
    return out


def group_text(values):
    if values is None:
        return "{{}, false}"
    return "{{%s}, true}" % ", ".join(fmt(v) for v in values)


def record_text(type_name, name, record, where, citation):
    out = ["// %s: %s." % (name, citation), "const %s ReynoldsSet%s = {" % (type_name, name)]
    fitted = pressure_groups_fitted(name) if where == "no data file" else {}
    for field, values, key in record:
        if values is None and field in fitted:
            out.append(fitted[field])
            continue
        state = key if values is not None else "set by the member" if field in ("R", "CV") and "R744" in where \
            else "missing"
        out.append("    %s,  // %s: %s (%s)" % (group_text(values), field, state, where))
    out.append("};")
    out.append("")
    return out


def header(script_note):
    return ["// Generated by tools/coldmere/make_reynolds_sets.py from the refrigerant data files;",
            "// do not edit by hand. " + script_note]


def write_sets(folder, reference_folder):
    out = header("Every group carries the file and field it was read from;")
    out.append("// a group the file does not have stands as missing.")
    out.append('#include "coldmere/fluids/ReynoldsSets.h"')
    out.append("")
    out.append("namespace coldmere {")
    out.append("")
    for name in PTV4_MEMBERS:
        record, where = ptv4_record(folder, name)
        out += record_text("TReynoldsPTV4Fields", name, record, where,
                           source_line(read(os.path.join(folder, "reynolds", name + ".md"))))
    record, where = ptv3_record_r744(folder)
    out += record_text("TReynoldsPTV3Fields", "R744", record, where, source_line(read(os.path.join(folder, "R744.md"))))
    for name in PTV2_MEMBERS:
        record, where = ptv2_record(folder, name)
        record = with_reference_groups(record, name, reference_folder)
        out += record_text("TReynoldsPTV2Fields", name, record, where,
                           source_line(read(os.path.join(folder, "reynolds", name + ".md"))))
    for name, type_name, fields in TABLE_ONLY_MEMBERS:
        record = with_reference_groups([(f, None, "") for f in fields], name, reference_folder)
        out += record_text(type_name, name, record, "no data file",
                           "groups fitted to the reference tables, the pressure equation by "
                           "tools/coldmere/reynoldsfit.cpp")
    out.append("}  // namespace coldmere")
    open(SETS_FILE, "w", encoding="utf-8").write("\n".join(out) + "\n")


def write_water(folder):
    path = os.path.join(folder, "R718-KKHM.md")
    lines = read(path)
    start = next(i for i, l in enumerate(lines) if l.startswith("## Table as the library stores it"))
    rows = table_rows(lines, start)[1:]
    if len(rows) != 10:
        raise ValueError(path + ": not 10 rows")
    out = header("Rows i = 1..10, columns j = 1..7, scaled to kg/m3.")
    out.append('#include "coldmere/fluids/WaterTable.h"')
    out.append("")
    out.append("namespace coldmere {")
    out.append("")
    out.append("// %s." % source_line(lines))
    out.append("const double WaterTableA[10][7] = {")
    for i, cells in enumerate(rows, 1):
        if int(cells[0]) != i:
            raise ValueError(path + ": rows out of order")
        values = [float(c) for c in cells[2:]]
        if len(values) != 7:
            raise ValueError(path + ": row %d" % i)
        out.append("    {%s},  // i = %d, scale %s (R718-KKHM.md)" % (", ".join(fmt(v) for v in values), i, cells[1]))
    out.append("};")
    out.append("")
    out.append("}  // namespace coldmere")
    open(os.path.join(ROOT, "coldmere/fluids/WaterTable.cpp"), "w", encoding="utf-8").write("\n".join(out) + "\n")


def tables_after(lines, heading):
    """Every table (header cells, rows) of the section that starts with the heading line."""
    start = lines.index(heading)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("#")), len(lines))
    found, i = [], start + 1
    while i < end:
        if lines[i].startswith("|"):
            rows = table_rows(lines, i - 1)
            found.append((rows[0], rows[1:]))
            while i < end and lines[i].startswith("|"):
                i += 1
        i += 1
    return found


def write_checks(folder):
    ptv, saturation, ideal, r744 = [], [], [], []
    for name in PTV4_MEMBERS + PTV2_MEMBERS:
        lines = read(os.path.join(folder, "reynolds", name + ".md"))
        heading = next(l for l in lines if "Implementation test values" in l)
        for head, rows in tables_after(lines, heading):
            key = " ".join(head)
            for cells in rows:
                values = [numbers(c)[0] for c in cells]
                if "PTV: P" in key:
                    ptv.append((name, values[0], values[1], values[2]))
                elif "PDewT" in key:
                    saturation.append((name, values[0], values[1], values[2]))
                elif "IdealGasPart" in key:
                    ideal.append((name, values[0], values[2], values[3]))
    lines = read(os.path.join(folder, "R744.md"))
    start = next(i for i, l in enumerate(lines) if l.startswith("| T (K) | Psat S-2"))
    for cells in table_rows(lines, start - 1)[1:]:
        values = [numbers(c)[0] for c in cells]
        r744.append((values[0], values[1], values[2], values[4]))
    out = header("The values each file computed from its own record.")
    out.append("#pragma once")
    out.append("")
    out.append("namespace coldmere::test {")
    out.append("")
    out.append("// PTV at T (K) and density rho (kg/m3), Pa.")
    out.append("struct TPressureCheck {")
    out.append("    const char* fluid;")
    out.append("    double T, rho, P;")
    out.append("};")
    out.append("inline constexpr TPressureCheck ReynoldsPressureChecks[] = {")
    out += ['    {"%s", %s, %s, %s},' % (n, fmt(t), fmt(r), fmt(p)) for n, t, r, p in ptv]
    out.append("};")
    out.append("")
    out.append("// PDewT (Pa) and 1/VBubT (kg/m3) at T (K).")
    out.append("struct TSaturationLineCheck {")
    out.append("    const char* fluid;")
    out.append("    double T, pDew, rhoBubble;")
    out.append("};")
    out.append("inline constexpr TSaturationLineCheck ReynoldsSaturationChecks[] = {")
    out += ['    {"%s", %s, %s, %s},' % (n, fmt(t), fmt(p), fmt(r)) for n, t, p, r in saturation]
    out.append("};")
    out.append("")
    out.append("// IdealGasPart(1, T) (J/kg) and IdealGasPart(2, T) (J/(kg K)).")
    out.append("struct TIdealGasCheck {")
    out.append("    const char* fluid;")
    out.append("    double T, energy, entropy;")
    out.append("};")
    out.append("inline constexpr TIdealGasCheck ReynoldsIdealGasChecks[] = {")
    out += ['    {"%s", %s, %s, %s},' % (n, fmt(t), fmt(u), fmt(s)) for n, t, u, s in ideal]
    out.append("};")
    out.append("")
    out.append("// Carbon dioxide's equal-area states: the vapour pressure at T (Pa) and the liquid")
    out.append("// and vapour roots of its pressure equation there (kg/m3), as the file prints them.")
    out.append("struct TEqualAreaCheck {")
    out.append("    double T, pDew, rhoLiquid, rhoVapour;")
    out.append("};")
    out.append("inline constexpr TEqualAreaCheck CarbonDioxideEqualAreaChecks[] = {")
    out += ["    {%s, %s, %s, %s}," % tuple(fmt(v) for v in row) for row in r744]
    out.append("};")
    out.append("")
    out.append("}  // namespace coldmere::test")
    open(os.path.join(ROOT, "tests/coldmere/ReynoldsSetChecks.h"), "w", encoding="utf-8").write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    reference_folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(folder)),
                                                                          "reference")
    write_sets(folder, reference_folder)
    write_water(folder)
    write_checks(folder)


if __name__ == "__main__":
    main()
