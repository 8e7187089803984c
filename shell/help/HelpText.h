// Line helpers of the help texts: splitting a file's text into lines and giving a
// text the window's CR LF line ends.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qel {

// The lines of text without their CR LF or LF ends; at most maxLines when given.
std::vector<std::string> SplitHelpLines(const std::string& text, std::size_t maxLines = 0);
// The text with every line ending in CR LF (LF alone and CR LF alike on input).
std::string WithHelpLineEnds(const std::string& text);

}  // namespace qel
