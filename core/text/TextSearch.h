// The text search behind Find and Replace of the Equations window and the compile
// driver's search for a statement.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// Find-dialog option bits, passed on unchanged from the find and replace dialogs.
inline constexpr uint32_t FindDown = 1u << 0;
inline constexpr uint32_t FindMatchCase = 1u << 5;
inline constexpr uint32_t FindWholeWord = 1u << 11;

// Word characters are the digits, the letters A-Z in both cases and "_"; every other
// character is a delimiter.
bool IsWordCharacter(char c);

// Searches buffer[0..length) for text: forward from the end of the selection, or
// backward so that the match ends at or before selStart. Returns the offset of the
// first character of the match, or -1. Without FindMatchCase the comparison ignores
// case; with FindWholeWord the match must start a word and be followed by a delimiter
// or the end of the buffer.
int32_t SearchTextBuffer(const char* buffer, int32_t length, int32_t selStart, int32_t selLength,
                         const std::string& text, uint32_t options);

}  // namespace qel
