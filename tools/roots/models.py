"""The models of the root corpus (tests/data/roots), written again in mpmath.

Each equation is the list of its terms as the model file writes them (see
corpus.eq). The constants are those of the base file; a twin writes the same model
in other units. Where a closed form or a one-dimensional bracketed root exists it
gives the root, which findroot then only confirms at 50 digits.
"""
import mpmath as mp

from corpus import PROGRAM_PI, Model, Twin, eq, num

MODELS = []


def model(**kwargs):
    MODELS.append(Model(**kwargs))


def polyroots_real(coefficients):
    """The real roots of a polynomial (highest power first), ascending."""
    roots = mp.polyroots(coefficients, maxsteps=200, extraprec=200)
    return sorted(mp.re(r) for r in roots if abs(mp.im(r)) < mp.mpf(10) ** -30 * (1 + abs(r)))


def bracketed(f, low, high):
    """The root of f between low and high (a sign change), by bisection to below 1E-60
    of the interval: slow, but it cannot miss."""
    low, high = mp.mpf(low), mp.mpf(high)
    f_low = f(low)
    if f_low * f(high) > 0:
        raise ValueError(f"no sign change between {low} and {high}")
    for _ in range(210):
        middle = (low + high) / 2
        f_middle = f(middle)
        if f_middle == 0:
            return middle
        if (f_middle > 0) == (f_low > 0):
            low, f_low = middle, f_middle
        else:
            high = middle
    return (low + high) / 2


# ---------------------------------------------------------------------------
# Electronics at nA, ns and pF

VT = num("0.025852")
NANO = {"Vn": 1000, "Id": mp.mpf(10) ** 9}


def diode_node(form):
    V0, R, Is = num(1), num("1E9"), num("1E-12")

    def equations(v):
        Vn, Id = v["Vn"], v["Id"]
        e = mp.exp(Vn / VT)
        if form == "left":
            return [eq([V0 / R, -Vn / R, -Id]), eq([Id, -Is * e, Is])]
        first = eq([(V0 - Vn) / R], [Id])
        if form == "product":
            return [first, eq([Id], [Is * (e - 1)])]
        return [first, eq([Id], [Is * e, -Is])]

    def roots():
        # (V0 - Vn)/R = Is*(exp(Vn/Vt) - 1) in Vn alone, bracketed in [0, V0].
        vn = bracketed(lambda x: (V0 - x) / R - Is * (mp.exp(x / VT) - 1), 0, 1)
        return [{"Vn": vn, "Id": (V0 - vn) / R}]

    return equations, roots


for form, title in (("product", "Is*(exp(Vn/Vt) - 1)"), ("difference", "Is*exp(Vn/Vt) - Is"),
                    ("left", "every term on the left")):
    equations, roots = diode_node(form)
    model(name=f"diode-node-{form}", title=f"diode node fed through 1 GOhm, {title}",
          unknowns=["Vn", "Id"], guess={"Vn": 0.4, "Id": 1e-9}, equations=equations, roots=roots,
          how="Vn bracketed in [0, 1] V on the node's one-line balance (mpmath, 50 digits)",
          twins=[Twin("nano", NANO, "mV, nA, MOhm")])


def photodiode():
    Iph, Is, Rsh = num("1E-9"), num("1E-12"), num("1E10")

    def equations(v):
        V = v["V"]
        return [eq([Iph], [Is * (mp.exp(V / VT) - 1), V / Rsh])]

    return equations, lambda: [{"V": bracketed(lambda V: sum(equations({"V": V})[0]), 0, 1)}]


equations, roots = photodiode()
model(name="photodiode-open-circuit", title="open-circuit voltage of a photodiode lit with 1 nA, 10 GOhm shunt",
      unknowns=["V"], guess={"V": 0.1}, equations=equations, roots=roots,
      how="V bracketed in [0, 1] V (mpmath, 50 digits)",
      twins=[Twin("nano", {"V": 1000}, "mV, nA, MOhm")])


def mosfet():
    I0, Vg, Vth, nf, Vdd, RL = num("1E-6"), num("0.2"), num("0.45"), num("1.4"), num(1), num("1E9")

    def saturation():
        return I0 * mp.exp((Vg - Vth) / (nf * VT))

    def equations(v):
        Vd, Id = v["Vd"], v["Id"]
        return [eq([Id], [saturation() * (1 - mp.exp(-Vd / VT))]), eq([Vdd, -Vd], [RL * Id])]

    def roots():
        vd = bracketed(lambda x: (Vdd - x) / RL - saturation() * (1 - mp.exp(-x / VT)), mp.mpf("1e-6"), 1)
        return [{"Vd": vd, "Id": (Vdd - vd) / RL}]

    return equations, roots


equations, roots = mosfet()
model(name="mosfet-subthreshold-load", title="MOSFET below threshold (1 nA) with a 1 GOhm load",
      unknowns=["Vd", "Id"], guess={"Vd": 0.5, "Id": 1e-9}, equations=equations, roots=roots,
      how="Vd bracketed in [1E-6, 1] V on the load line (mpmath, 50 digits)",
      twins=[Twin("nano", {"Vd": 1000, "Id": mp.mpf(10) ** 9}, "mV, nA, MOhm")])


def diode_series():
    Is, n, Rs, V = num("1E-14"), num(1), num(10), num("0.8")

    def equations(v):
        I = v["I"]
        return [eq([I], [Is * (mp.exp((V - I * Rs) / (n * VT)) - 1)])]

    def roots():
        # I + Is = n*Vt/Rs * W(Is*Rs/(n*Vt) * exp((V + Is*Rs)/(n*Vt)))
        a = n * VT / Rs
        return [{"I": a * mp.lambertw(Is / a * mp.exp((V + Is * Rs) / (n * VT))).real - Is}]

    return equations, roots


equations, roots = diode_series()
model(name="diode-series-resistance", title="diode with 10 Ohm series resistance at 0.8 V",
      unknowns=["I"], guess={"I": 0.01}, equations=equations, roots=roots,
      how="closed form with Lambert's W (mpmath lambertw, 50 digits)",
      twins=[Twin("milli", {"I": 1000}, "mA, kOhm")])


def rc_two_stage():
    Vs, tau1, tau2, T, V2 = num(5), num("10E-9"), num("30E-9"), num("80E-9"), num("3.5")

    def equations(v):
        V1, t1, t2 = v["V1"], v["t1"], v["t2"]
        return [eq([V1], [Vs * (1 - mp.exp(-t1 / tau1))]), eq([V2], [V1 * (1 - mp.exp(-t2 / tau2))]),
                eq([t1, t2], [T])]

    def point(t1):
        return {"t1": t1, "t2": T - t1, "V1": Vs * (1 - mp.exp(-t1 / tau1))}

    def all_roots():
        f = lambda t1: Vs * (1 - mp.exp(-t1 / tau1)) * (1 - mp.exp(-(T - t1) / tau2)) - V2
        # The product has one maximum (near t1 = 27 ns, 3.87 V): one root on each side.
        peak = mp.mpf("27e-9")
        return [point(bracketed(f, mp.mpf("1e-12"), peak)), point(bracketed(f, peak, T - mp.mpf("1e-12")))]

    return equations, all_roots


equations, all_roots = rc_two_stage()
for which, index, guess in (("early", 0, {"t1": 10e-9, "t2": 70e-9, "V1": 3}),
                            ("late", 1, {"t1": 50e-9, "t2": 30e-9, "V1": 5})):
    model(name=f"rc-two-stage-{which}", title=f"two RC stages (10 and 30 ns) reaching 3.5 V in 80 ns, the {which} switch",
          unknowns=["V1", "t1", "t2"], guess=guess, equations=equations,
          roots=(lambda i=index, r=all_roots: [r()[i]]),
          how="t1 bracketed on each side of the product's maximum (mpmath, 50 digits); the root nearer the guesses",
          twins=[Twin("ns", {"t1": mp.mpf(10) ** 9, "t2": mp.mpf(10) ** 9}, "times in ns")])


def capacitor():
    Vs, R, C, Vc = num(5), num(1000), num("10E-12"), num("4.5")

    def equations(v):
        return [eq([Vc], [Vs * (1 - mp.exp(-v["t"] / (R * C)))])]

    return equations, lambda: [{"t": R * C * mp.log(Vs / (Vs - Vc))}]


equations, roots = capacitor()
model(name="capacitor-charge-time", title="time for 10 pF charged through 1 kOhm to reach 90 % of 5 V",
      unknowns=["t"], guess={"t": 1e-8}, equations=equations, roots=roots,
      how="closed form t = R*C*ln(Vs/(Vs - Vc)) (mpmath, 50 digits)",
      twins=[Twin("ns", {"t": mp.mpf(10) ** 9}, "ns, kOhm, pF")])

# ---------------------------------------------------------------------------
# Chemistry down to 1E-10 mol/L

MMOL = 1000


def acetic(form):
    Ka, Kw, C0 = num("1.8E-5"), num("1E-14"), num("0.01")

    def equations(v):
        H, A, HA, OH = v["H"], v["A"], v["HA"], v["OH"]
        if form == "left":
            return [eq([Ka * HA, -H * A]), eq([H * OH, -Kw]), eq([H, -OH, -A]), eq([HA, A, -C0])]
        return [eq([Ka], [H * A / HA]), eq([Kw], [H * OH]), eq([H], [A, OH]), eq([C0], [HA, A])]

    def roots():
        # H^3 + Ka*H^2 - (Kw + Ka*C0)*H - Ka*Kw = 0: its one positive root.
        H = [r for r in polyroots_real([1, Ka, -(Kw + Ka * C0), -Ka * Kw]) if r > 0][0]
        A = H - Kw / H
        return [{"H": H, "OH": Kw / H, "A": A, "HA": C0 - A}]

    return equations, roots


for form, suffix, title in (("natural", "", "written naturally"), ("left", "-left", "every term on the left")):
    equations, roots = acetic(form)
    model(name=f"acetic-acid{suffix}", title=f"0.01 M acetic acid, {title}",
          unknowns=["H", "A", "HA", "OH"], guess={"H": 1e-4, "A": 1e-4, "HA": 0.01, "OH": 1e-10},
          equations=equations, roots=roots,
          how="the positive root of the cubic in [H+] (mpmath polyroots, 50 digits)",
          twins=[Twin("mmol", {k: MMOL for k in ("H", "A", "HA", "OH")}, "mmol/L")])

PHOSPHATE = ["H", "OH", "H3P", "H2P", "HP", "P"]


def phosphate(form):
    Ka1, Ka2, Ka3, Kw, Pt, Na = num("7.5E-3"), num("6.2E-8"), num("4.8E-13"), num("1E-14"), num("0.05"), num("0.075")

    def equations(v):
        H, OH, H3P, H2P, HP, P = (v[k] for k in PHOSPHATE)
        if form == "left":
            return [eq([Ka1 * H3P, -H * H2P]), eq([Ka2 * H2P, -H * HP]), eq([Ka3 * HP, -H * P]),
                    eq([H * OH, -Kw]), eq([H3P, H2P, HP, P, -Pt]), eq([H, Na, -OH, -H2P, -2 * HP, -3 * P])]
        return [eq([Ka1], [H * H2P / H3P]), eq([Ka2], [H * HP / H2P]), eq([Ka3], [H * P / HP]),
                eq([Kw], [H * OH]), eq([Pt], [H3P, H2P, HP, P]), eq([H, Na], [OH, H2P, 2 * HP, 3 * P])]

    def species(H):
        d = H ** 3 + Ka1 * H ** 2 + Ka1 * Ka2 * H + Ka1 * Ka2 * Ka3
        return {"H": H, "OH": Kw / H, "H3P": Pt * H ** 3 / d, "H2P": Pt * Ka1 * H ** 2 / d,
                "HP": Pt * Ka1 * Ka2 * H / d, "P": Pt * Ka1 * Ka2 * Ka3 / d}

    def charge(H):
        s = species(H)
        return H + Na - s["OH"] - s["H2P"] - 2 * s["HP"] - 3 * s["P"]

    return equations, lambda: [species(bracketed(charge, mp.mpf("1e-9"), mp.mpf("1e-5")))]


for form, suffix, title in (("natural", "", "written naturally"), ("left", "-left", "every term on the left")):
    equations, roots = phosphate(form)
    model(name=f"phosphate-buffer{suffix}", title=f"0.05 M phosphate buffer at pH 7.2, {title}",
          unknowns=PHOSPHATE, guess={"H": 1e-7, "OH": 1e-7, "H3P": 1e-6, "H2P": 0.02, "HP": 0.02, "P": 1e-6},
          equations=equations, roots=roots,
          how="the charge balance in [H+] alone, bracketed in [1E-9, 1E-5] (mpmath, 50 digits)",
          twins=[Twin("mmol", {k: MMOL for k in PHOSPHATE}, "mmol/L")])


def dilute_hcl():
    C, Kw = num("1E-7"), num("1E-14")

    def equations(v):
        return [eq([v["H"]], [C, v["OH"]]), eq([Kw], [v["H"] * v["OH"]])]

    def roots():
        H = (C + mp.sqrt(C ** 2 + 4 * Kw)) / 2
        return [{"H": H, "OH": Kw / H}]

    return equations, roots


equations, roots = dilute_hcl()
model(name="dilute-hcl", title="1E-7 M hydrochloric acid: water's own ions count",
      unknowns=["H", "OH"], guess={"H": 1e-7, "OH": 1e-7}, equations=equations, roots=roots,
      how="closed form H = (C + sqrt(C^2 + 4*Kw))/2 (mpmath, 50 digits)",
      twins=[Twin("umol", {"H": mp.mpf(10) ** 6, "OH": mp.mpf(10) ** 6}, "umol/L")])


def silver_chloride():
    Ksp, Cl0 = num("1.77E-10"), num("1E-3")

    def equations(v):
        return [eq([v["Ag"] * v["Cl"]], [Ksp]), eq([v["Cl"]], [Cl0, v["Ag"]])]

    def roots():
        Ag = (-Cl0 + mp.sqrt(Cl0 ** 2 + 4 * Ksp)) / 2
        return [{"Ag": Ag, "Cl": Cl0 + Ag}]

    return equations, roots


equations, roots = silver_chloride()
model(name="silver-chloride-common-ion", title="silver chloride dissolved in 1 mM sodium chloride",
      unknowns=["Ag", "Cl"], guess={"Ag": 1e-5, "Cl": 1e-3}, equations=equations, roots=roots,
      how="closed form: the positive root of Ag^2 + Cl0*Ag - Ksp (mpmath, 50 digits)",
      twins=[Twin("umol", {"Ag": mp.mpf(10) ** 6, "Cl": mp.mpf(10) ** 6}, "umol/L")])

CARBONATE = ["CO2", "H", "HCO3", "CO3", "OH"]


def carbonate():
    pCO2, KH, K1, K2, Kw = num("4.2E-4"), num("3.4E-2"), num("4.45E-7"), num("4.69E-11"), num("1E-14")

    def equations(v):
        CO2, H, HCO3, CO3, OH = (v[k] for k in CARBONATE)
        return [eq([CO2], [KH * pCO2]), eq([K1], [H * HCO3 / CO2]), eq([K2], [H * CO3 / HCO3]),
                eq([Kw], [H * OH]), eq([H], [HCO3, 2 * CO3, OH])]

    def roots():
        CO2 = KH * pCO2

        def species(H):
            HCO3 = K1 * CO2 / H
            return {"CO2": CO2, "H": H, "HCO3": HCO3, "CO3": K2 * HCO3 / H, "OH": Kw / H}

        def charge(H):
            s = species(H)
            return H - s["HCO3"] - 2 * s["CO3"] - s["OH"]

        return [species(bracketed(charge, mp.mpf("1e-7"), mp.mpf("1e-4")))]

    return equations, roots


equations, roots = carbonate()
model(name="carbonate-rainwater", title="rain water in equilibrium with 420 ppm carbon dioxide (carbonate near 5E-11 M)",
      unknowns=CARBONATE, guess={"CO2": 1e-5, "H": 1e-6, "HCO3": 1e-6, "CO3": 1e-9, "OH": 1e-8},
      equations=equations, roots=roots,
      how="the charge balance in [H+] alone, bracketed in [1E-7, 1E-4] (mpmath, 50 digits)",
      twins=[Twin("umol", {k: mp.mpf(10) ** 6 for k in CARBONATE}, "umol/L")])


def ligand():
    Kd, Pt, Lt = num("1E-9"), num("1E-9"), num("2E-9")

    def equations(v):
        P, L, PL = v["P"], v["L"], v["PL"]
        return [eq([Kd], [P * L / PL]), eq([Pt], [P, PL]), eq([Lt], [L, PL])]

    def roots():
        s = Pt + Lt + Kd
        PL = (s - mp.sqrt(s ** 2 - 4 * Pt * Lt)) / 2
        return [{"P": Pt - PL, "L": Lt - PL, "PL": PL}]

    return equations, roots


equations, roots = ligand()
model(name="ligand-binding", title="1 nM protein binding 2 nM ligand, Kd = 1 nM",
      unknowns=["P", "L", "PL"], guess={"P": 5e-10, "L": 1.5e-9, "PL": 5e-10}, equations=equations, roots=roots,
      how="closed form: the smaller root of the quadratic in the complex (mpmath, 50 digits)",
      twins=[Twin("nmol", {k: mp.mpf(10) ** 9 for k in ("P", "L", "PL")}, "nmol/L")])


def doping():
    ni, Nd, Na = num("1E16"), num("3E21"), num("1E21")

    def equations(v):
        n, p = v["n"], v["p"]
        return [eq([n * p], [ni ** 2]), eq([n, Na], [p, Nd])]

    def roots():
        d = Nd - Na
        n = (d + mp.sqrt(d ** 2 + 4 * ni ** 2)) / 2
        return [{"n": n, "p": ni ** 2 / n}]

    return equations, roots


equations, roots = doping()
model(name="semiconductor-doping", title="carriers in compensated silicon, 1E10 to 1E21 per m^3",
      unknowns=["n", "p"], guess={"n": 1e21, "p": 1e11}, equations=equations, roots=roots,
      how="closed form n = (Nd - Na + sqrt((Nd - Na)^2 + 4*ni^2))/2 (mpmath, 50 digits)",
      twins=[Twin("cm", {"n": mp.mpf(10) ** -6, "p": mp.mpf(10) ** -6}, "per cm^3")])

# ---------------------------------------------------------------------------
# Energies of 1E16 J


def collision():
    m1, v1, m2 = num("5E7"), num("2E4"), num("2E8")

    def equations(v):
        E, u1, u2 = v["E"], v["u1"], v["u2"]
        return [eq([E], [num("0.5") * m1 * v1 ** 2]), eq([m1 * v1], [m1 * u1, m2 * u2]),
                eq([E], [num("0.5") * m1 * u1 ** 2, num("0.5") * m2 * u2 ** 2])]

    def roots():
        return [{"E": m1 * v1 ** 2 / 2, "u1": (m1 - m2) / (m1 + m2) * v1, "u2": 2 * m1 / (m1 + m2) * v1}]

    return equations, roots


equations, roots = collision()
model(name="elastic-collision", title="elastic collision carrying 1E16 J, the root where the bodies part",
      unknowns=["E", "u1", "u2"], guess={"E": 1e16, "u1": -1e4, "u2": 1e4}, equations=equations, roots=roots,
      how="closed form of the elastic collision (mpmath, 50 digits); the other root u1 = v1, u2 = 0 is far from the guesses",
      twins=[Twin("giga", {"E": mp.mpf(10) ** -9, "u1": mp.mpf(10) ** -3, "u2": mp.mpf(10) ** -3},
                  "GJ, t, km/s")])


def impactor():
    E, p = num("4.2E16"), num("4.2E12")

    def equations(v):
        return [eq([E], [num("0.5") * v["m"] * v["v"] ** 2]), eq([p], [v["m"] * v["v"]])]

    return equations, lambda: [{"v": 2 * E / p, "m": p ** 2 / (2 * E)}]


equations, roots = impactor()
model(name="impactor-energy-momentum", title="impactor of 4.2E16 J and 4.2E12 kg m/s: its mass and speed",
      unknowns=["m", "v"], guess={"m": 1e8, "v": 1e4}, equations=equations, roots=roots,
      how="closed form v = 2E/p, m = p^2/(2E) (mpmath, 50 digits)",
      twins=[Twin("giga", {"m": mp.mpf(10) ** -3, "v": mp.mpf(10) ** -3}, "GJ, t, km/s")])


def asteroid():
    E, v, rho = num("1E16"), num("1.8E4"), num(3300)

    def equations(x):
        return [eq([E], [num("0.5") * x["m"] * v ** 2]), eq([x["m"]], [rho * PROGRAM_PI / 6 * x["d"] ** 3])]

    def roots():
        m = 2 * E / v ** 2
        return [{"m": m, "d": mp.cbrt(6 * m / (rho * PROGRAM_PI))}]

    return equations, roots


equations, roots = asteroid()
model(name="asteroid-diameter", title="stony asteroid of 1E16 J at 18 km/s: its mass and diameter",
      unknowns=["m", "d"], guess={"m": 1e6, "d": 1}, equations=equations, roots=roots,
      how="closed form (mpmath, 50 digits; PI as the program's 3.14159265359)",
      twins=[Twin("giga", {"m": mp.mpf(10) ** -3}, "GJ, t, km/s")])

# ---------------------------------------------------------------------------
# Sides that go to 0


def reservoirs():
    z1, z2, z3 = num(100), num(68), num(20)
    K1, K2, K3 = num(2000), num(5000), num(3000)

    def equations(v):
        h, Q1, Q2, Q3 = v["h"], v["Q1"], v["Q2"], v["Q3"]
        return [eq([z1, -h], [K1 * Q1 * abs(Q1)]), eq([h, -z2], [K2 * Q2 * abs(Q2)]),
                eq([h, -z3], [K3 * Q3 * abs(Q3)]), eq([Q1], [Q2, Q3])]

    def roots():
        # z2 is the head where Q1 = Q3: (z1 - h)/K1 = (h - z3)/K3 gives h = 68.
        h = (z1 * K3 + z3 * K1) / (K1 + K3)
        Q = mp.sqrt((z1 - h) / K1)
        return [{"h": h, "Q1": Q, "Q2": mp.mpf(0), "Q3": Q}]

    return equations, roots


equations, roots = reservoirs()
model(name="three-reservoirs-balanced", title="three reservoirs, the middle one at the junction's head: no flow in its pipe",
      unknowns=["h", "Q1", "Q2", "Q3"], guess={"h": 60, "Q1": 0.1, "Q2": 0.05, "Q3": 0.1},
      equations=equations, roots=roots, zero_scale={"Q2": 0.1},
      how="closed form: the junction head where Q1 = Q3 equals z2 (mpmath, 50 digits)",
      twins=[Twin("litres", {"Q1": 1000, "Q2": 1000, "Q3": 1000}, "flows in L/s")])


def spring_mass():
    d, L0, k, m, g = num(1), num("0.8"), num(2000), num(10), num("9.81")

    def equations(v):
        x, y, L1, L2, F1, F2 = (v[n] for n in ("x", "y", "L1", "L2", "F1", "F2"))
        return [eq([L1], [mp.sqrt((d + x) ** 2 + y ** 2)]), eq([L2], [mp.sqrt((d - x) ** 2 + y ** 2)]),
                eq([F1], [k * (L1 - L0)]), eq([F2], [k * (L2 - L0)]),
                eq([F1 * (d + x) / L1, -F2 * (d - x) / L2], [0]), eq([F1 * y / L1, F2 * y / L2], [m * g])]

    def roots():
        # x = 0 by symmetry; then 2*k*(L - L0)*y/L = m*g with L = sqrt(d^2 + y^2).
        def vertical(y):
            L = mp.sqrt(d ** 2 + y ** 2)
            return 2 * k * (L - L0) * y / L - m * g

        y = bracketed(vertical, mp.mpf("1e-6"), 1)
        L = mp.sqrt(d ** 2 + y ** 2)
        return [{"x": mp.mpf(0), "y": y, "L1": L, "L2": L, "F1": k * (L - L0), "F2": k * (L - L0)}]

    return equations, roots


equations, roots = spring_mass()
model(name="spring-hung-mass", title="a mass hung between two equal springs: the horizontal balance is 0 = 0 at x = 0",
      unknowns=["x", "y", "L1", "L2", "F1", "F2"], guess={"x": 0.1, "y": 0.2, "L1": 1.05, "L2": 1.05, "F1": 500, "F2": 500},
      equations=equations, roots=roots, zero_scale={"x": 1},
      how="x = 0 by symmetry, y bracketed in [1E-6, 1] m on the vertical balance (mpmath, 50 digits)",
      twins=[Twin("mm", {"x": 1000, "y": 1000, "L1": 1000, "L2": 1000}, "lengths in mm, N/mm")])

# ---------------------------------------------------------------------------
# Several roots, a guess near each


def vdw():
    R, a, b, T, P = num("8.314462618"), num("0.3640"), num("4.267E-5"), num(280), num("4.5E6")

    def equations(x):
        v = x["v"]
        return [eq([(P + a / v ** 2) * (v - b)], [R * T])]

    # P*v^3 - (P*b + R*T)*v^2 + a*v - a*b = 0: three real roots here.
    return equations, lambda: polyroots_real([P, -(P * b + R * T), a, -a * b])


equations, all_roots = vdw()
for which, index, guess in (("liquid", 0, 8e-5), ("middle", 1, 1.05e-4), ("vapor", 2, 4e-4)):
    model(name=f"vdw-co2-{which}", title=f"van der Waals carbon dioxide at 280 K and 4.5 MPa, the {which} root",
          unknowns=["v"], guess={"v": guess}, equations=equations, roots=(lambda i=index, r=all_roots: [{"v": r()[i]}]),
          how="the real roots of the cubic in v (mpmath polyroots, 50 digits); the one nearest the guess",
          twins=[Twin("litres", {"v": 1000}, "MPa, L/mol")])


def nozzle():
    gamma, A, At, T0, p0 = num("1.4"), num("2E-3"), num("1E-3"), num(500), num("5E5")

    def equations(v):
        M, T, p = v["M"], v["T"], v["p"]
        ratio = (1 / M) * ((2 / (gamma + 1)) * (1 + (gamma - 1) / 2 * M ** 2)) ** ((gamma + 1) / (2 * (gamma - 1)))
        return [eq([A / At], [ratio]), eq([T], [T0 / (1 + (gamma - 1) / 2 * M ** 2)]),
                eq([p], [p0 * (T / T0) ** (gamma / (gamma - 1))])]

    def point(M):
        T = T0 / (1 + (gamma - 1) / 2 * M ** 2)
        return {"M": M, "T": T, "p": p0 * (T / T0) ** (gamma / (gamma - 1))}

    def area(M):
        return equations({"M": M, "T": 1, "p": 1})[0][1] + A / At

    return equations, lambda: [point(bracketed(area, mp.mpf("0.01"), 1)), point(bracketed(area, 1, 10))]


equations, all_roots = nozzle()
for which, index, M in (("subsonic", 0, 0.5), ("supersonic", 1, 2.5)):
    model(name=f"nozzle-area-{which}", title=f"Mach number where a nozzle's area is twice its throat's, {which}",
          unknowns=["M", "T", "p"], guess={"M": M, "T": 400, "p": 3e5}, equations=equations,
          roots=(lambda i=index, r=all_roots: [r()[i]]),
          how="M bracketed below and above 1 on the area ratio (mpmath, 50 digits)",
          twins=[Twin("kpa", {"p": mp.mpf(10) ** -3}, "kPa, mm^2")])


def projectile():
    v, g, X = num(100), num("9.81"), num(800)

    def equations(x):
        theta, t = x["theta"], x["t"]
        return [eq([X], [v * mp.cos(theta) * t]), eq([v * mp.sin(theta) * t], [g * t ** 2 / 2])]

    def point(theta):
        return {"theta": theta, "t": X / (v * mp.cos(theta))}

    def roots():
        low = mp.asin(g * X / v ** 2) / 2
        return [point(low), point(mp.pi / 2 - low)]

    return equations, roots


equations, all_roots = projectile()
for which, index, guess in (("low", 0, {"theta": 0.4, "t": 9}), ("high", 1, {"theta": 1.1, "t": 18})):
    model(name=f"projectile-{which}-angle", title=f"launch angle to land 800 m away at 100 m/s, the {which} one",
          unknowns=["theta", "t"], guess=guess, equations=equations, roots=(lambda i=index, r=all_roots: [r()[i]]),
          how="closed form sin(2*theta) = g*X/v^2 (mpmath, 50 digits)",
          twins=[Twin("km", {"t": 1000}, "km, ms")])

# ---------------------------------------------------------------------------
# A four-alkane flash: K-values from Antoine at 340 K, 1.7 bar

ALKANES = [("4.35576", "1175.581", "-2.071"),  # n-butane
           ("3.9892", "1070.617", "-40.454"),  # n-pentane
           ("4.00266", "1171.53", "-48.784"),  # n-hexane
           ("4.02832", "1268.636", "-56.199")]  # n-heptane
FEED = [num("0.1"), num("0.3"), num("0.4"), num("0.2")]
FLASH = [f"{n}[{i}]" for n in ("Psat", "K", "x", "y") for i in range(1, 5)] + ["beta"]


def flash():
    T, P = num(340), num("1.7")
    Psat = [mp.power(10, num(a) - num(b) / (T + num(c))) for a, b, c in ALKANES]
    K = [p / P for p in Psat]

    def equations(v):
        terms = []
        for i in range(4):
            n = i + 1
            ps, k, x, y = v[f"Psat[{n}]"], v[f"K[{n}]"], v[f"x[{n}]"], v[f"y[{n}]"]
            a, b, c = (num(s) for s in ALKANES[i])
            terms += [eq([ps], [mp.power(10, a - b / (T + c))]), eq([k], [ps / P]), eq([y], [k * x]),
                      eq([FEED[i]], [v["beta"] * y, (1 - v["beta"]) * x])]
        return terms + [eq([v[f"{c}[{n}]"] * (1 if c == "y" else -1) for n in range(1, 5) for c in "yx"], [0])]

    def point(beta):
        p = {"beta": beta}
        for i in range(4):
            n = i + 1
            x = FEED[i] / (1 + beta * (K[i] - 1))
            p.update({f"Psat[{n}]": Psat[i], f"K[{n}]": K[i], f"x[{n}]": x, f"y[{n}]": K[i] * x})
        return p

    def rachford_rice(beta):
        return sum(z * (k - 1) / (1 + beta * (k - 1)) for z, k in zip(FEED, K))

    def roots():
        # One root between each pair of neighbouring poles 1/(1 - K).
        poles = sorted(1 / (1 - k) for k in K)
        eps = mp.mpf("1e-30")
        return [point(bracketed(rachford_rice, lo + eps, hi - eps)) for lo, hi in zip(poles, poles[1:])]

    return equations, roots


equations, roots = flash()
FLASH_GUESS = {"beta": 0.5}
for i, z in enumerate(FEED):
    FLASH_GUESS[f"x[{i + 1}]"] = FLASH_GUESS[f"y[{i + 1}]"] = float(z)
PSAT_KPA = {f"Psat[{i}]": 100 for i in range(1, 5)}
model(name="alkane-flash", title="flash of butane, pentane, hexane and heptane at 340 K and 1.7 bar, no bounds",
      unknowns=FLASH, guess=FLASH_GUESS, equations=equations, roots=roots,
      how="beta bracketed between each pair of poles of the Rachford-Rice sum (mpmath, 50 digits); any of its three roots",
      twins=[Twin("kpa", PSAT_KPA, "pressures in kPa"),
             Twin("reversed", {}, "its lines in reverse order"),
             Twin("after-block", {}, "an unrelated block before it",
                  extra_guesses={"u": 1, "v": 1}, extra_root={"u": mp.mpf(1), "v": mp.mpf(2)})])
model(name="alkane-flash-bounded", title="the same flash with 0 <= x, y, beta <= 1: only the physical root",
      unknowns=FLASH, guess=FLASH_GUESS, equations=equations,
      roots=lambda every=roots: [r for r in every() if 0 < r["beta"] < 1],
      bounds={**{f"{n}[{i}]": (0, 1) for n in ("x", "y") for i in range(1, 5)}, "beta": (0, 1)},
      how="beta bracketed between the poles of the Rachford-Rice sum that enclose [0, 1] (mpmath, 50 digits)",
      twins=[Twin("kpa", PSAT_KPA, "pressures in kPa")])

# ---------------------------------------------------------------------------
# Standard test problems


def powell_badly_scaled():
    def equations(v):
        return [eq([10000 * v["x1"] * v["x2"]], [1]), eq([mp.exp(-v["x1"]), mp.exp(-v["x2"])], [num("1.0001")])]

    return equations


model(name="powell-badly-scaled", title="Powell's badly scaled function from its standard start (0, 1)",
      unknowns=["x1", "x2"], guess={"x1": 0, "x2": 1}, equations=powell_badly_scaled(),
      start={"x1": 1.1e-5, "x2": 9.1},
      how="mpmath findroot (50 digits) from (1.1E-5, 9.1)",
      twins=[Twin("micro", {"x1": mp.mpf(10) ** 6}, "x1 in millionths")])

MGH_N = 1000
MGH = [f"x[{i}]" for i in range(1, MGH_N + 1)]


def discrete_boundary_value():
    h = mp.mpf(1) / (MGH_N + 1)

    def values(v):
        return [mp.mpf(0)] + [v[k] for k in MGH] + [mp.mpf(0)]

    def equations(v):
        x = values(v)
        return [eq([2 * x[i], -x[i - 1], -x[i + 1], h ** 2 * (x[i] + i * h + 1) ** 3 / 2]) for i in range(1, MGH_N + 1)]

    def roots():
        # Newton with the exact tridiagonal Jacobian, solved by elimination, at 50 digits.
        x = [mp.mpf(0)] + [(i * h) * (i * h - 1) for i in range(1, MGH_N + 1)] + [mp.mpf(0)]
        for _ in range(60):
            f = [2 * x[i] - x[i - 1] - x[i + 1] + h ** 2 * (x[i] + i * h + 1) ** 3 / 2 for i in range(1, MGH_N + 1)]
            diag = [2 + 3 * h ** 2 * (x[i] + i * h + 1) ** 2 / 2 for i in range(1, MGH_N + 1)]
            # Thomas algorithm for diag on the diagonal and -1 beside it.
            c, d = [mp.mpf(0)] * MGH_N, [mp.mpf(0)] * MGH_N
            for i in range(MGH_N):
                m = diag[i] - (-1) * (c[i - 1] if i else 0)
                c[i] = -1 / m
                d[i] = (-f[i] + (d[i - 1] if i else 0)) / m
            step = [mp.mpf(0)] * MGH_N
            for i in reversed(range(MGH_N)):
                step[i] = d[i] - c[i] * (step[i + 1] if i + 1 < MGH_N else 0)
            for i in range(MGH_N):
                x[i + 1] += step[i]
            if max(abs(s) for s in step) < mp.mpf(10) ** -45:
                break
        return [{k: x[i + 1] for i, k in enumerate(MGH)}]

    return equations, roots


equations, roots = discrete_boundary_value()
model(name="discrete-boundary-value", title="More, Garbow and Hillstrom's discrete boundary value function, n = 1000, standard start",
      unknowns=MGH, guess={k: float((i * (1 / (MGH_N + 1))) * (i * (1 / (MGH_N + 1)) - 1)) for i, k in enumerate(MGH, 1)},
      equations=equations, roots=roots, banded=True,
      how="Newton with the exact tridiagonal Jacobian from the standard start (mpmath, 50 digits, steps below 1E-45)",
      twins=[Twin("milli", {k: 1000 for k in MGH}, "x in thousandths")])


def powell_singular():
    def equations(v):
        x1, x2, x3, x4 = v["x1"], v["x2"], v["x3"], v["x4"]
        return [eq([x1, 10 * x2], [0]), eq([mp.sqrt(5) * (x3 - x4)], [0]), eq([(x2 - 2 * x3) ** 2], [0]),
                eq([mp.sqrt(10) * (x1 - x4) ** 2], [0])]

    return equations


model(name="powell-singular", title="Powell's singular function from its standard start (3, -1, 0, 1)",
      unknowns=["x1", "x2", "x3", "x4"], guess={"x1": 3, "x2": -1, "x3": 0, "x4": 1}, equations=powell_singular(),
      roots=lambda: [{k: mp.mpf(0) for k in ("x1", "x2", "x3", "x4")}], zero_scale={k: 1 for k in ("x1", "x2", "x3", "x4")},
      singular="the Jacobian at the root (0, 0, 0, 0) has rank 2",
      how="the root is 0 (by hand: the squares vanish only there)",
      twins=[Twin("milli", {k: 1000 for k in ("x1", "x2", "x3", "x4")}, "x in thousandths (the same equations, the start times 1000)")])

# ---------------------------------------------------------------------------
# Pipes: Colebrook


def colebrook_velocity(dp, rho, mu, D, L, eps):
    """The mean speed in a pipe for a pressure drop: with the drop known, Re*sqrt(f) is
    known and Colebrook gives 1/sqrt(f) directly."""
    u = mp.sqrt(2 * D * dp / (rho * L))  # V*sqrt(f)
    inv = -2 * mp.log10(eps / (3.7 * D) + 2.51 * mu / (rho * D * u))
    return u * inv


WATER = (num("998.2"), num("1.002E-3"))


def colebrook(Re, f, eps, D):
    """Colebrook's equation as the model files write it."""
    return eq([1 / mp.sqrt(f)], [-2 * mp.log10(eps / (3.7 * D) + 2.51 / (Re * mp.sqrt(f)))])


def pipe_from_drop():
    rho, mu = WATER
    D, L, eps, dp = num("0.1"), num(100), num("4.5E-5"), num(20000)

    def equations(v):
        V, Re, f, Q = v["V"], v["Re"], v["f"], v["Q"]
        return [eq([dp], [f * (L / D) * rho * V ** 2 / 2]), eq([Re], [rho * V * D / mu]), colebrook(Re, f, eps, D),
                eq([Q], [V * PROGRAM_PI * D ** 2 / 4])]

    def roots():
        V = colebrook_velocity(dp, rho, mu, D, L, eps)
        return [{"V": V, "Re": rho * V * D / mu, "f": 2 * D * dp / (rho * L * V ** 2), "Q": V * PROGRAM_PI * D ** 2 / 4}]

    return equations, roots


equations, roots = pipe_from_drop()
for name, guess, title in (("colebrook-flow-from-drop", {"V": 1, "Re": 1e5, "f": 0.02, "Q": 0.01}, "from fair guesses"),
                           ("colebrook-far-guess", {"V": 0.05, "Re": 500, "f": 0.2, "Q": 1e-4}, "from guesses far off")):
    model(name=name, title=f"flow through a 100 mm pipe under 20 kPa with Colebrook's friction factor, {title}",
          unknowns=["V", "Re", "f", "Q"], guess=guess, equations=equations, roots=roots,
          how="closed form: with the drop known Re*sqrt(f) is known and Colebrook gives f (mpmath, 50 digits)",
          twins=[Twin("mm", {"V": 1000, "Q": 1000}, "mm, mm/s, L/s, kPa")])

PARALLEL = ["Q1", "Q2", "V1", "V2", "Re1", "Re2", "f1", "f2", "dp"]


def parallel_pipes():
    rho, mu = WATER
    Q = num("0.05")
    pipes = [(num("0.1"), num(200), num("4.5E-5")), (num("0.15"), num(300), num("1.5E-4"))]

    def equations(v):
        out = [eq([Q], [v["Q1"], v["Q2"]])]
        for n, (D, L, eps) in enumerate(pipes, 1):
            V, Re, f = v[f"V{n}"], v[f"Re{n}"], v[f"f{n}"]
            out += [eq([v[f"Q{n}"]], [V * PROGRAM_PI * D ** 2 / 4]), eq([v["dp"]], [f * (L / D) * rho * V ** 2 / 2]),
                    eq([Re], [rho * V * D / mu]), colebrook(Re, f, eps, D)]
        return out

    def roots():
        def total(dp):
            return sum(colebrook_velocity(dp, rho, mu, D, L, eps) * PROGRAM_PI * D ** 2 / 4 for D, L, eps in pipes) - Q

        dp = bracketed(total, 100, 1e6)
        r = {"dp": dp}
        for n, (D, L, eps) in enumerate(pipes, 1):
            V = colebrook_velocity(dp, rho, mu, D, L, eps)
            r.update({f"V{n}": V, f"Q{n}": V * PROGRAM_PI * D ** 2 / 4, f"Re{n}": rho * V * D / mu,
                      f"f{n}": 2 * D * dp / (rho * L * V ** 2)})
        return [r]

    return equations, roots


equations, roots = parallel_pipes()
model(name="colebrook-parallel-pipes", title="50 L/s split between two parallel pipes, Colebrook in each",
      unknowns=PARALLEL, guess={"Q1": 0.025, "Q2": 0.025, "V1": 2, "V2": 2, "Re1": 2e5, "Re2": 2e5, "f1": 0.02, "f2": 0.02,
                                "dp": 1e5},
      equations=equations, roots=roots,
      how="the drop bracketed in [100, 1E6] Pa on the sum of the flows, each pipe's speed in closed form (mpmath, 50 digits)",
      twins=[Twin("mm", {"Q1": 1000, "Q2": 1000, "dp": mp.mpf(10) ** -3}, "mm, L/s, kPa")])

PUMP = ["H", "Q", "V", "Re", "f"]


def pump_pipe():
    rho, mu = WATER
    H0, a, Hs, D, L, eps, Km, g = num(40), num(8000), num(10), num("0.1"), num(150), num("4.5E-5"), num(5), num("9.81")

    def equations(v):
        H, Q, V, Re, f = (v[k] for k in PUMP)
        return [eq([H], [H0, -a * Q ** 2]), eq([H], [Hs, (f * L / D + Km) * V ** 2 / (2 * g)]),
                eq([Q], [V * PROGRAM_PI * D ** 2 / 4]), eq([Re], [rho * V * D / mu]), colebrook(Re, f, eps, D)]

    def friction(V):
        Re = rho * V * D / mu
        return mp.findroot(lambda s: 1 / s + 2 * mp.log10(eps / (3.7 * D) + 2.51 / (Re * s)), mp.mpf("0.14")) ** 2

    def point(V):
        Q = V * PROGRAM_PI * D ** 2 / 4
        return {"V": V, "Q": Q, "H": H0 - a * Q ** 2, "Re": rho * V * D / mu, "f": friction(V)}

    def balance(V):
        p = point(V)
        return p["H"] - Hs - (p["f"] * L / D + Km) * V ** 2 / (2 * g)

    return equations, lambda: [point(bracketed(balance, mp.mpf("0.1"), 5))]


equations, roots = pump_pipe()
model(name="pump-pipe-operating-point", title="a pump's curve against a pipe with Colebrook friction",
      unknowns=PUMP, guess={"H": 30, "Q": 0.03, "V": 3, "Re": 3e5, "f": 0.02}, equations=equations, roots=roots,
      how="the speed bracketed in [0.1, 5] m/s on the head balance, f from Colebrook at each speed (mpmath, 50 digits)",
      twins=[Twin("mm", {"Q": 1000}, "mm, L/s")])

# ---------------------------------------------------------------------------
# A valve with bounds


def valve(flow):
    ps, k, Kv, Rv = num(3), num("0.01"), num(8), num(50)

    def equations(v):
        return [eq([ps], [k * flow ** 2, v["dpv"]]), eq([flow], [Kv * Rv ** (v["u"] - 1) * mp.sqrt(v["dpv"])])]

    def opening():
        dpv = ps - k * flow ** 2
        return {"dpv": dpv, "u": 1 + mp.log(flow / (Kv * mp.sqrt(dpv))) / mp.log(Rv)}

    return equations, opening


equations, opening = valve(num(12))
model(name="valve-beyond-full-open", title="an equal-percentage valve asked for 12 m^3/h: it would have to open beyond 1",
      unknowns=["dpv", "u"], guess={"dpv": 1, "u": 0.5}, equations=equations, bounds={"u": (0, 1)}, held="u",
      no_root=f"u would be {mp.nstr(opening()['u'], 6)}, above its upper bound 1 (closed form)",
      how="closed form", twins=[Twin("kpa", {"dpv": 100}, "kPa, L/s")])
equations, opening = valve(num(9))
model(name="valve-within-range", title="the same valve asked for 9 m^3/h",
      unknowns=["dpv", "u"], guess={"dpv": 1, "u": 0.5}, equations=equations, bounds={"u": (0, 1)},
      roots=lambda opening=opening: [opening()],
      how="closed form u = 1 + ln(Q/(Kv*sqrt(dpv)))/ln(R) (mpmath, 50 digits)",
      twins=[Twin("kpa", {"dpv": 100}, "kPa, L/s")])

# ---------------------------------------------------------------------------
# A four-bar linkage


def four_bar(theta2):
    r2, r3, r4, Ox, Oy = num("2.5"), num(3), num(1), num("5.5"), num(2)

    def equations(v):
        t3, t4 = v["theta3"], v["theta4"]
        return [eq([r2 * mp.cos(theta2), r3 * mp.cos(t3)], [Ox, r4 * mp.cos(t4)]),
                eq([r2 * mp.sin(theta2), r3 * mp.sin(t3)], [Oy, r4 * mp.sin(t4)])]

    def assemblies():
        # C lies at r3 from B and r4 from O4: the two intersections of the circles.
        Bx, By = r2 * mp.cos(theta2), r2 * mp.sin(theta2)
        dx, dy = Ox - Bx, Oy - By
        dist = mp.sqrt(dx ** 2 + dy ** 2)
        along = (r3 ** 2 - r4 ** 2 + dist ** 2) / (2 * dist)
        across = mp.sqrt(max(r3 ** 2 - along ** 2, 0))
        out = []
        for s in (1, -1):
            Cx = Bx + (along * dx - s * across * dy) / dist
            Cy = By + (along * dy + s * across * dx) / dist
            out.append({"theta3": mp.atan2(Cy - By, Cx - Bx), "theta4": mp.atan2(Cy - Oy, Cx - Ox) % (2 * mp.pi)})
        return out

    return equations, assemblies


equations, assemblies = four_bar(mp.atan(mp.mpf(4) / 3))
model(name="four-bar-toggle", title="four-bar linkage at toggle: coupler and follower in line",
      unknowns=["theta3", "theta4"], guess={"theta3": 0.3, "theta4": 2.8}, equations=equations,
      roots=lambda: [{"theta3": mp.mpf(0), "theta4": +mp.pi}], zero_scale={"theta3": 1},
      singular="coupler and follower are in line: both assemblies meet and the Jacobian is singular",
      how="by hand: B = (1.5, 2) lies 4 = r3 + r4 from O4 = (5.5, 2), so C = (4.5, 2)",
      twins=[Twin("mm", {}, "lengths in mm")])
equations, assemblies = four_bar(num("0.6"))
model(name="four-bar-midstroke", title="the same linkage with the input at 0.6 rad, the assembly near the guess",
      unknowns=["theta3", "theta4"], guess={"theta3": 0.3, "theta4": 2.8}, equations=equations,
      roots=lambda assemblies=assemblies: [min(assemblies(), key=lambda r: abs(r["theta3"] - mp.mpf("0.3")))],
      how="the intersection of the circles about B and O4 (mpmath, 50 digits); the one nearer the guess",
      twins=[Twin("mm", {}, "lengths in mm")])

# ---------------------------------------------------------------------------
# Other engineering models


def kepler():
    e, Tp, t, a = num("0.967"), num(27500), num(10), num("17.834")

    def equations(v):
        M, E, r = v["M"], v["Ea"], v["r"]
        return [eq([M], [2 * PROGRAM_PI * t / Tp]), eq([E, -e * mp.sin(E)], [M]), eq([r], [a * (1 - e * mp.cos(E))])]

    def roots():
        M = 2 * PROGRAM_PI * t / Tp
        E = bracketed(lambda E: E - e * mp.sin(E) - M, 0, 1)
        return [{"M": M, "Ea": E, "r": a * (1 - e * mp.cos(E))}]

    return equations, roots


equations, roots = kepler()
model(name="kepler-comet", title="a comet (e = 0.967) ten days after perihelion: Kepler's equation",
      unknowns=["M", "Ea", "r"], guess={"M": 1, "Ea": 1, "r": 1}, equations=equations, roots=roots,
      how="the eccentric anomaly bracketed in [0, 1] (mpmath, 50 digits; PI as the program's 3.14159265359)",
      twins=[Twin("km", {"r": num("1.495978707E8")}, "seconds, km")])


def catenary():
    S, Lc = num(100), num(105)

    def equations(v):
        a, sag = v["a"], v["sag"]
        return [eq([Lc], [2 * a * mp.sinh(S / (2 * a))]), eq([sag], [a * (mp.cosh(S / (2 * a)) - 1)])]

    def roots():
        a = bracketed(lambda a: 2 * a * mp.sinh(S / (2 * a)) - Lc, 10, 1000)
        return [{"a": a, "sag": a * (mp.cosh(S / (2 * a)) - 1)}]

    return equations, roots


equations, roots = catenary()
model(name="catenary-sag", title="sag of a 105 m cable hung over a 100 m span",
      unknowns=["a", "sag"], guess={"a": 50, "sag": 10}, equations=equations, roots=roots,
      how="a bracketed in [10, 1000] m (mpmath, 50 digits)",
      twins=[Twin("mm", {"a": 1000, "sag": 1000}, "mm")])

CHANNEL = ["y", "A", "P", "R"]


def manning():
    Q, b, z, n, S, k = num(10), num(3), num(2), num("0.015"), num("0.001"), num(1)

    def equations(v):
        y, A, P, R = (v[c] for c in CHANNEL)
        return [eq([Q], [k / n * A * R ** (mp.mpf(2) / 3) * mp.sqrt(S)]), eq([A], [(b + z * y) * y]),
                eq([P], [b + 2 * y * mp.sqrt(1 + z ** 2)]), eq([R], [A / P])]

    def point(y):
        A = (b + z * y) * y
        P = b + 2 * y * mp.sqrt(1 + z ** 2)
        return {"y": y, "A": A, "P": P, "R": A / P}

    def flow(y):
        p = point(y)
        return k / n * p["A"] * p["R"] ** (mp.mpf(2) / 3) * mp.sqrt(S) - Q

    return equations, lambda: [point(bracketed(flow, mp.mpf("0.01"), 10))]


equations, roots = manning()
model(name="manning-trapezoid", title="normal depth of 10 m^3/s in a trapezoidal channel (Manning)",
      unknowns=CHANNEL, guess={"y": 1, "A": 5, "P": 7, "R": 0.7}, equations=equations, roots=roots,
      how="the depth bracketed in [0.01, 10] m (mpmath, 50 digits)",
      twins=[Twin("cm", {"y": 100, "A": 10000, "P": 100, "R": 100}, "cm, cm^3/s")])


def settling():
    d, rhop, g = num("20E-6"), num(2650), num("9.81")
    rhof, mu = WATER

    def equations(x):
        v, Re, Cd = x["v"], x["Re"], x["Cd"]
        return [eq([(rhop - rhof) * g * PROGRAM_PI * d ** 3 / 6], [Cd * rhof * v ** 2 / 2 * PROGRAM_PI * d ** 2 / 4]),
                eq([Cd], [24 / Re * (1 + num("0.15") * Re ** num("0.687"))]), eq([Re], [rhof * v * d / mu])]

    def point(v):
        Re = rhof * v * d / mu
        return {"v": v, "Re": Re, "Cd": 24 / Re * (1 + num("0.15") * Re ** num("0.687"))}

    def balance(v):
        p = point(v)
        return (rhop - rhof) * g * d / 6 - p["Cd"] * rhof * v ** 2 / 8

    return equations, lambda: [point(bracketed(balance, mp.mpf("1e-6"), mp.mpf("1e-2")))]


equations, roots = settling()
model(name="settling-particle", title="a 20 micrometre sand grain settling in water",
      unknowns=["v", "Re", "Cd"], guess={"v": 1e-3, "Re": 0.02, "Cd": 1000}, equations=equations, roots=roots,
      how="the speed bracketed in [1E-6, 1E-2] m/s on the force balance (mpmath, 50 digits)",
      twins=[Twin("micro", {"v": 1000}, "micrometres, mm/s")])


def wall():
    q, eps, sigma, Tsky, Ta, h = num(800), num("0.9"), num("5.670374419E-8"), num(260), num("293.15"), num(10)

    def equations(v):
        T = v["T"]
        return [eq([q], [eps * sigma * (T ** 4 - Tsky ** 4), h * (T - Ta)])]

    return equations, lambda: [{"T": bracketed(lambda T: sum(equations({"T": T})[0]), 250, 400)}]


equations, roots = wall()
model(name="wall-radiation-convection", title="a sunlit wall losing heat to the sky and the air",
      unknowns=["T"], guess={"T": 300}, equations=equations, roots=roots,
      how="T bracketed in [250, 400] K (mpmath, 50 digits)",
      twins=[Twin("kw", {}, "kW/m^2")])

EXCHANGER = ["Q", "Tho", "Tco", "LMTD", "dT1", "dT2"]


def exchanger():
    Thi, Tci, Ch, Cc, UA = num(150), num(20), num(3000), num(2000), num(2000)

    def equations(v):
        Q, Tho, Tco, LMTD, dT1, dT2 = (v[k] for k in EXCHANGER)
        return [eq([Q], [Ch * (Thi - Tho)]), eq([Q], [Cc * (Tco - Tci)]), eq([Q], [UA * LMTD]),
                eq([LMTD], [(dT1 - dT2) / mp.log(dT1 / dT2)]), eq([dT1], [Thi, -Tco]), eq([dT2], [Tho, -Tci])]

    def roots():
        Cmin, Cmax = min(Ch, Cc), max(Ch, Cc)
        NTU, Cr = UA / Cmin, Cmin / Cmax
        effectiveness = (1 - mp.exp(-NTU * (1 - Cr))) / (1 - Cr * mp.exp(-NTU * (1 - Cr)))
        Q = effectiveness * Cmin * (Thi - Tci)
        Tho, Tco = Thi - Q / Ch, Tci + Q / Cc
        return [{"Q": Q, "Tho": Tho, "Tco": Tco, "LMTD": Q / UA, "dT1": Thi - Tco, "dT2": Tho - Tci}]

    return equations, roots


equations, roots = exchanger()
model(name="counterflow-exchanger", title="outlet temperatures of a counterflow heat exchanger by its mean temperature difference",
      unknowns=EXCHANGER, guess={"Q": 1e5, "Tho": 100, "Tco": 80, "LMTD": 50, "dT1": 70, "dT2": 80},
      equations=equations, roots=roots,
      how="closed form by effectiveness and NTU (mpmath, 50 digits)",
      twins=[Twin("kw", {"Q": mp.mpf(10) ** -3}, "kW, kW/K")])
