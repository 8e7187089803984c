"""Transport elements 66 to 94 of the Martin-Hou records that the 1976 handbook does not
cover (R123 and the blends R407C, R410A and R404A), fitted to the reference transport
tables in data/reference (transport-<F>-saturation.csv and -vapour-isobars.csv).

The record's forms are those the program evaluates: a dilute-gas correlation in T plus the
program's dense-gas term in the reduced density vc/v, and a cubic in T for the saturated
liquid. The dilute-gas part is fitted to the table's gas values less the dense-gas term
(at the table's density); the liquid cubic to the saturated liquid. Only the rows at
multiples of 10 K are fitted, so that the rows in between are states the fit never saw and
the tests can check against them. Rows the reference itself calls uncertain are left out:
the last rows below the (pseudo-)critical temperature, where the correlations carry no
critical enhancement, and R123's vapour conductivity above 360 K (a lower bound there).
The liquid range is the widest run of table rows whose fit stays within the tolerance below; the gas range is the table's whole range.
"""
import csv
import math
import os

from transport_elements import least_squares, record_value, store_correlation

PSIA = 6894.757293168  # Pa
FT3_PER_LBM = 0.028316846592 / 0.45359237  # m3/kg
LIQUID_TOLERANCE = 0.02  # relative; the reference correlations' own uncertainty is 2-5 %

# Per fluid: rows below this temperature (K) are used for the gas and the liquid; the
# vapour conductivity of R123 only up to 360 K (the reference is a lower bound above).
FLUIDS = {
    "R123": {"t_last": 440.0, "gas_conductivity_last": 360.0},
    # The critical enhancement is in these tables; their last rows are 9 K below Tc.
    # Propane's record has no states below 180 K.
    "R134a": {"t_last": 360.0},
    "Propane": {"t_last": 355.0, "t_first": 180.0},
    "R407C": {"t_last": 335.0},
    "R410A": {"t_last": 320.0},
    "R404A": {"t_last": 325.0},
}


def read(path):
    with open(path, encoding="utf-8") as f:
        return [{k: float(v) for k, v in row.items() if v != ""} for row in csv.DictReader(f)]


def tables(folder, fluid):
    sat = read(os.path.join(folder, "transport-%s-saturation.csv" % fluid))
    iso = read(os.path.join(folder, "transport-%s-vapour-isobars.csv" % fluid))
    gas = [(r["T_K"], r["rho_vapour_kg_m3"], r["eta_vapour_Pa_s"], r["lambda_vapour_W_mK"]) for r in sat]
    gas += [(r["T_K"], r["rho_kg_m3"], r["eta_Pa_s"], r["lambda_W_mK"]) for r in iso]
    liquid = [(r["T_K"], r["eta_liquid_Pa_s"], r["lambda_liquid_W_mK"]) for r in sat]
    return gas, liquid


def dense_viscosity(rr):
    """The program's dense-gas viscosity term (micropoise times xi)."""
    if rr <= 0.1:
        return 1.656 * rr ** 1.111
    if rr <= 0.9:
        return 0.0607 * (9.045 * rr + 0.63) ** 1.739
    brk = 10.65 ** (1 / 3)
    middle = 0.0607 * (9.045 * 0.9 + 0.63) ** 1.739
    exponent = 0.6439 - 0.1005 * rr
    if rr < brk:
        join = math.log10(4 - math.log10(middle)) - (0.6439 - 0.1005 * 0.9)
        exponent += join * (brk - rr) / (brk - 0.9)
    else:
        exponent -= 0.000475 * (rr ** 3 - 10.65) ** 2
    return 10 ** (4 - 10 ** exponent)


def dense_conductivity(rr):
    if rr <= 0.5:
        return 5.8576e-5 * (math.exp(0.535 * rr) - 1)
    if rr <= 2.0:
        return 5.48104e-5 * (math.exp(0.67 * rr) - 1.069)
    return 1.2451584e-5 * (math.exp(1.155 * rr) + 2.016)


class Record:
    """The elements of a record that the transport combinations read."""

    def __init__(self, record, molar_weight):
        self.R, self.Pc, self.Tc, self.vc = (record[e][0] for e in (14, 41, 42, 43))
        self.M = molar_weight
        self.xi = (self.Tc / 1.8) ** (1 / 6) / (math.sqrt(self.M) * (self.Pc / 14.697) ** (2 / 3))
        zc = self.Pc * self.vc / (self.R * self.Tc)
        self.G = (self.Tc / 1.8) ** (1 / 6) * math.sqrt(self.M) * zc ** 5 / (self.Pc / 14.697) ** (2 / 3)

    def rr(self, rho):
        return self.vc * rho * FT3_PER_LBM

    def gas_viscosity(self, form, coeffs, T, rho):
        eta0 = record_value("gas viscosity", form, coeffs, T) * 1e7
        return (eta0 + dense_viscosity(self.rr(rho)) / self.xi) / 1e7

    def gas_conductivity(self, form, coeffs, T, rho):
        return record_value("gas conductivity", form, coeffs, T) + dense_conductivity(self.rr(rho)) / self.G


def fit_dilute(prop, points):
    """Both gas forms fitted to (T, dilute value, whole value), weighted by the deviation of
    the whole value; the form with the smaller worst deviation."""
    best = None
    scale = 1e-12 if prop == "gas viscosity" else 1.0
    Ts = [T for T, _, _ in points]
    mid, half = (min(Ts) + max(Ts)) / 2, (max(Ts) - min(Ts)) / 2
    for form in (1, 2):
        if form == 1:
            u0 = 1 / mid
            rows = [[1.0, (1 / T) / u0, (1 / T / u0) ** 2] for T, _, _ in points]
            targets = [scale * math.sqrt(T) / y for T, y, _ in points]
            weights = [y / (t * whole) for t, (_, y, whole) in zip(targets, points)]
            a, b, c = least_squares(rows, targets, weights)
            coeffs = (a, b / u0, c / u0 ** 2, 0.0)
        else:
            coeffs = cubic_in_t([(T, y / scale, whole / scale) for T, y, whole in points], mid, half)
        worst = max(abs((record_value(prop, form, coeffs, T) - y) / whole) for T, y, whole in points)
        if best is None or worst < best[2]:
            best = (form, coeffs, worst)
    return best


def cubic_in_t(points, mid, half):
    """a + bT + cT^2 + dT^3 fitted to (T, y, whole) in the deviation relative to whole,
    through z = (T - mid)/half."""
    rows = [[1.0, (T - mid) / half, ((T - mid) / half) ** 2, ((T - mid) / half) ** 3] for T, _, _ in points]
    z = least_squares(rows, [y for _, y, _ in points], [1 / whole for _, _, whole in points])
    return powers_of_t(z, mid, half)


def powers_of_t(z, mid, half):
    """The coefficients in powers of T of the polynomial sum z_k ((T - mid)/half)^k."""
    p, q = -mid / half, 1 / half
    coeffs = [0.0] * 4
    for k, zk in enumerate(z):
        for j in range(k + 1):
            coeffs[j] += zk * math.comb(k, j) * p ** (k - j) * q ** j
    return tuple(coeffs)


def fitted(T):
    return abs(T / 10 - round(T / 10)) < 1e-9


def fit_liquid(points, factor):
    """The widest run of table rows whose cubic stays within the tolerance (the lower
    of two equally wide ones)."""
    points = sorted(points)
    n = len(points)
    for width in range(n, 3, -1):
        for start in range(0, n - width + 1):
            part = points[start:start + width]
            fit_rows = [(T, y * factor, y * factor) for T, y in part if fitted(T)]
            if len(fit_rows) < 5:
                continue
            Ts = [T for T, _ in part]
            mid, half = (Ts[0] + Ts[-1]) / 2, (Ts[-1] - Ts[0]) / 2
            coeffs = cubic_in_t(fit_rows, mid, half)
            worst = max(abs(sum(c * T ** k for k, c in enumerate(coeffs)) / factor / y - 1) for T, y in part)
            if worst <= LIQUID_TOLERANCE:
                return Ts[0], Ts[-1], coeffs, worst
    raise ValueError("no liquid range fits")


def reference_elements(folder, fluid, record, molar_weight, properties=None):
    """{element: (value, origin)} and the deviations [(property, worst fitted, worst between)]
    of the named properties (all four by default)."""
    settings = FLUIDS[fluid]
    rec = Record(record, molar_weight)
    gas, liquid = tables(folder, fluid)
    last = settings["t_last"]
    first = settings.get("t_first", 0.0)
    gas = [g for g in gas if g[0] >= first and (g[0] <= last or g[1] < 0.3 / (rec.vc * FT3_PER_LBM))]
    liquid = [l for l in liquid if first <= l[0] <= last]
    elements, deviations = {}, []
    source = "fitted to the reference table transport-%s-*.csv" % fluid

    def store(prop, form, lo, hi, coeffs, worst_fit, worst_between):
        origin = "DERIVED: %s %g to %g K, within %.1f %% of the table" % (source, lo, hi,
                                                                           100 * max(worst_fit, worst_between))
        store_correlation(elements, prop, form, lo, hi, coeffs, origin)
        deviations.append((prop, lo, hi, worst_fit, worst_between))

    for prop, column, dense, total in (
            ("gas viscosity", 2, lambda rr: dense_viscosity(rr) / rec.xi / 1e7, rec.gas_viscosity),
            ("gas conductivity", 3, lambda rr: dense_conductivity(rr) / rec.G, rec.gas_conductivity)):
        if properties is not None and prop not in properties:
            continue
        rows = [g for g in gas if len(g) > column]
        if prop == "gas conductivity" and "gas_conductivity_last" in settings:
            rows = [g for g in rows if g[0] <= settings["gas_conductivity_last"]]
        points = [(g[0], g[column] - dense(rec.rr(g[1])), g[column]) for g in rows if fitted(g[0])]
        form, coeffs, _ = fit_dilute(prop, points)
        devs = [(g[0], total(form, coeffs, g[0], g[1]) / g[column] - 1) for g in rows]
        lo, hi = min(g[0] for g in rows), max(g[0] for g in rows)
        store(prop, form, lo, hi, coeffs, max(abs(d) for T, d in devs if fitted(T)),
              max(abs(d) for T, d in devs if not fitted(T)))
    for prop, column, factor in (("liquid viscosity", 1, 1e6), ("liquid conductivity", 2, 1.0)):
        if properties is not None and prop not in properties:
            continue
        lo, hi, coeffs, _ = fit_liquid([(l[0], l[column]) for l in liquid], factor)
        value = lambda T: (coeffs[0] + coeffs[1] * T + coeffs[2] * T ** 2 + coeffs[3] * T ** 3) / factor
        devs = [(l[0], value(l[0]) / l[column] - 1) for l in liquid if lo <= l[0] <= hi]
        store(prop, 0, lo, hi, coeffs, max(abs(d) for T, d in devs if fitted(T)),
              max(abs(d) for T, d in devs if not fitted(T)))
    return elements, deviations


def liquid_elements(folder, fluid, t_last, t_first=0.0):
    """The liquid correlations alone, from a high-accuracy fluid's saturation table
    (transport-<F>-saturation.csv with eta_liquid_Pa_s and lambda_liquid_W_mK), from
    t_first up to t_last (K): {element: (value, origin)} and the deviations as
    reference_elements. A column the table leaves empty (no published correlation) gives
    no correlation."""
    sat = read(os.path.join(folder, "transport-%s-saturation.csv" % fluid))
    liquid = [(r["T_K"], r.get("eta_liquid_Pa_s"), r["lambda_liquid_W_mK"]) for r in sat
              if t_first <= r["T_K"] <= t_last]
    elements, deviations = {}, []
    for prop, column, factor in (("liquid viscosity", 1, 1e6), ("liquid conductivity", 2, 1.0)):
        if any(l[column] is None for l in liquid):
            continue
        lo, hi, coeffs, _ = fit_liquid([(l[0], l[column]) for l in liquid], factor)
        value = lambda T: sum(c * T ** k for k, c in enumerate(coeffs)) / factor
        devs = [(l[0], value(l[0]) / l[column] - 1) for l in liquid if lo <= l[0] <= hi]
        worst_fit = max(abs(d) for T, d in devs if fitted(T))
        worst_between = max(abs(d) for T, d in devs if not fitted(T))
        origin = "DERIVED: fitted to the reference table transport-%s-saturation.csv %g to %g K, within %.1f %% " \
                 "of the table" % (fluid, lo, hi, 100 * max(worst_fit, worst_between))
        store_correlation(elements, prop, 0, lo, hi, coeffs, origin)
        deviations.append((prop, lo, hi, worst_fit, worst_between))
    return elements, deviations


def check_rows(folder, fluid):
    """The table's states between the fitted rows (odd multiples of 5 K) up to the last row
    used: (kind, T, P, viscosity, conductivity), kind 0 the saturated liquid, 1 the
    saturated vapour, 2 a vapour isobar."""
    last, first = FLUIDS[fluid]["t_last"], FLUIDS[fluid].get("t_first", 0.0)
    sat = read(os.path.join(folder, "transport-%s-saturation.csv" % fluid))
    iso = read(os.path.join(folder, "transport-%s-vapour-isobars.csv" % fluid))
    rows = []
    for r in sat:
        if not fitted(r["T_K"]) and first <= r["T_K"] <= last:
            rows.append((0, r["T_K"], r["p_liquid_Pa"], r["eta_liquid_Pa_s"], r["lambda_liquid_W_mK"]))
            rows.append((1, r["T_K"], r["p_vapour_Pa"], r["eta_vapour_Pa_s"], r["lambda_vapour_W_mK"]))
    for r in iso:
        if not fitted(r["T_K"]) and abs(r["T_K"] / 5 - round(r["T_K"] / 5)) < 1e-9:
            rows.append((2, r["T_K"], r["p_Pa"], r["eta_Pa_s"], r["lambda_W_mK"]))
    return rows


def liquid_check_rows(folder, fluid, t_last):
    """The saturated-liquid rows (kind 0) of a high-accuracy fluid's table between the fitted
    rows, up to t_last."""
    sat = read(os.path.join(folder, "transport-%s-saturation.csv" % fluid))
    return [(0, r["T_K"], r["p_sat_Pa"], r["eta_liquid_Pa_s"], r["lambda_liquid_W_mK"]) for r in sat
            if not fitted(r["T_K"]) and r["T_K"] <= t_last]
