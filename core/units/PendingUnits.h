// Units written in square brackets at the start of a comment after an equation:
// the line reader finds them, the constant shortcut gives them to the variable the
// equation on that line sets. Each compile keeps its own (in its context).
#pragma once
#include <cstdint>
#include <string>

namespace qel {

struct TPendingUnits {
    std::string Units;  // at most 30 characters
    int32_t Line = 0;   // line where the comment stood; 0 = none pending
};
}  // namespace qel
