/*
 * Builds the macro line for a copy from the Equations window by turning character offsets into
 * line and column pairs.
 */
#include "windows/CopyMacroLines.h"

#include <algorithm>

namespace qel {

namespace {

// "L<line> C<column>" of the character at index at.
std::string Place(const std::string& text, std::size_t at) {
    // Searching from at - 1 counts a newline as the last character of its own line: in "ab\ncd",
    // index 2 is L1 C3 and index 4 is L2 C2.
    const std::size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1);
    const std::size_t first = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first), '\n') + 1;
    return "L" + std::to_string(line) + " C" + std::to_string(at - first + 1);
}

}  // namespace

std::string EquationCopyMacroLine(const std::string& text, int32_t start, int32_t length) {
    const std::size_t size = text.size();
    const std::size_t first = std::min(static_cast<std::size_t>(std::max(start, 0)), size);
    // The end is inclusive; in "ab\ncd", start 1 and length 3 give L1 C2:L2 C1. An empty selection
    // repeats the first place.
    const std::size_t last = length > 0 ? std::min(first + static_cast<std::size_t>(length) - 1, size) : first;
    return "COPY Equations " + Place(text, first) + ":" + Place(text, last);
}

}  // namespace qel
