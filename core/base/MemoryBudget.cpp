#include "core/base/MemoryBudget.h"

#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace qel {

namespace {

// The most one request may take: half the physical memory (the rest is the program,
// the system and the other programs), within the address-space limit.
std::uintmax_t MemoryBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    std::uintmax_t budget = pages > 0 && pageSize > 0
                                ? static_cast<std::uintmax_t>(pages) / 2 * static_cast<std::uintmax_t>(pageSize)
                                : std::uintmax_t{1} << 30;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < budget)
        budget = limit.rlim_cur;
    return budget;
}

}  // namespace

bool MemoryCanHold(std::uintmax_t count, std::uintmax_t bytesEach) {
    if (bytesEach != 0 && count > std::numeric_limits<std::uintmax_t>::max() / bytesEach) return false;
    return count * bytesEach <= MemoryBudget();
}

}  // namespace qel
