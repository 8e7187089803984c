// The Equations window's print routines: the whole text with its comment styles,
// long lines wrapped at break characters, and the selection as plain text.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

class TPrintJob;

// A printed line holds at most this many characters of a text line.
inline constexpr std::size_t PrintedLineLimit = 2048;
// A continuation line starts this many printer pixels right of the left margin.
inline constexpr int32_t ContinuationIndent = 60;

// Prints the text (CR LF lines) into the open job at its current line.
void PrintEquationText(TPrintJob& job, const std::string& text);
// Prints a selection as plain text in the normal font into the open job.
void PrintEquationSelection(TPrintJob& job, const std::string& selection);

}  // namespace qel
