#!/usr/bin/env python3
"""Writes the saturated-liquid viscosity and conductivity fits of the high-accuracy fluids
that have a reference transport table (data/reference/transport-<F>-saturation.csv):

    python3 tools/highaccuracy/make_liquid_fits.py REFERENCE_FOLDER

Each fit is the fluid's liquid form, a cubic in T (viscosity in micro-Pa s, conductivity
in W/(m K)), fitted by tools/martinhou/reference_transport.py on the table's rows at
multiples of 10 K over the widest run of rows it holds within 2 %, up to the highest
temperature given below (the reference conductivities lack their critical enhancement
above it, or the table ends). Writes properties/fluids/highaccuracy/liquidfits/<fluid>.inc
with the worst deviation from the table in a comment beside the coefficients.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "martinhou"))
import reference_transport  # noqa: E402

# Fluid name in the program -> (table name, highest temperature used, K).
FLUIDS = {"Oxygen": ("Oxygen", 145.0), "Ammonia_ha": ("Ammonia", 370.0)}


def literal(v):
    return repr(float(v)) + "L"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/reference"
    for fluid, (table, t_last) in FLUIDS.items():
        elements, deviations = reference_transport.liquid_elements(folder, table, t_last)
        out = ["// Saturated-liquid viscosity and conductivity fits of %s, cubics in T fitted to the" % fluid,
               "// reference table transport-%s-saturation.csv by tools/highaccuracy/make_liquid_fits.py;" % table,
               "// do not edit by hand. Worst relative deviation from the table (fitted rows / rows between):"]
        for prop, lo, hi, worst_fit, worst_between in deviations:
            out.append("//   %s %g to %g K: %.2f %% / %.2f %%" % (prop, lo, hi, 100 * worst_fit, 100 * worst_between))
        out.append("namespace %s {" % fluid)
        v = [elements[e][0] for e in range(73, 79)]
        k = [elements[e][0] for e in range(89, 95)]
        out.append("constexpr long double ViscosityRange[] = {%s, %s};" % (literal(v[0]), literal(v[1])))
        out.append("constexpr long double Viscosity[] = {%s};  // 1e-6 Pa s" % ", ".join(literal(x) for x in v[2:]))
        out.append("constexpr long double ConductivityRange[] = {%s, %s};" % (literal(k[0]), literal(k[1])))
        out.append("constexpr long double Conductivity[] = {%s};  // W/(m K)" % ", ".join(literal(x) for x in k[2:]))
        out.append("}  // namespace %s" % fluid)
        path = os.path.join(ROOT, "properties/fluids/highaccuracy/liquidfits/%s.inc" % fluid)
        open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
