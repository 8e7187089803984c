// The macro lines that repeat a Copy in the Equations and Solution windows.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// "COPY Equations L<l1> C<c1>:L<l2> C<c2>": the 1-based line and column of the first
// and of the last selected character of text (lines end at "\n"), as the macro's COPY
// reads them back.
std::string EquationCopyMacroLine(const std::string& text, int32_t start, int32_t length);

inline constexpr const char* SolutionCopyMacroLine = "COPY SolutionWindow";

}  // namespace qel
