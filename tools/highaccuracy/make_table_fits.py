#!/usr/bin/env python3
"""Writes the transport fits of the high-accuracy fluids that have a reference transport
table (data/reference/transport-<F>-saturation.csv and -isobars.csv):

    python3 tools/highaccuracy/make_table_fits.py REFERENCE_FOLDER

Liquid: the fluid's liquid forms, cubics in T (viscosity in micro-Pa s, conductivity in
W/(m K)), fitted by tools/martinhou/reference_transport.py on the saturated-liquid rows at
multiples of 10 K over the widest run of rows it holds within 2 %.
Gas: the dilute-gas forms of the record (form 1 or 2 by least squares, or the cubic of the
least worst deviation, whichever deviates less), fitted to the table's gas values less the
program's dense-gas term at the table's density, on the rows at multiples of 10 K of the
saturated vapour and of the 0.1 and 1 MPa isobars.
Both stop at the highest temperature given below: the reference conductivities lack their
critical enhancement above it, or the table ends. Writes
properties/fluids/highaccuracy/tablefits/<fluid>TableFit.inc with the worst deviations from the
table in a comment beside the coefficients; a fit the table cannot give has the range
{-1, -1} and leaves the fluid's own record in place.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "martinhou"))
import reference_transport as rt  # noqa: E402
from transport_elements import least_squares, record_value  # noqa: E402

GAS_ISOBARS_FITTED = 1.0e6  # Pa: the isobars up to this pressure are fitted


class Fluid:
    """A fluid's table, its temperature limits and the constants of the program's own
    equation (HelmholtzFluidDefinitions.cpp) that the dense-gas terms read; rows below the
    equation's lowest temperature are states the program never reaches and are left out."""

    def __init__(self, table, liquid_last, gas_viscosity_last, gas_conductivity_last, constants):
        self.table = table
        self.liquid_last = liquid_last
        self.gas_last = {"gas viscosity": gas_viscosity_last, "gas conductivity": gas_conductivity_last}
        R, Tc, Pc, rhoc, M, self.t_min = constants  # kJ/(kmol K), K, kPa, kg/m3, kg/kmol, K
        self.vc = 1 / rhoc
        self.xi = Tc ** (1 / 6) / (math.sqrt(M) * (Pc / 100) ** (2 / 3))
        zc = Pc * self.vc / (R / M * Tc)
        self.G = zc ** 5 * Tc ** (1 / 6) * math.sqrt(M) / (Pc / 100) ** (2 / 3)

    def dense(self, prop, rho):
        rr = rho * self.vc
        if prop == "gas viscosity":
            return rt.dense_viscosity(rr) / self.xi / 1e7
        return rt.dense_conductivity(rr) / self.G


# Fluid name in the program -> table, highest temperatures used (K; None: no gas fit).
FLUIDS = {
    "Oxygen": Fluid("Oxygen", 145.0, None, None, (8.31434, 154.581, 5043, 436.1436, 31.9988, 54.36)),
    # Ammonia's vapour conductivity lacks its enhancement above about 330 K.
    "Ammonia_ha": Fluid("Ammonia", 370.0, 395.0, 325.0, (8.3144, 405.4, 11333, 225, 17.03, 195.495)),
    "IsoPentane": Fluid("Isopentane", 440.0, None, 420.0, (8.3143, 460.39, 3369.6, 3.2709179 * 72.151, 72.151, 200)),
}
COLUMNS = {"gas viscosity": ("eta_vapour_Pa_s", "eta_Pa_s"), "gas conductivity": ("lambda_vapour_W_mK", "lambda_W_mK")}


def gas_rows(folder, fluid, prop):
    """(T, rho, value, fitted-kind) of the table's gas states: kind 'sat' for the saturated
    vapour, else the isobar's pressure; states denser than the dense-gas terms go are left out."""
    sat_column, iso_column = COLUMNS[prop]
    sat = rt.read(os.path.join(folder, "transport-%s-saturation.csv" % fluid.table))
    iso = rt.read(os.path.join(folder, "transport-%s-isobars.csv" % fluid.table))
    rows = [(r["T_K"], r["rho_vapour_kg_m3"], r.get(sat_column), "sat") for r in sat]
    rows += [(r["T_K"], r["rho_kg_m3"], r.get(iso_column), r["p_Pa"]) for r in iso
             if r["phase_0gas_1liquid_2supercritT"] != 1]
    return [g for g in rows if g[2] is not None and g[1] * fluid.vc < 2.6 and g[0] >= fluid.t_min]


def least_worst_cubic(prop, points):
    """Form 2 (a cubic in T) fitted to (T, dilute value, whole value) for the least worst
    deviation relative to the whole value: Lawson's reweighting of least squares."""
    scale = 1e-12 if prop == "gas viscosity" else 1.0
    Ts = [T for T, _, _ in points]
    mid, half = (min(Ts) + max(Ts)) / 2, (max(Ts) - min(Ts)) / 2
    rows = [[((T - mid) / half) ** k for k in range(4)] for T in Ts]
    targets = [y / scale for _, y, _ in points]
    wholes = [whole / scale for _, _, whole in points]
    w = [1.0] * len(points)
    for _ in range(300):
        z = least_squares(rows, targets, [math.sqrt(wi) / h for wi, h in zip(w, wholes)])
        e = [abs(sum(zk * rk for zk, rk in zip(z, r)) - y) / h for r, y, h in zip(rows, targets, wholes)]
        total = sum(wi * ei for wi, ei in zip(w, e))
        w = [wi * ei / total for wi, ei in zip(w, e)]
    return rt.powers_of_t(z, mid, half)


def gas_fit(folder, fluid, prop):
    """(form, lo, hi, coeffs, worst fitted, worst between, worst denser) or None."""
    last = fluid.gas_last[prop]
    if last is None:
        return None
    rows = gas_rows(folder, fluid, prop)
    used = [g for g in rows if (g[3] == "sat" and g[0] <= last) or (g[3] != "sat" and g[3] <= GAS_ISOBARS_FITTED)]
    points = [(T, value - fluid.dense(prop, rho), value) for T, rho, value, _ in used if rt.fitted(T)]
    # The least-squares fit of either form, or the least worst cubic if that is closer.
    form, coeffs, _ = rt.fit_dilute(prop, points)
    cubic = least_worst_cubic(prop, points)
    if max(abs(record_value(prop, 2, cubic, T) - y) / whole for T, y, whole in points) < \
            max(abs(record_value(prop, form, coeffs, T) - y) / whole for T, y, whole in points):
        form, coeffs = 2, cubic
    lo, hi = min(g[0] for g in used), max(g[0] for g in used)

    def deviation(g):
        return abs((record_value(prop, form, coeffs, g[0]) + fluid.dense(prop, g[1])) / g[2] - 1)

    denser = [deviation(g) for g in rows if g[3] != "sat" and g[3] > GAS_ISOBARS_FITTED and lo <= g[0] <= hi]
    return (form, lo, hi, coeffs, max(deviation(g) for g in used if rt.fitted(g[0])),
            max(deviation(g) for g in used if not rt.fitted(g[0])), max(denser) if denser else 0.0)


def literal(v):
    return repr(float(v)) + "L"


def fit_lines(name, form, lo, hi, coeffs, unit):
    out = []
    if form is not None:
        out.append("constexpr int %sForm = %d;" % (name, form))
    out.append("constexpr long double %sRange[] = {%s, %s};" % (name, literal(lo), literal(hi)))
    out.append("constexpr long double %s[] = {%s};  // %s" % (name, ", ".join(literal(x) for x in coeffs), unit))
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/reference"
    for name, fluid in FLUIDS.items():
        head = ["// Transport fits of %s to the reference tables transport-%s-*.csv, written by" % (name, fluid.table),
                "// tools/highaccuracy/make_table_fits.py; do not edit by hand. Worst relative deviation",
                "// from the table (fitted rows / rows between; gas: saturated vapour and 0.1-1 MPa):"]
        body = []
        elements, deviations = rt.liquid_elements(folder, fluid.table, fluid.liquid_last, fluid.t_min)
        for prop, lo, hi, worst_fit, worst_between in deviations:
            head.append("//   %s %g to %g K: %.2f %% / %.2f %%" % (prop, lo, hi, 100 * worst_fit, 100 * worst_between))
        for prop, first, key, unit in (("liquid viscosity", 73, "LiquidViscosity", "1e-6 Pa s"),
                                       ("liquid conductivity", 89, "LiquidConductivity", "W/(m K)")):
            if first in elements:
                v = [elements[e][0] for e in range(first, first + 6)]
                body += fit_lines(key, None, v[0], v[1], v[2:], unit)
            else:
                head.append("//   %s: the table has none" % prop)
                body += fit_lines(key, None, -1, -1, [0] * 4, unit)
        for prop, key, unit in (("gas viscosity", "GasViscosity", "1e-12 Pa s"),
                                ("gas conductivity", "GasConductivity", "W/(m K)")):
            fit = gas_fit(folder, fluid, prop)
            if fit is None:
                head.append("//   %s: not fitted (the fluid's own fit stays)" % prop)
                body += fit_lines(key, 2, -1, -1, [0] * 4, unit)
                continue
            form, lo, hi, coeffs, worst_fit, worst_between, worst_denser = fit
            head.append("//   %s %g to %g K: %.2f %% / %.2f %%; 5 MPa and above: %.1f %%"
                        % (prop, lo, hi, 100 * worst_fit, 100 * worst_between, 100 * worst_denser))
            body += fit_lines(key, form, lo, hi, coeffs, unit)
        out = head + ["namespace %s {" % name] + body + ["}  // namespace %s" % name]
        path = os.path.join(ROOT, "properties/fluids/highaccuracy/tablefits/%sTableFit.inc" % name)
        open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
