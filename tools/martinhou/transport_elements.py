"""Transport elements 66 to 94 of the built-in Martin-Hou records, from the gas and
saturated-liquid correlations of the handbook (ASHRAE, Thermophysical Properties of
Refrigerants, 1976) as the refrigerant library carries them.

Where a handbook correlation has the record's form it is re-expressed exactly and
holds over the fluid's whole range (TMin to TMax for the gas, TMin to Tck for the
liquid). Where it has not, the record's form is fitted by least squares in the
relative deviation, and the range stored is the widest one over which the fit stays
within 1 % of the handbook correlation, so that the program's range message applies
outside it. Every element carries a comment that says which of the two it is.
"""
import math

# Fluid ranges of the refrigerant library, K: TMin, TMax, Tck.
RANGES = {
    "R11": (203.15, 1273.15, 471.16), "R12": (183.15, 1273.15, 385.15), "R13": (92.15, 1273.15, 301.95),
    "R14": (88.25, 1273.15, 227.45), "R22": (123.15, 1273.15, 369.15), "R114": (179.15, 1273.15, 418.85),
    "R500": (114.15, 1273.15, 378.65), "R502": (203.15, 1273.15, 355.35), "R717": (195.49, 1273.15, 405.5),
    "R290": (143.15, 1273.15, 369.82), "R600": (134.86, 1273.15, 423.95),
}
TOLERANCE = 0.01
SQ18 = math.sqrt(1.8)


def t_of(T):
    return 1.8 * T - 457.67


def form1(a, b, c, scale=1.0):
    return lambda T: scale * math.sqrt(T) / (a + b / T + c / T ** 2)


def cubic(a, b, c, d, scale=1.0):
    return lambda T: scale * (a + b * T + c * T ** 2 + d * T ** 3)


# The handbook correlations (T in K; Pa s and W/(m K)); None: the handbook has none.
def handbook():
    e = math.exp
    return {
        "R11": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (511.161 / T + 0.43547 - 50128 / T ** 2),
            "liquid viscosity": lambda T: e(14409 / T - 21.6083 - 2560800 / T ** 2) / 1000 if T >= 440
            else e(840.172 / T - 3.6859) / 1000,
            "gas conductivity": lambda T: 2.28456e-05 * t_of(T) + 0.00597101,
            "liquid conductivity": lambda T: 0.0945 - 0.000281 * (T - 273.15),
        },
        "R12": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (188.969 / T + 0.75309 - 803.786 / T ** 2),
            "liquid viscosity": lambda T: 0.001 * (0.01591 * T - 2.3601 - 2.5e-05 * T ** 2) if T > 340
            else e(681.713 / T - 3.81728) / 1000,
            "gas conductivity": lambda T: math.sqrt(1.8 * T) / (716749.2 / (1.8 * T) + 420.391
                                                                + 188680200 / (1.8 * T) ** 2),
            "liquid conductivity": lambda T: 0.0783 - 0.000366 * (T - 273.15),
        },
        "R13": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (328.51 / T + 0.41108 - 27963 / T ** 2),
            "liquid viscosity": lambda T: e(0.019373 * T - 3.875e-05 * T ** 2 - 2.27223) / 1000 if T >= 270
            else e(564.472 / T - 4.08106) / 1000,
            "gas conductivity": lambda T: math.sqrt(1.8 * T) / (405567.1 / (1.8 * T) + 529.2954
                                                                + 184449000 / (1.8 * T) ** 2),
            "liquid conductivity": lambda T: 0.0497 - 0.000522 * (T - 273.15),
        },
        "R14": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (103 / T + 0.64625 - 3.42714 / T ** 2),
            "liquid viscosity": None,
            "gas conductivity": lambda T: 4.11395e-05 * t_of(T) + 0.012619,
            "liquid conductivity": lambda T: -0.0008 - 0.000792 * (T - 273.15),
        },
        "R22": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (239.551 / T + 0.61943 - 7605.74 / T ** 2),
            "liquid viscosity": lambda T: (0.0124147 * T - 1.65108 - 2.09286e-05 * T ** 2) / 1000 if T > 310
            else e(532.855 / T - 3.39554) / 1000,
            "gas conductivity": lambda T: 6e-05 * T - 0.007,
            "liquid conductivity": lambda T: 0.1001 - 0.000495 * (T - 273.15),
        },
        "R114": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (434.124 / T + 0.51357 - 41996 / T ** 2),
            "liquid viscosity": lambda T: e(-1.92593e-07 * T ** 3 + 0.000202802 * T ** 2 - 0.07248 * T + 8.98644)
            / 1000 if T >= 360 else e(1011.47 / T - 4.4636) / 1000,
            "gas conductivity": lambda T: (
                math.sqrt(T) / (3302260 / T - 2716.32 - 971911000 / T ** 2 + 112280000000 / T ** 3) if T < 408
                else math.sqrt(T) / (426815 / T - 67.4606 + 17802300 / T ** 2) if T < 473
                else math.sqrt(T) / (3796.36 - 6305570 / T + 3858250000 / T ** 2 - 718839000000 / T ** 3)),
            "liquid conductivity": lambda T: 0.071 - 0.000261 * (T - 273.15),
        },
        "R500": {
            "gas viscosity": lambda T: 1e-6 * (-1.57563e-05 * T ** 2 + 0.052918 * T - 2.22841),
            "liquid viscosity": lambda T: (
                (-8.60917e-07 * T ** 3 + 0.000653613 * T ** 2 - 0.16897 * T + 15.14758) / 1000 if T < 250
                else (-1.58812e-07 * T ** 3 + 0.000149874 * T ** 2 - 0.048563 * T + 5.5598) / 1000 if T < 325
                else (-1.59394e-06 * T ** 3 + 0.00167947 * T ** 2 - 0.59149 * T + 69.73516) / 1000),
            "gas conductivity": None,
            "liquid conductivity": lambda T: 0.0846 - 0.000394 * (T - 273.15),
        },
        "R502": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (192.77 / T + 0.6997 + 20.394 / T ** 2),
            "liquid viscosity": lambda T: e(6104.13 / T - 13.586 - 763533 / T ** 2) / 1000 if T >= 270
            else e(666.021 / T - 3.88835) / 1000,
            "gas conductivity": lambda T: 3.44533e-10 * T ** 3 - 2.68221e-07 * T ** 2 + 0.000125755 * T - 0.01118,
            "liquid conductivity": lambda T: 0.0742 - 0.000391 * (T - 273.15),
        },
        "R717": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (481.745 / T + 0.43106 - 31700 / T ** 2) if T > 500
            else 1e-6 * math.sqrt(T) / (492.273 / T + 0.41986 - 34532 / T ** 2 + 273559 / T ** 3),
            "liquid viscosity": lambda T: e(2614.41 / T - 7.9732 - 243288 / T ** 2) / 1000,
            "gas conductivity": lambda T: (
                math.sqrt(T) / (140.701 - 37150.1 / T + 181028000 / T ** 2 - 45013500000 / T ** 3) if T >= 600
                else math.sqrt(T) / (162117 / T + 44.1058 + 30639400 / T ** 2 - 5925790000 / T ** 3)),
            "liquid conductivity": lambda T: 1.1713 - 0.002315 * T,
        },
        "R290": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (276.643 / T + 1.05077 + 31205 / T ** 2
                                                             - 5972160 / T ** 3),
            "liquid viscosity": lambda T: e(915.183 / T - 4.83768 - 37930.9 / T ** 2) / 1000,
            "gas conductivity": lambda T: math.sqrt(T) / (127296 / T + 166.094 + 24384600 / T ** 2
                                                          - 2508930000 / T ** 3),
            "liquid conductivity": lambda T: (103.574026 - 0.874717 * T + 0.00246525634 * T ** 2
                                              - 2.31708252e-06 * T ** 3) if T >= 350 else 0.23979 - 0.00047857 * T,
        },
        "R600": {
            "gas viscosity": lambda T: 1e-6 * math.sqrt(T) / (509.379 / T + 0.92242 - 29982.9 / T ** 2),
            "liquid viscosity": lambda T: e(4961.5 / T - 11.3668 - 629503 / T ** 2) / 1000 if T >= 280
            else e(667.788 / T - 3.99009 - 3083.53 / T ** 2) / 1000,
            "gas conductivity": lambda T: math.sqrt(T) / (591.8723 - 383027 / T + 242217000 / T ** 2
                                                          - 25000800000 / T ** 3),
            "liquid conductivity": lambda T: 0.234 - 0.00039167 * T,
        },
    }


# Exact re-expressions in the record's form: (form, a, b, c, d).
def exact():
    def lin_t(slope, offset):  # offset + slope * (1.8 T - 457.67)
        return (2, offset - slope * 457.67, slope * 1.8, 0.0, 0.0)

    def lin_c(value0, slope):  # value0 + slope * (T - 273.15)
        return (1, value0 - slope * 273.15, slope, 0.0, 0.0)

    def visc1(b1, a1, c1):  # 1e-6 sqrt(T)/(b'/T + a' + c'/T^2)
        return (1, 1e-6 * a1, 1e-6 * b1, 1e-6 * c1, 0.0)

    def cond1_18(b1, a1, c1):  # sqrt(1.8T)/(b'/(1.8T) + a' + c'/(1.8T)^2)
        return (1, a1 / SQ18, b1 / 1.8 / SQ18, c1 / 3.24 / SQ18, 0.0)

    return {
        ("R11", "gas viscosity"): visc1(511.161, 0.43547, -50128),
        ("R12", "gas viscosity"): visc1(188.969, 0.75309, -803.786),
        ("R13", "gas viscosity"): visc1(328.51, 0.41108, -27963),
        ("R14", "gas viscosity"): visc1(103, 0.64625, -3.42714),
        ("R22", "gas viscosity"): visc1(239.551, 0.61943, -7605.74),
        ("R114", "gas viscosity"): visc1(434.124, 0.51357, -41996),
        ("R502", "gas viscosity"): visc1(192.77, 0.6997, 20.394),
        ("R600", "gas viscosity"): visc1(509.379, 0.92242, -29982.9),
        # 1e-6 (c T^2 + b T + a) is 1e-12 (1e6 a + 1e6 b T + 1e6 c T^2).
        ("R500", "gas viscosity"): (2, -2.22841e6, 0.052918e6, -1.57563e-05 * 1e6, 0.0),
        ("R12", "gas conductivity"): cond1_18(716749.2, 420.391, 188680200),
        ("R13", "gas conductivity"): cond1_18(405567.1, 529.2954, 184449000),
        ("R11", "gas conductivity"): lin_t(2.28456e-05, 0.00597101),
        ("R14", "gas conductivity"): lin_t(4.11395e-05, 0.012619),
        ("R22", "gas conductivity"): (2, -0.007, 6e-05, 0.0, 0.0),
        ("R502", "gas conductivity"): (2, -0.01118, 0.000125755, -2.68221e-07, 3.44533e-10),
        ("R11", "liquid conductivity"): lin_c(0.0945, -0.000281),
        ("R12", "liquid conductivity"): lin_c(0.0783, -0.000366),
        ("R13", "liquid conductivity"): lin_c(0.0497, -0.000522),
        ("R14", "liquid conductivity"): lin_c(-0.0008, -0.000792),
        ("R22", "liquid conductivity"): lin_c(0.1001, -0.000495),
        ("R114", "liquid conductivity"): lin_c(0.071, -0.000261),
        ("R500", "liquid conductivity"): lin_c(0.0846, -0.000394),
        ("R502", "liquid conductivity"): lin_c(0.0742, -0.000391),
        ("R717", "liquid conductivity"): (1, 1.1713, -0.002315, 0.0, 0.0),
        ("R600", "liquid conductivity"): (1, 0.234, -0.00039167, 0.0, 0.0),
    }


# The record's own forms, as the program evaluates them (form number, coefficients).
def record_value(prop, form, coeffs, T, exp_form=False):
    a, b, c, d = coeffs
    if prop == "gas viscosity":
        return 1e-12 * math.sqrt(T) / (a + b / T + c / T ** 2) if form == 1 else 1e-12 * (a + b * T + c * T ** 2 + d * T ** 3)
    if prop == "liquid viscosity":
        p = a + b * T + c * T ** 2 + d * T ** 3
        return math.exp(p) / 1e6 if exp_form else 1e-6 * p
    if prop == "gas conductivity":
        return math.sqrt(T) / (a + b / T + c / T ** 2) if form == 1 else a + b * T + c * T ** 2 + d * T ** 3
    return a + b * T + c * T ** 2 + d * T ** 3


def solve(matrix, rhs):
    n = len(rhs)
    m = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(m[r][col]))
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(col + 1, n):
            f = m[r][col] / m[col][col]
            for k in range(col, n + 1):
                m[r][k] -= f * m[col][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (m[r][n] - sum(m[r][k] * x[k] for k in range(r + 1, n))) / m[r][r]
    return x


def least_squares(rows, targets, weights):
    n = len(rows[0])
    ata = [[0.0] * n for _ in range(n)]
    atb = [0.0] * n
    for row, y, w in zip(rows, targets, weights):
        for i in range(n):
            atb[i] += w * w * row[i] * y
            for j in range(n):
                ata[i][j] += w * w * row[i] * row[j]
    return solve(ata, atb)


def fit(prop, f, T1, T2, exp_form, gas_form=1):
    """Coefficients of the record's form fitted to f over [T1, T2] (relative deviation)."""
    samples = [T1 + (T2 - T1) * i / 80 for i in range(81)]
    mid, half = (T1 + T2) / 2, (T2 - T1) / 2
    if prop in ("gas viscosity", "gas conductivity") and gas_form == 1:
        scale = 1e-12 if prop == "gas viscosity" else 1.0
        # sqrt(T) scale / f = a + b/T + c/T^2, in u = 1/T scaled to about 1.
        u0 = 1 / mid
        rows = [[1.0, (1 / T) / u0, (1 / T) ** 2 / u0 ** 2] for T in samples]
        targets = [scale * math.sqrt(T) / f(T) for T in samples]
        a, b, c = least_squares(rows, targets, [1 / y for y in targets])
        return (1, (a, b / u0, c / u0 ** 2, 0.0))
    # Cubic in z = (T - mid)/half, then expanded back into powers of T.
    rows = [[1.0, (T - mid) / half, ((T - mid) / half) ** 2, ((T - mid) / half) ** 3] for T in samples]
    if exp_form:
        targets = [math.log(f(T) * 1e6) for T in samples]
        weights = [1.0] * len(samples)
    else:
        factor = {"liquid viscosity": 1e6, "gas viscosity": 1e12}.get(prop, 1.0)
        targets = [f(T) * factor for T in samples]
        weights = [1 / y for y in targets]
    z = least_squares(rows, targets, weights)
    p, q = -mid / half, 1 / half  # z = p + q T
    coeffs = [0.0] * 4
    for k, zk in enumerate(z):
        # (p + q T)^k expanded
        for j in range(k + 1):
            coeffs[j] += zk * math.comb(k, j) * p ** (k - j) * q ** j
    return (gas_form, tuple(coeffs))


def worst(prop, f, form, coeffs, T1, T2, exp_form, n=None):
    n = n or max(2, int((T2 - T1) / 0.1))
    return max(abs(record_value(prop, form, coeffs, T1 + (T2 - T1) * i / n, exp_form) / f(T1 + (T2 - T1) * i / n) - 1)
               for i in range(n + 1))


def widest_fit(prop, f, lo, hi, exp_form, tck):
    """The range on a grid of about 120 temperatures (lo and hi among them) whose fit stays
    within 1 % and covers most of the fluid's liquid range TMin..Tck, where refrigerant
    states lie, and then the widest; a gas correlation tries both of the record's forms."""
    def score(T1, T2):
        return (min(T2, tck) - max(T1, lo), T2 - T1)

    best = None
    for gas_form in ((1, 2) if prop.startswith("gas") else (1,)):
        found = widest_fit_of_form(prop, f, lo, hi, exp_form, gas_form, score)
        if found and (best is None or score(found[0], found[1]) > score(best[0], best[1])):
            best = found
    if best is None:
        raise ValueError("no range fits " + prop)
    return best


def widest_fit_of_form(prop, f, lo, hi, exp_form, gas_form, score):
    ends = [lo] + [float(T) for T in range(int(lo) + 1, int(hi) + 1)] + [hi]
    ends = sorted(set(ends))
    step = max(1, len(ends) // 120)
    grid = ends[::step]
    if grid[-1] != hi:
        grid.append(hi)
    candidates = sorted(((score(grid[i], grid[j]), -i, i, j) for i in range(len(grid)) for j in range(i + 1, len(grid))),
                        reverse=True)
    for _s, _i, i, j in candidates:
        T1, T2 = grid[i], grid[j]
        form, coeffs = fit(prop, f, T1, T2, exp_form, gas_form)
        if (worst(prop, f, form, coeffs, T1, T2, exp_form, 200) <= TOLERANCE
                and worst(prop, f, form, coeffs, T1, T2, exp_form) <= TOLERANCE):
            return T1, T2, form, coeffs
    return None


# Record elements of each property: (form element or None, range start, first coefficient).
LAYOUT = {"gas viscosity": (66, 67, 69), "liquid viscosity": (None, 73, 75), "gas conductivity": (82, 83, 85),
          "liquid conductivity": (None, 89, 91)}
NO_DATA = -999.0


def store_correlation(elements, prop, form, lo, hi, coeffs, origin):
    """Puts one correlation's form, range and coefficients into elements {e: (value, origin)}."""
    form_e, range_e, coeff_e = LAYOUT[prop]
    if form_e is not None:
        elements[form_e] = (float(form), origin)
    elements[range_e] = (lo, origin)
    elements[range_e + 1] = (hi, origin)
    for k, v in enumerate(coeffs):
        elements[coeff_e + k] = (v, origin)


def transport_elements(name, exp_liquid_viscosity=False):
    """{element: (value, origin)} and the check rows [(property, T, expected, exact)] of one fluid."""
    tmin, tmax, tck = RANGES[name]
    correlations = handbook()[name]
    known = exact()
    elements, checks, ranges = {}, [], []
    for prop in ("gas viscosity", "liquid viscosity", "gas conductivity", "liquid conductivity"):
        form_e, range_e, coeff_e = LAYOUT[prop]
        f = correlations[prop]
        if f is None:
            elements[range_e] = (NO_DATA, "no %s in the handbook" % prop)
            continue
        lo, hi = (tmin, tmax) if prop.startswith("gas") else (tmin, tck)
        if (name, prop) not in exact() and prop.startswith("gas"):
            # A fitted gas correlation is asked for where refrigerant states lie: up to twice Tck.
            hi = min(hi, 2 * tck)
        exp_form = exp_liquid_viscosity and prop == "liquid viscosity"
        if (name, prop) in known:
            form, *coeffs = known[(name, prop)]
            coeffs = tuple(coeffs)
            origin = "SOURCED: handbook %s re-expressed exactly" % prop
            is_exact = True
            assert worst(prop, f, form, coeffs, lo, hi, False) < 1e-12, (name, prop)
        else:
            lo, hi, form, coeffs = widest_fit(prop, f, lo, hi, exp_form, tck)
            origin = "DERIVED: fitted to the handbook %s within 1 %% over %g to %g K" % (prop, lo, hi)
            is_exact = False
        assert all(record_value(prop, form, coeffs, T, exp_form) > 0 for T in (lo, hi)), (name, prop)
        store_correlation(elements, prop, form, lo, hi, coeffs, origin)
        ranges.append((prop, lo, hi, is_exact))
        for frac in (0, 0.25, 0.5, 0.75, 1):
            T = lo + frac * (hi - lo)
            checks.append((prop, T, f(T), is_exact))
    return elements, checks, ranges


def missing_transport():
    """The records without a source: every range start -999."""
    return {e: (NO_DATA, "no source of transport data found") for e in (67, 73, 83, 89)}
