// The lines of a text file as an editor shows them, whatever wrote the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// Splits the bytes of a text file into lines. CR LF, LF and a lone CR each end a line
// (files saved on Windows, Unix and old Macintosh systems), and a UTF-8 byte-order mark
// at the start is dropped, so that no editor's way of saving loses a line or turns the
// first name into another. Text after the last line end is a line; nothing after it
// is not one.
std::vector<std::string> SplitTextLines(const std::vector<uint8_t>& bytes);
// The same text with each of those line ends written as one LF.
std::string WithLineFeeds(const std::string& text);

}  // namespace qel
