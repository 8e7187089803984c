// Cutting blanks from both ends of a piece of text.
#pragma once
#include <string>

namespace qel {

// text without the leading and trailing characters found in blanks (by default blanks
// and tabs); empty when nothing else is left.
std::string TrimmedText(const std::string& text, const char* blanks = " \t");

}  // namespace qel
