// The string pool: a string value is the 1-based position of its text in this list,
// stored as an extended number. Each spelling has its own entry, so a value keeps
// the letter case it was made with (a table cell "Copper" stays "Copper" when an
// equation writes 'copper'); texts equal ignoring case still count as the same
// string wherever strings are compared (SameStringValue).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

extern std::vector<std::string> StringPool;

// Index of the text in the pool (quotes around it removed), adding it when new.
// Only an entry of the same spelling is reused.
int32_t PoolString(const std::string& text);
// The text of entry index (cut to 255). A bad index gives "??" and ErrStringIndex.
void GetPooledString(int32_t index, std::string& text);
std::string GetPooledString(int32_t index);
// Whether two string values are the same string: both pool indices (rounded) whose
// texts are equal ignoring case, or, where either is no pool index, equal numbers.
bool SameStringValue(Extended a, Extended b);
// Empties the pool (start-up and tests).
void ClearStringPool();

}  // namespace qel
