"""The latent-heat polynomial (elements 56 to 61) of a blend record refitted to a reference
saturation table, with the enthalpy and entropy constants X and Y (39, 40) that keep the
record's saturated liquid at -40 F at h = 0 and s = 0.

The program forms the saturated liquid of a blend at T from the vapour at the bubble
pressure: h(x=0) = hg(T, Pb) - hfg, while h(x=1) = hg(T, Pd). A polynomial fitted to the
reference's h'' - h' alone therefore misses it by hg(T, Pd) - hg(T, Pb), which grows to
7 % near the critical point. The polynomial is fitted instead to what makes the program's
h(x=1) - h(x=0) equal the reference's, on the table's rows at multiples of 10 K up to the
highest temperature at which the record still has a vapour root at the bubble pressure;
above it the program refuses saturated and two-phase states.
"""
import csv
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "coldmere"))
from reference_groups import lstsq  # noqa: E402

J = 0.185053  # Btu per psia ft3
BTU_PER_LBM = 2326.0  # J/kg
BTU_PER_LBM_R = 4186.8  # J/(kg K)
ASHRAE_T = 419.67  # -40 F in R


class Record:
    """The thermodynamic operations of a natural-logarithm blend record, as the program
    evaluates them (English units)."""

    def __init__(self, record):
        self.e = {k: v[0] for k, v in record.items()}
        g = lambda i: self.e.get(i, 0.0)
        self.R, self.b, self.k = g(14), g(15), g(31)
        self.A = [g(16 + 3 * i) for i in range(4)]
        self.B = [g(17 + 3 * i) for i in range(4)]
        self.C = [g(18 + 3 * i) for i in range(4)]
        self.cv = [g(34 + i) for i in range(5)]
        self.Pc, self.Tc, self.vc = g(41), g(42), g(43)
        if g(32) != 0:
            raise ValueError("a record with an exponential term")

    def pressure(self, T, v):
        w = v - self.b
        th = math.exp(-self.k * T / self.Tc)
        return self.R * T / w + sum((self.A[i] + self.B[i] * T + self.C[i] * th) / w ** (i + 2) for i in range(4))

    def dpdv(self, T, v):
        w = v - self.b
        th = math.exp(-self.k * T / self.Tc)
        return -self.R * T / w ** 2 - sum((i + 2) * (self.A[i] + self.B[i] * T + self.C[i] * th) / w ** (i + 3)
                                          for i in range(4))

    def ln_pressure(self, T, first):
        e, t = self.e, max(0.0, 1 - T / self.Tc)
        return e[first] / T + e[first + 1] + e[first + 2] * T + e[first + 3] * t ** 1.5 + e[first + 4] * T * T

    def bubble(self, T):
        return math.exp(self.ln_pressure(T, 8))

    def dew(self, T):
        return math.exp(self.ln_pressure(T, 48))

    def liquid_density(self, T):
        t = max(1e-6, 1 - T / self.Tc)
        e = self.e
        return (e[1] + e[2] * t ** (1 / 3) + e[3] * t ** (2 / 3) + e[4] * t + e[5] * t ** (4 / 3)
                + e.get(6, 0) * t ** 0.5 + e.get(7, 0) * t * t)

    def vapour_volume(self, T, P):
        """The vapour root by Newton from the ideal gas; None where there is none."""
        v = self.R * T / P
        for _ in range(200):
            d = self.dpdv(T, v)
            if d >= 0:
                return None
            step = (self.pressure(T, v) - P) / d
            v -= step
            if v <= self.b:
                return None
            if abs(step) < 1e-13 * v:
                return v
        return None

    def enthalpy(self, T, v, P):
        a, b, c, d, f = self.cv
        w, th = v - self.b, math.exp(-self.k * T / self.Tc)
        return (a * T + b * T * T / 2 + c * T ** 3 / 3 + d * T ** 4 / 4 - f / T + J * P * v
                + J * sum(self.A[i] / ((i + 1) * w ** (i + 1)) for i in range(4))
                + J * (1 + self.k * T / self.Tc) * th * sum(self.C[i] / ((i + 1) * w ** (i + 1)) for i in range(4))
                + self.e[39])

    def entropy(self, T, v):
        a, b, c, d, f = self.cv
        w, th = v - self.b, math.exp(-self.k * T / self.Tc)
        return (a * math.log(T) + b * T + c * T * T / 2 + d * T ** 3 / 3 - f / (2 * T * T) + J * self.R * math.log(w)
                - J * sum(self.B[i] / ((i + 1) * w ** (i + 1)) for i in range(4))
                + J * self.k / self.Tc * th * sum(self.C[i] / ((i + 1) * w ** (i + 1)) for i in range(4)) + self.e[40])

    def latent_heat(self, T):
        g = max(0.0, 1 - T / self.Tc) ** 0.3333 - self.e[56]
        return sum(self.e[57 + i] * g ** i for i in range(5))

    def saturated(self, T):
        """[T, Pb, Pd, rho_f, vg, h_f, s_f, hg, sg] through the program's (T, x) path."""
        pb, pd = self.bubble(T), self.dew(T)
        vb, vd = self.vapour_volume(T, pb), self.vapour_volume(T, pd)
        hfg = self.latent_heat(T)
        return [T, pb, pd, self.liquid_density(T), vd, self.enthalpy(T, vb, pb) - hfg,
                self.entropy(T, vb) - hfg / T, self.enthalpy(T, vd, pd), self.entropy(T, vd)]


def fitted(T):
    return abs(T / 10 - round(T / 10)) < 1e-9


def refit(record, table_path):
    """{element: (value, origin)} of 39, 40 and 56-61, the highest fitted temperature (K)
    and the worst deviation of the program's latent heat from the table's rows."""
    rec = Record(record)
    with open(table_path, encoding="utf-8") as f:
        table = [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]
    rows = []
    for r in table:
        T = r["T_K"] * 1.8
        if T >= rec.Tc:
            break
        vb, vd = rec.vapour_volume(T, rec.bubble(T)), rec.vapour_volume(T, rec.dew(T))
        if vb is None or vd is None or vb / vd < 0.5 * rec.dew(T) / rec.bubble(T):
            break  # no vapour root at the bubble pressure any more
        gap = rec.enthalpy(T, vd, rec.dew(T)) - rec.enthalpy(T, vb, rec.bubble(T))
        rows.append((r["T_K"], T, (r["h_vapour_J_kg"] - r["h_liquid_J_kg"]) / BTU_PER_LBM, gap))
    g = lambda T: max(0.0, 1 - T / rec.Tc) ** 0.3333
    g0 = sum(g(T) for _, T, _, _ in rows) / len(rows)
    fit = [(g(T) - g0, target - gap) for K, T, target, gap in rows if fitted(K)]
    L = lstsq([[x ** i for i in range(5)] for x, _ in fit], [y for _, y in fit])
    rec.e[56] = g0
    for i in range(5):
        rec.e[57 + i] = L[i]
    worst = max(abs((gap + rec.latent_heat(T)) / target - 1) for _, T, target, gap in rows)
    t_high = rows[-1][0]
    # X and Y: the saturated liquid at -40 F at h = 0 and s = 0 through the same path.
    _, _, _, _, _, hf, sf, _, _ = rec.saturated(ASHRAE_T)
    rec.e[39] -= hf
    rec.e[40] -= sf
    origin = "DERIVED: latent heat refitted to the reference table saturation-R407C.csv 200 to %g K through " \
             "the program's saturated-liquid path, within %.2f %%" % (t_high, 100 * worst)
    elements = {56: (g0, origin)}
    for i in range(5):
        elements[57 + i] = (L[i], origin)
    elements[39] = (rec.e[39], "DERIVED: h = 0 for the saturated liquid at -40 F with the refitted latent heat")
    elements[40] = (rec.e[40], "DERIVED: s = 0 for the saturated liquid at -40 F with the refitted latent heat")
    return elements, t_high, worst, rec
