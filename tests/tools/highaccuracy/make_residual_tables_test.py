#!/usr/bin/env python3
"""The coefficient-table script on small fluid files of its own: minus signs written as
U+2212, every term kind with its constants, and files it must refuse."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "highaccuracy"))
import make_residual_tables as script  # noqa: E402

FIXTURE = """# Testium: Helmholtz equation of state data

**Published equation:** A. Author, "An Equation for Testium", J. Test. 1, 1-2 (2000).

| i | kind | n | d | t | l | further constants |
|---|---|---|---|---|---|---|
| 1 | polynomial | \u22120.25 | 1 | \u22120.5 | - |  |
| 2 | exponential | 1.5e\u221203 | 2 | 3 | 2 |  |
| 3 | Gaussian | \u221212.5 | 0 | 1 | - | alpha=20, beta=200, gamma=1.07, epsilon=1 |
| 4 | BWR boundary | 2.0 | - | 3 | - | gamma=1.002528 |
| 5 | non-analytic | 0.0550686686128 | - | - | - | a=3, b=0.875, beta_n=0.3, A=0.7, B=1, C=12.5, D=275 |

| tau | delta | Phi0 | PhiR | PhiRDelta | PhiRTau | Phi0Tau |
|---|---|---|---|---|---|---|
| 1.25 | 2.5 | 1.0 | \u22122.0 | 3.0 | 4.0 | 5.0 |
| 0.8 | 0.5 | 6.0 | 7.0 | 8.0 | 9.0 | 10.0 |

Pressure of the equation at (`TCritical`, rho_c): 1234.5678 kPa (the fluid's `PCritical`: 1234.5 kPa).

| T [K] | Psat [kPa] | rho' [kg/m3] | rho'' [kg/m3] | reference | ref. Psat | ref. rho' | ref. rho'' |
|---|---|---|---|---|---|---|---|
| 200.0 | 12.5 | 900.25 | 0.75 | a table | 12.5 | 900.2 | 0.75 |
| 200.0 | 12.5 | 900.25 | 0.75 | another table | 12.6 | 900.3 | 0.76 |

- `Testium 273.15 P 100.5 hL 200.0 sL 1.0 hV 400.5 sV 1.75`
"""


class ScriptTest(unittest.TestCase):
    def read(self, text):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "Testium.md"), "w", encoding="utf-8") as f:
                f.write(text)
            return script.read_fluid(folder, "Testium")

    def test_terms_become_initialisers_with_ascii_minus_signs(self):
        source, terms, checks, pressure, saturation, states = self.read(FIXTURE)
        self.assertIn("An Equation for Testium", source)
        lines = [script.term_initialiser(t) for t in terms]
        self.assertEqual(lines[0], "{TermKind::Polynomial, -0.25L, 1.0L, -0.5L, 0}")
        self.assertEqual(lines[1], "{TermKind::Exponential, 1.5e-03L, 2.0L, 3.0L, 2}")
        self.assertEqual(lines[2], "{TermKind::Gaussian, -12.5L, 0.0L, 1.0L, 0, 20.0L, 200.0L, 1.07L, 1.0L}")
        self.assertEqual(lines[3], "{TermKind::BwrBoundary, 2.0L, 0.0L, 3.0L, 0, 0.0L, 0.0L, 1.002528L, 0.0L}")
        self.assertEqual(lines[4], "{TermKind::NonAnalytic, 0.0550686686128L, 0.0L, 0.0L, 0, 0.0L, 0.0L, 0.0L, 0.0L, "
                                   "3.0L, 0.875L, 0.3L, 0.7L, 1.0L, 12.5L, 275.0L}")
        self.assertEqual(checks[0], ["1.25", "2.5", "1.0", "-2.0", "3.0", "4.0", "5.0"])
        self.assertEqual(pressure, "1234.5678")
        # A saturation point quoted against two references is one point.
        self.assertEqual(saturation, [["200.0", "12.5", "900.25", "0.75"]])
        self.assertEqual(states, [["273.15", "100.5", "200.0", "1.0", "400.5", "1.75"]])

    def test_files_it_cannot_read_whole_are_refused(self):
        broken = {
            "terms out of order": FIXTURE.replace("| 2 | exponential", "| 7 | exponential"),
            "an unknown kind": FIXTURE.replace("| 4 | BWR boundary", "| 4 | cubic"),
            "a number that is not one": FIXTURE.replace("| 1 | polynomial | \u22120.25", "| 1 | polynomial | 0.2.5"),
            "no critical pressure": FIXTURE.replace("Pressure of the equation", "Pressure"),
            "a missing check point": FIXTURE.replace("| 0.8 | 0.5 |", "| 0.9 | 0.5 |"),
            "constants on a polynomial term": FIXTURE.replace("| - |  |\n| 2", "| - | gamma=1 |\n| 2"),
        }
        for what, text in broken.items():
            with self.subTest(what):
                with self.assertRaises((ValueError, KeyError)):
                    source, terms, *_ = self.read(text)
                    for t in terms:
                        script.term_initialiser(t)


if __name__ == "__main__":
    unittest.main()
