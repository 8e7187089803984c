/*
 * Keeps one list of event and handler pairs for the whole program; RegisterModelReset appends to
 * it, and RunModelResets calls the handlers whose event matches.
 */
#include "core/model/ModelResets.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace qel {

namespace {

std::vector<std::pair<ModelResetEvent, ModelResetHandler>>& Handlers() {
    // Built at first use, so registration works even during another file's static initialisation.
    static std::vector<std::pair<ModelResetEvent, ModelResetHandler>> handlers;
    return handlers;
}

}  // namespace

void RegisterModelReset(ModelResetEvent event, ModelResetHandler handler) {
    auto& handlers = Handlers();
    const std::pair entry{event, handler};
    if (std::find(handlers.begin(), handlers.end(), entry) == handlers.end()) handlers.push_back(entry);
}

void RunModelResets(ModelResetEvent event, int32_t argument) {
    // A handler must not register a new pair from here, since growing the vector would invalidate
    // this loop.
    for (const auto& [registered, handler] : Handlers())
        if (registered == event) handler(argument);
}

}  // namespace qel
