// The first element of each array among a module's variables, found by the array's
// name: a new element takes the units of its array's first element, and looking for
// it through every earlier variable made compiling several arrays grow as the square
// of their size.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ModelRecords.h"

namespace qel {

// The index of the first of variables 1..upTo whose upper-case name is upperBase
// followed by "[", 0 for none.
int32_t FirstArrayElement(const TModuleRecord& module, const std::string& upperBase, int32_t upTo);
// Drops what is known of the module's arrays: its variables were emptied or renamed,
// or the module is freed.
void ForgetArrayFirstElements(const TModuleRecord* module);

}  // namespace qel
