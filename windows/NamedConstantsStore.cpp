/*
 * Writes for each constant its name and description, then value and units at index 0 before those
 * at index 1, under a header line.
 */
#include "windows/NamedConstantsStore.h"

namespace qel {

std::string ConstantsFileText(const std::vector<TNamedConstant>& constants) {
    std::string text = "//Name [tab] Description [tab] SIValue [tab] SIUnits [tab] EngValue [tab], EngUnits\r\n";
    for (const auto& c : constants) {
        text += c.Name + "\t" + c.Description + "\t" + c.ValueText[0] + "\t" + c.Units[0] + "\t" + c.ValueText[1] +
                "\t" + c.Units[1] + "\r\n";
    }
    return text;
}

}  // namespace qel
