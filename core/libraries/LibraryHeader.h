// The head of the binary form of an equation library: a string[30] header that
// begins "$SB1-" (then the decimal mark when it is not ".", the document letter and
// the version, and a CR), an int32 of the text's length + 1, the equation text and
// a zero byte. The library loader needs only the text; the document reader also the
// header's fields and the module section that follows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

inline constexpr std::size_t LibraryHeaderSize = 31;

// Whether the bytes begin with the library header.
bool HasLibraryHeader(const std::vector<uint8_t>& bytes);

struct TLibraryHead {
    char DecimalChar = '.';
    std::string Version;   // without the document letter
    std::string Text;      // up to its first zero byte
    std::size_t End = 0;   // the offset just after the text
};

// Reads the header and the text. False when the bytes hold no header or the text's
// length does not fit the bytes that follow it.
bool ReadLibraryHead(const std::vector<uint8_t>& bytes, TLibraryHead& head);

}  // namespace qel
