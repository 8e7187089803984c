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
// Reads a constants file (any line ends, a UTF-8 byte-order mark skipped). A malformed
// line stops the reading with ErrConstantsFileFormat or ErrConstantName, or with the
// unit conversion's message when a "?" value's units do not convert; the constants read
// before it stay. A name that an earlier line already holds, in any letter case, is
// skipped with ErrConstantNameInUse. The faults are reported in one warning box that
// names the file and the line. Missing file: false, list empty.
bool LoadConstantsFrom(const std::string& path);
// The position in NamedConstants of the constant a model reaches by that name (the
// compiler's lookup: names match in ASCII capitals); -1 when there is none.
int32_t FindNamedConstant(const std::string& name);

}  // namespace qel
