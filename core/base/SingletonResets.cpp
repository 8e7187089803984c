/*
 * Keeps one process-wide list of reset callbacks, which ResetSingletons runs in registration order
 * and leaves in place for the next reset.
 */
#include "core/base/SingletonResets.h"

#include <string>
#include <utility>
#include <vector>

namespace qel {

namespace {

struct TSingletonReset {
    std::string Name;
    std::function<void()> Reset;
};

std::vector<TSingletonReset>& Resets() {
    // Built on first use, so registering works even during another file's static initialisation.
    static std::vector<TSingletonReset> resets;
    return resets;
}

}  // namespace

bool RegisterSingletonReset(const char* name, std::function<void()> reset) {
    Resets().push_back({name, std::move(reset)});
    return true;
}

void ResetSingletons() {
    for (const TSingletonReset& r : Resets()) r.Reset();
}

}  // namespace qel
