// Units as they are drawn: the bracketed units text split into runs on the base line,
// raised after "^" and lowered after "_", each raised or lowered run in the small
// font. The Solution window draws its units with it; tables and plots can draw
// theirs the same way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

enum class TScriptLevel : int8_t { Base = 0, Raised = 1, Lowered = -1 };

struct TScriptRun {
    std::string Text;
    TScriptLevel Level = TScriptLevel::Base;
    bool operator==(const TScriptRun&) const = default;
};

// "[m^3/kg]" gives "[m", raised "3", "/kg]". "**" counts as "^"; "^" and "_" are not
// shown, a second "_" while lowered shows as ","; a blank, "]", "*", "/", "\" or
// "-" returns to the base line, except a "-" right after "^", which is the
// exponent's sign (m^-3).
std::vector<TScriptRun> UnitsRuns(const std::string& units);

}  // namespace qel
