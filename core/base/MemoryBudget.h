// Whether a block of memory can be had at all, asked before a count that a user
// typed (a table of two billion rows, say) turns into an allocation: on a system
// that promises memory it does not have, the allocation would succeed and the
// program be killed later while filling it.
#pragma once
#include <cstdint>

namespace qel {

// True when count items of bytesEach bytes fit in memory: the product does not
// overflow and stays within half of the machine's physical memory and within the
// process's address-space limit.
bool MemoryCanHold(std::uintmax_t count, std::uintmax_t bytesEach);

}  // namespace qel
