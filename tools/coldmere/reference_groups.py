"""Coefficient groups of the refrigerant library that no publication supplied, fitted to
the reference tables in data/reference (saturation-<fluid>.csv, idealgas-<fluid>.csv) in
the library's own forms:

  VP, Tp  ln(P/Pck) = (Tck/T - 1) sum(i=1..8) VPi (T/Tp - 1)^(i-1)      (11- and 19-term)
  DL      rho = DL1 + sum(i=2..6) DLi (1 - T/Tck)^((i-1)/3)              (all three families)
  CV      cv0 = CV1/T + CV2 + CV3 T + ... + CV6 T^4                     (11-term)
          cv0 = sum(i=1..8) CVi T^(i-1)                                  (19-term)
  R123    ln P = a ln T + b/T + c + d T + e (F - T)/T ln(F - T), F = 1666.667
  R717    ln(eta' / mPa s) = a/T + b + c/T^2, the saturated liquid's viscosity
          (transport-Ammonia-saturation.csv), for the least worst deviation up to 370 K

Only the rows at multiples of 10 K are fitted; the rows in between are left for the
tests to check against. Each fit reports its worst relative deviation from the table
over all its rows, the figure kept beside the coefficients. The critical constants are
the library's (its Tck and Pck), not the reference equation's.
"""
import csv
import math
import os


def lstsq(rows, y, w=None):
    """Weighted least squares by Householder QR on scaled columns (the normal equations
    lose too many digits for these powers)."""
    m, n = len(rows), len(rows[0])
    w = w or [1.0] * m
    A = [[rows[i][j] * w[i] for j in range(n)] for i in range(m)]
    b = [y[i] * w[i] for i in range(m)]
    s = [math.sqrt(sum(A[i][j] ** 2 for i in range(m))) or 1.0 for j in range(n)]
    for i in range(m):
        for j in range(n):
            A[i][j] /= s[j]
    for k in range(n):
        norm = math.sqrt(sum(A[i][k] ** 2 for i in range(k, m)))
        if A[k][k] > 0:
            norm = -norm
        v = [0.0] * m
        v[k] = A[k][k] - norm
        for i in range(k + 1, m):
            v[i] = A[i][k]
        vv = sum(x * x for x in v)
        if vv == 0:
            continue
        for j in range(k, n):
            d = sum(v[i] * A[i][j] for i in range(k, m)) * 2 / vv
            for i in range(k, m):
                A[i][j] -= d * v[i]
        d = sum(v[i] * b[i] for i in range(k, m)) * 2 / vv
        for i in range(k, m):
            b[i] -= d * v[i]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (b[r] - sum(A[r][j] * x[j] for j in range(r + 1, n))) / A[r][r]
    return [x[j] / s[j] for j in range(n)]


def read(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return [{k: float(v) for k, v in row.items() if v != ""} for row in csv.DictReader(f)]


def fitted(T):
    return abs(T / 10 - round(T / 10)) < 1e-9


def worst(f, points):
    return max(abs(f(T) / y - 1) for T, y in points)


def vapour_pressure(points, Tck, Pck, Tp):
    """VP[1..8] of the series form, fitted in ln P; points (T, P) below Tck. A short table
    takes fewer terms (the rest 0), two fewer than its fitted rows."""
    fit = [(T, P) for T, P in points if fitted(T)]
    n = min(8, len(fit) - 2)
    rows = [[(Tck / T - 1) * (T / Tp - 1) ** i for i in range(n)] for T, _ in fit]
    vp = lstsq(rows, [math.log(P / Pck) for _, P in fit]) + [0.0] * (8 - n)
    f = lambda T: Pck * math.exp((Tck / T - 1) * sum(c * (T / Tp - 1) ** i for i, c in enumerate(vp)))
    return vp, worst(f, points)


def liquid_density(points, Tck):
    """DL[1..6]; points (T, rho) below Tck, fitted in the relative deviation."""
    fit = [(T, r) for T, r in points if fitted(T)]
    y = lambda T: (1 - T / Tck) ** (1 / 3)
    dl = lstsq([[y(T) ** i for i in range(6)] for T, _ in fit], [r for _, r in fit], [1 / r for _, r in fit])
    f = lambda T: sum(c * y(T) ** i for i, c in enumerate(dl))
    return dl, worst(f, points)


def ideal_gas_bwr(points):
    """CV[1..6] of cv0 = CV1/T + CV2 + CV3 T + CV4 T^2 + CV5 T^3 + CV6 T^4."""
    fit = [(T, c) for T, c in points if fitted(T)]
    terms = lambda T: [1 / T, 1.0, T, T ** 2, T ** 3, T ** 4]
    cv = lstsq([terms(T) for T, _ in fit], [c for _, c in fit], [1 / c for _, c in fit])
    f = lambda T: sum(a * b for a, b in zip(cv, terms(T)))
    return cv, worst(f, points)


def ideal_gas_power(points):
    """CV[1..8] of cv0 = sum CVi T^(i-1); only as many powers as the range holds (the rest 0)."""
    fit = [(T, c) for T, c in points if fitted(T)]
    best = None
    for n in range(3, 9):
        cv = lstsq([[T ** i for i in range(n)] for T, _ in fit], [c for _, c in fit], [1 / c for _, c in fit])
        dev = worst(lambda T: sum(a * T ** i for i, a in enumerate(cv)), points)
        if best is None or dev < best[1] * 0.5:
            best = (cv + [0.0] * (8 - n), dev)
    return best


R123_F = 1666.667


def r123_dew_pressure(points):
    fit = [(T, P) for T, P in points if fitted(T)]
    terms = lambda T: [math.log(T), 1 / T, 1.0, T, (R123_F - T) / T * math.log(R123_F - T)]
    c = lstsq([terms(T) for T, _ in fit], [math.log(P) for _, P in fit])
    f = lambda T: math.exp(sum(a * b for a, b in zip(c, terms(T))))
    return c, worst(f, points)


# Fluid -> (reference name, Tck, Pck, Tp, ideal-gas form or None), the library's constants.
MEMBERS = {
    "R170": ("Ethane", 305.88, 5010200, 200.0, "bwr"),
    "R600": ("n-Butane", 423.95, 3718095.9, 280.0, "bwr"),
    "R600a": ("IsoButane", 409.07, 3684547, 260.0, "bwr"),
    "R740": ("Argon", 150.7, 4864920, 120.0, None),
    "R1150": ("Ethylene", 282.65, 5075000, 200.0, "power"),
    "R729": ("Air", 132.5, 3774360, None, None),
}


R717_VISCOSITY_LAST = 370.0  # K; above it the form runs off the table (+11 % at 385 K)


def r717_liquid_viscosity(points):
    """a, b, c of VISBub and the worst deviation, from (T, eta Pa s): Lawson's reweighting
    of least squares in ln(eta) turns it into the least worst fit."""
    fit = [(T, y) for T, y in points if T <= R717_VISCOSITY_LAST and fitted(T)]
    rows = [[100 / T, 1.0, (100 / T) ** 2] for T, _ in fit]
    logs = [math.log(y * 1000) for _, y in fit]
    w = [1.0] * len(fit)
    for _ in range(300):
        c = lstsq(rows, logs, [math.sqrt(x) for x in w])
        e = [abs(sum(ci * ri for ci, ri in zip(c, r)) - l) for r, l in zip(rows, logs)]
        total = sum(wi * ei for wi, ei in zip(w, e))
        w = [wi * ei / total for wi, ei in zip(w, e)]
    a, b, c = c[0] * 100, c[1], c[2] * 1e4
    used = [(T, y) for T, y in points if T <= R717_VISCOSITY_LAST]
    return [a, b, c], worst(lambda T: math.exp(a / T + b + c / T ** 2) / 1000, used)


def member_groups(folder, member):
    """{group: (values, worst deviation, range text)} of one member."""
    name, Tck, Pck, Tp, ideal = MEMBERS[member]
    sat = read(folder, "saturation-%s.csv" % name)
    sat = [r for r in sat if r["T_K"] < Tck]
    groups = {}
    lo, hi = sat[0]["T_K"], sat[-1]["T_K"]
    if Tp is not None:
        vp, dev = vapour_pressure([(r["T_K"], r["p_dew_Pa"]) for r in sat], Tck, Pck, Tp)
        groups["VP"] = (vp, dev, "%g to %g K" % (lo, hi))
        groups["Tp"] = ([Tp], 0.0, "")
    dl, dev = liquid_density([(r["T_K"], r["rho_liquid_kg_m3"]) for r in sat], Tck)
    groups["DL"] = (dl, dev, "%g to %g K" % (lo, hi))
    if ideal:
        gas = read(folder, "idealgas-%s.csv" % name)
        points = [(r["T_K"], r["cv0_J_kgK"]) for r in gas]
        cv, dev = ideal_gas_bwr(points) if ideal == "bwr" else ideal_gas_power(points)
        groups["CV"] = (cv, dev, "%g to %g K" % (gas[0]["T_K"], gas[-1]["T_K"]))
    return groups


if __name__ == "__main__":
    import sys
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/reference"
    for member in MEMBERS:
        for group, (values, dev, rng) in member_groups(folder, member).items():
            print(member, group, rng, "%.3f %%" % (100 * dev), values)
    sat = read(folder, "saturation-R123.csv")
    print("R123 PDewT", r123_dew_pressure([(r["T_K"], r["p_dew_Pa"]) for r in sat]))
    ammonia = read(folder, "transport-Ammonia-saturation.csv")
    print("R717 VISBub", r717_liquid_viscosity([(r["T_K"], r["eta_liquid_Pa_s"]) for r in ammonia]))
