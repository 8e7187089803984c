#!/usr/bin/env python3
"""The alkane table script on small Markdown files of its own: minus signs written as
U+2212, the reciprocal critical volume, rows kept as comments, files it must refuse."""
import os
import sys
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "highaccuracy"))
import make_alkane_tables as script  # noqa: E402

CONSTANTS = """# Constants

| field | Propane_ha | Isobutane | n-Butane_ha |
|---|---|---|---|
| `SubstanceIndex` | 52 | 53 | 54 |
| `VCritical` | 1 / (5.0 x 44.098) | 1 / (3.86 x 58.125) | 1 / (3.92 x 58.125) |
| `VaporPressureCoeffs`[2] | \u22121.5 | 2e\u22123 | 3 |

| field | term | Methane | Ethane | Propane_ha | Isobutane | n-Butane_ha |
|---|---|---|---|---|---|---|
| `EpsilonOverK` | | 148.6 | 240 | 358.9 | 418 | 440 |

"""


def residual_table(scale, rows=37):
    lines = ["| i | group | d_i | t_i | n_i |", "|---|---|---|---|---|"]
    for i in range(1, rows + 1):
        lines.append("| %d | B | 1 | 0 | \u2212%g |" % (i, scale * i))
    return "\n".join(lines) + "\n"


class AlkaneTablesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def files(self, butane_rows=37):
        constants = self.write("constants.md", CONSTANTS + residual_table(0.001))
        iso = self.write("Isobutane.md", residual_table(0.01))
        butane = self.write("n-Butane_ha.md", residual_table(0.1, butane_rows))
        return constants, iso, butane

    def test_values_come_with_their_rows(self):
        text = script.render(*self.files())
        propane = text[text.index("MakePropaneHa"):text.index("MakeIsobutane")]
        isobutane = text[text.index("MakeIsobutane"):text.index("MakeNButaneHa")]
        self.assertNotIn("SubstanceIndex", text)  # the number is the fluid table's
        self.assertIn("r.VaporPressureCoeffs[1] = -1.5L;  // | `VaporPressureCoeffs`[2] | -1.5 | 2e-3 | 3 |", propane)
        self.assertIn("r.VaporPressureCoeffs[1] = 2e-3L;", isobutane)
        self.assertIn("r.VCritical = 1 / (3.86L * 58.125L);", isobutane)
        self.assertIn("r.EpsilonOverK = 418.0L;", isobutane)
        self.assertIn("r.ResidualCoeffs[36] = -0.37L;  // Isobutane.md: | 37 | B | 1 | 0 | -0.37 |", isobutane)
        self.assertIn("r.ResidualCoeffs[0] = -0.001L;  // constants table:", propane)
        self.assertNotIn("\u2212", text)

    def test_a_table_without_37_terms_is_refused(self):
        with self.assertRaises(SystemExit):
            script.render(*self.files(butane_rows=36))

    def test_a_cell_that_is_not_a_number_is_refused(self):
        constants, iso, butane = self.files()
        self.write("constants.md", CONSTANTS.replace("| 3 |", "| three |") + residual_table(0.001))
        with self.assertRaises((SystemExit, ValueError)):
            script.render(constants, iso, butane)


if __name__ == "__main__":
    unittest.main()
