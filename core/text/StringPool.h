// The string pool: a string value is the 1-based position of its text in this list,
// stored as an extended number. Texts equal ignoring case are the same string.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

extern std::vector<std::string> StringPool;

// Index of the text in the pool (quotes around it removed), adding it when new.
// An existing entry takes the new spelling.
int32_t PoolString(const std::string& text);
// The text of entry index (cut to 255). A bad index gives "??" and ErrStringIndex.
void GetPooledString(int32_t index, std::string& text);
std::string GetPooledString(int32_t index);
// Empties the pool (start-up and tests).
void ClearStringPool();

}  // namespace qel
