// Reads a table of NASA 7-coefficient polynomials (comma-separated, one substance a
// line) into JANAF records, for the tool that writes the shipped data file.
//
// Lines starting with "#" are comments; the first other line is the header. Each
// row: name, lowest T, switch T, highest T, a1..a7 below the switch, a1..a7 above,
// then anything (the source). The JANAF file switches at 1000 K, so rows with
// another switch temperature are refused rather than evaluated with the wrong set.
#pragma once
#include <string>
#include <vector>
#include "solver/external/JanafData.h"

namespace qel {

// Returns the error text (naming the line), empty on success.
std::string ReadJanafCoefficientTable(const std::string& text, std::vector<TJanafRecord>& records);

}  // namespace qel
