#!/usr/bin/env python3
"""Writes the residual term tables of the Helmholtz fluids and their check values from
the fluid data files, so that no coefficient is typed by hand.

    python3 tools/highaccuracy/make_residual_tables.py DATA_FOLDER

DATA_FOLDER holds one <fluid>.md per fluid: a table of the residual terms (columns
i, kind, n, d, t, l, further constants) and a table of check values of the five
Helmholtz functions at two (tau, delta) points, with the equation's pressure at the
critical point. Writes
  properties/fluids/kernel/highaccuracy/HelmholtzResidualTables.cpp
  tests/properties/highaccuracy/HelmholtzFileChecks.h
Each table carries the file it was read from and the publication it names.
Minus signs written as U+2212 are read as ASCII minus signs.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# (file stem, name of the table in code). The order is that of HelmholtzFluid.
FLUIDS = [
    ("Ammonia_ha", "AmmoniaHa"), ("Helium", "Helium"), ("Oxygen", "Oxygen"), ("Neon", "Neon"),
    ("IsoPentane", "IsoPentane"), ("Ethylene", "Ethylene"), ("Propylene", "Propylene"), ("RC318", "RC318"),
    ("R134a_ha", "R134aHa"), ("R22_ha", "R22Ha"), ("R32", "R32"), ("R152a", "R152a"), ("Methane", "Methane"),
    ("Ethane", "Ethane"), ("Argon", "Argon"), ("CarbonDioxide", "CarbonDioxide"), ("R23", "R23"),
]

KINDS = {
    "polynomial": "Polynomial",
    "exponential": "Exponential",
    "BWR exponential": "BwrExponential",
    "BWR boundary": "BwrBoundary",
    "Gaussian": "Gaussian",
    "non-analytic": "NonAnalytic",
}

# Ethane's ideal part uses theta = 5.5074874 for its Planck-Einstein term (the
# published equation's value); the file's Phi0 and Phi0Tau were computed with
# 5.55074874, so the script moves them onto the corrected term.
ETHANE_PE_B = 5.0722267
ETHANE_THETA_FILE = 5.55074874
ETHANE_THETA_USED = 5.5074874
# The saturated h and s of its file move by the same ideal-gas change in both phases:
# the saturation state itself comes from the residual part, and the ideal part's
# delta enters only as ln(delta). Its Tc and specific gas constant (kJ/kg-K):
ETHANE_TC = 305.33
ETHANE_R = 8.3144 / 30.07


def ascii_minus(text):
    return text.replace("\u2212", "-")


def cells_of(line):
    return [ascii_minus(c.strip()) for c in line.strip().strip("|").split("|")]


def number(text):
    text = text.strip()
    if not re.fullmatch(r"[-+]?\d+\.?\d*(?:[eE][-+]?\d+)?", text):
        raise ValueError("not a number: " + repr(text))
    return text


def literal(text):
    """A C++ long double literal from the file's decimal text, digits kept as written."""
    text = number(text)
    if not re.search(r"[.eE]", text):
        text += ".0"
    return text + "L"


def further(text):
    values = {}
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        key, value = part.split("=")
        values[key.strip()] = number(value)
    return values


def read_fluid(folder, stem):
    path = os.path.join(folder, stem + ".md")
    with open(path, encoding="utf-8") as f:
        lines = [ascii_minus(l) for l in f.read().splitlines()]
    source = next((l for l in lines if l.startswith("**Published equation:**")), "")
    source = source.replace("**Published equation:**", "").strip()
    terms = []
    checks = []
    saturation = []
    states = []
    pressure = None
    for line in lines:
        m = re.match(r"^- `(\S+) 273\.15 P (\S+) hL (\S+) sL (\S+) hV (\S+) sV (\S+)`", line)
        if m:
            states.append(["273.15"] + [number(v) for v in m.groups()[1:]])
        cells = cells_of(line) if line.startswith("|") else []
        if len(cells) == 8 and re.fullmatch(r"\d+\.\d+", cells[0]) and re.fullmatch(r"[0-9.]+", cells[3]):
            row = [number(c) for c in cells[:4]]
            if row not in saturation:
                saturation.append(row)
        if re.match(r"^\|\s*\d+\s*\|\s*[A-Za-z]", line):
            cells = cells_of(line)
            if len(cells) != 7 or cells[1] not in KINDS:
                raise ValueError("%s: unreadable term row %r" % (path, line))
            terms.append(cells)
        elif re.match(r"^\|\s*(1\.25\s*\|\s*2\.5|0\.8\s*\|\s*0\.5)\s*\|", line):
            checks.append([number(c) for c in cells_of(line)])
        m = re.match(r"^Pressure of the equation at \(`TCritical`, rho_c\): ([-0-9.]+) kPa", line)
        if m:
            pressure = number(m.group(1))
    if [int(t[0]) for t in terms] != list(range(1, len(terms) + 1)):
        raise ValueError(path + ": the terms are not numbered 1..N in order")
    if len(checks) != 2 or pressure is None:
        raise ValueError(path + ": check values missing")
    return source, terms, checks, pressure, saturation, states


def term_initialiser(cells):
    _, kind, n, d, t, l, extra = cells
    values = further(extra)
    kind_code = KINDS[kind]
    d_text = "0.0L" if d in ("-", "") else literal(d)
    t_text = "0.0L" if t in ("-", "") else literal(t)
    l_text = "0" if l in ("-", "") else str(int(float(number(l))))
    fields = ["TermKind::" + kind_code, literal(n), d_text, t_text, l_text]
    if kind_code in ("Gaussian",):
        fields += [literal(values[k]) for k in ("alpha", "beta", "gamma", "epsilon")]
    elif kind_code in ("BwrExponential", "BwrBoundary"):
        fields += ["0.0L", "0.0L", literal(values["gamma"]), "0.0L"]
    elif kind_code == "NonAnalytic":
        fields += ["0.0L", "0.0L", "0.0L", "0.0L"]
        fields += [literal(values[k]) for k in ("a", "b", "beta_n", "A", "B", "C", "D")]
    elif values:
        raise ValueError("unexpected constants for a %s term: %r" % (kind, extra))
    return "{" + ", ".join(fields) + "}"


def pe_phi0(tau, theta):
    return ETHANE_PE_B * math.log(1 - math.exp(-theta * tau))


def pe_phi0_tau(tau, theta):
    e = math.exp(-theta * tau)
    return ETHANE_PE_B * theta * e / (1 - e)


def write_tables(folder, fluids):
    out = []
    out.append("// Generated by tools/highaccuracy/make_residual_tables.py from the fluid data files;")
    out.append("// do not edit: run the script again. Each table keeps the file and the publication")
    out.append("// it was read from.")
    out.append('#include "properties/fluids/kernel/highaccuracy/HelmholtzResidualTables.h"')
    out.append("")
    out.append("namespace qel::highaccuracy {")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("// {kind, n, d, t, l, alpha, beta, gamma, epsilon, a, b, beta_n, A, B, C, D}")
    for stem, name, (source, terms, *_) in fluids:
        out.append("// %s.md: %s" % (stem, source))
        out.append("constexpr ResidualTermData k%s[] = {" % name)
        for cells in terms:
            out.append("    %s,  // %s" % (term_initialiser(cells), cells[0]))
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("std::span<const ResidualTermData> ResidualTable(HelmholtzFluid fluid) {")
    out.append("    switch (fluid) {")
    for _, name, _ in fluids:
        out.append("        case HelmholtzFluid::%s: return k%s;" % (name, name))
    out.append("    }")
    out.append("    return {};")
    out.append("}")
    out.append("")
    out.append("}  // namespace qel::highaccuracy")
    return "\n".join(out) + "\n"


def ethane_state_on_corrected_theta(row):
    """The file's (T, P, h', s', h'', s'') at 273.15 K moved onto the corrected theta."""
    t_k = float(row[0])
    tau = ETHANE_TC / t_k
    d_phi0 = pe_phi0(tau, ETHANE_THETA_USED) - pe_phi0(tau, ETHANE_THETA_FILE)
    d_phi0_tau = pe_phi0_tau(tau, ETHANE_THETA_USED) - pe_phi0_tau(tau, ETHANE_THETA_FILE)
    d_h = ETHANE_R * t_k * tau * d_phi0_tau
    d_s = ETHANE_R * (tau * d_phi0_tau - d_phi0)
    h_l, s_l, h_v, s_v = (float(v) for v in row[2:6])
    return row[:2] + [repr(h_l + d_h), repr(s_l + d_s), repr(h_v + d_h), repr(s_v + d_s)]


def write_checks(fluids):
    out = []
    out.append("// Generated by tools/highaccuracy/make_residual_tables.py from the fluid data files;")
    out.append("// do not edit: run the script again.")
    out.append("#pragma once")
    out.append('#include "properties/fluids/kernel/highaccuracy/HelmholtzFluids.h"')
    out.append("")
    out.append("namespace qel::highaccuracy::filechecks {")
    out.append("")
    out.append("// The five Helmholtz functions of each data file at two (tau, delta) points.")
    out.append("struct HelmholtzCheck {")
    out.append("    HelmholtzFluid fluid;")
    out.append("    long double tau, delta, phi0, phiR, phiRDelta, phiRTau, phi0Tau;")
    out.append("    const char* source;")
    out.append("};")
    out.append("")
    out.append("inline const HelmholtzCheck kHelmholtzChecks[] = {")
    for stem, name, (_, _, checks, *_) in fluids:
        for row in checks:
            tau, delta, phi0, phir, phird, phirt, phi0t = row
            source = stem + ".md"
            if stem == "Ethane":
                t = float(tau)
                phi0 = repr(float(phi0) - pe_phi0(t, ETHANE_THETA_FILE) + pe_phi0(t, ETHANE_THETA_USED))
                phi0t = repr(float(phi0t) - pe_phi0_tau(t, ETHANE_THETA_FILE) + pe_phi0_tau(t, ETHANE_THETA_USED))
                source += ", Phi0 and Phi0Tau recomputed with the Planck-Einstein theta 5.5074874"
            out.append("    {HelmholtzFluid::%s, %s, %s, %s, %s, %s, %s, %s, \"%s\"}," %
                       (name, literal(tau), literal(delta), literal(phi0), literal(phir), literal(phird),
                        literal(phirt), literal(phi0t), source))
    out.append("};")
    out.append("")
    out.append("// The equation's pressure at the critical temperature and density, kPa.")
    out.append("struct CriticalPressureCheck {")
    out.append("    HelmholtzFluid fluid;")
    out.append("    long double pressure;")
    out.append("};")
    out.append("")
    out.append("inline const CriticalPressureCheck kCriticalPressureChecks[] = {")
    for stem, name, (_, _, _, pressure, *_) in fluids:
        out.append("    {HelmholtzFluid::%s, %s},  // %s.md" % (name, literal(pressure), stem))
    out.append("};")
    out.append("")
    out.append("// Saturation points of each equation by equal pressure and Gibbs energy (K, kPa, kg/m3).")
    out.append("struct SaturationCheck {")
    out.append("    HelmholtzFluid fluid;")
    out.append("    long double T, pressure, liquidDensity, vaporDensity;")
    out.append("};")
    out.append("")
    out.append("inline const SaturationCheck kSaturationChecks[] = {")
    for stem, name, (_, _, _, _, saturation, _) in fluids:
        for row in saturation:
            out.append("    {HelmholtzFluid::%s, %s},  // %s.md" % (name, ", ".join(literal(v) for v in row), stem))
    out.append("};")
    out.append("")
    out.append("// Saturated liquid and vapour at 273.15 K with the equation's own ideal part (kPa,")
    out.append("// kJ/kg, kJ/kg-K). Ethane's file computed them with another Planck-Einstein theta; they")
    out.append("// are moved onto the theta of its published equation.")
    out.append("struct ReferenceStateCheck {")
    out.append("    HelmholtzFluid fluid;")
    out.append("    long double T, pressure, liquidEnthalpy, liquidEntropy, vaporEnthalpy, vaporEntropy;")
    out.append("};")
    out.append("")
    out.append("inline const ReferenceStateCheck kReferenceStateChecks[] = {")
    for stem, name, (_, _, _, _, _, states) in fluids:
        for row in states:
            note = stem + ".md"
            if stem == "Ethane":
                row = ethane_state_on_corrected_theta(row)
                note += ", h and s moved onto the Planck-Einstein theta 5.5074874"
            out.append("    {HelmholtzFluid::%s, %s},  // %s" % (name, ", ".join(literal(v) for v in row), note))
    out.append("};")
    out.append("")
    out.append("}  // namespace qel::highaccuracy::filechecks")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    fluids = [(stem, name, read_fluid(folder, stem)) for stem, name in FLUIDS]
    targets = [
        (os.path.join(ROOT, "properties/fluids/kernel/highaccuracy/HelmholtzResidualTables.cpp"),
         write_tables(folder, fluids)),
        (os.path.join(ROOT, "tests/properties/highaccuracy/HelmholtzFileChecks.h"), write_checks(fluids)),
    ]
    for path, text in targets:
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
