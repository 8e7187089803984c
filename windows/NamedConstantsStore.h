// What the Store button of the named-constants dialog writes to Constants.txt.
#pragma once
#include <string>
#include <vector>
#include "core/units/NamedConstants.h"

namespace qel {

// The file's text: a header line, then one tab-separated line per constant, in the
// form the start-up reader takes back.
std::string ConstantsFileText(const std::vector<TNamedConstant>& constants);

}  // namespace qel
