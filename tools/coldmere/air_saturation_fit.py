#!/usr/bin/env python3
"""Fits air's (R729) bubble and dew curves to the saturation table of Lemmon et al.
(2000), saturation-Air.csv (T_K, p_bubble_Pa, p_dew_Pa, ...), and prints the two
coefficient rows that coldmere/fluids/CRefrig729.cpp holds.

    air_saturation_fit.py REFERENCE_FOLDER/saturation-Air.csv

Each curve is ln(P/Pck) = (Tck/T) sum N_i theta^e_i, theta = 1 - T/Tck, with the
exponents 1, 1.5, 2, 3, 5, so that both end at the library's critical point (132.5 K,
3.77436 MPa). The fit is least squares in ln P on the rows at multiples of 10 K; the
other rows are where it is measured, and the worst deviation over all rows is printed.
"""
import csv
import sys

import numpy as np

TCK, PCK = 132.5, 3774360.0
EXPONENTS = (1, 1.5, 2, 3, 5)


def basis(T):
    theta = 1 - T / TCK
    return np.stack([(TCK / T) * theta**e for e in EXPONENTS], 1)


def main(path):
    rows = list(csv.DictReader(open(path)))
    T = np.array([float(r["T_K"]) for r in rows])
    fitted = np.abs(T / 10 - np.round(T / 10)) < 1e-9
    for name, column in (("Bubble", "p_bubble_Pa"), ("Dew", "p_dew_Pa")):
        p = np.array([float(r[column]) for r in rows])
        N, *_ = np.linalg.lstsq(basis(T[fitted]), np.log(p[fitted] / PCK), rcond=None)
        deviation = np.exp(basis(T) @ N) * PCK / p - 1
        worst = np.argmax(np.abs(deviation))
        print(f"// {name}: worst {100 * deviation[worst]:+.2f} % at {T[worst]:g} K")
        print(f"constexpr TAirCurve {name}Curve{{{{" + ", ".join(f"{x:.10g}" for x in N) + "}};")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
