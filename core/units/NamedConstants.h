// Named constants (names ending in "#"), read once at start-up from Constants.txt
// in the program folder. The compiler refers to a constant by its list position and
// takes the value of the current unit system.
#pragma once
#include <array>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

struct TNamedConstant {
    std::string Name;                        // with its trailing "#", at most 30
    std::string Description;                 // at most 255
    std::array<std::string, 2> ValueText;    // SI, English; at most 30
    std::array<Extended, 2> Value{};         // SI, English
    std::array<std::string, 2> Units;        // SI, English; at most 30
    bool operator==(const TNamedConstant&) const = default;
};

extern std::vector<TNamedConstant> NamedConstants;
// False when Constants.txt did not exist at start-up (its menu item is disabled).
extern bool ConstantsFileFound;

// Reads the program folder's Constants.txt into NamedConstants.
void LoadConstantsFile();
// Reads a constants file; a malformed line stops the reading with message 491 or
// 492 and the constants read before it stay. Missing file: false, list empty.
bool LoadConstantsFrom(const std::string& path);

}  // namespace qel
