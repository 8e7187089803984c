/*
 * Copies the span from the first to the last character outside the blank set.
 */
#include "core/text/TextTrim.h"

namespace qel {

std::string TrimmedText(const std::string& text, const char* blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // A character to keep exists here, so the backward search also finds one.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace qel
