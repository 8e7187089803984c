// Units text as a table heading draws it: split into parts on the base line, raised
// after "^" and lowered after "_" (each raised or lowered part in the smaller font).
// A blank, ")", "*", "-", "/" or "]" ends a raised or lowered part and is itself
// drawn at full size; "^" and "_" are not drawn.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct TUnitsPart {
    std::string Text;
    int8_t Level = 0;  // 0 base line, 1 raised, -1 lowered
    bool operator==(const TUnitsPart&) const = default;
};

// With subscripts shown (Preferences.ShowSubscripts) and a "^" or "_" in the text,
// the parts; otherwise the whole text as one part on the base line.
std::vector<TUnitsPart> SplitUnitsScript(const std::string& units);

}  // namespace qel
