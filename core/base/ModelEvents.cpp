/*
 * Keeps one list of function pointers per event, shared by registration, removal and raising, and
 * calls the listeners synchronously, so RaiseModelEvent returns after the last one has run.
 */
#include "core/base/ModelEvents.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qel {

namespace {

std::vector<ModelEventListener>& ListenersOf(ModelEvent event) {
    // Built on first use, so a listener can register even during static initialisation.
    static std::array<std::vector<ModelEventListener>, ModelEventCount> listeners;
    return listeners[static_cast<std::size_t>(event)];
}

}  // namespace

void ListenToModelEvent(ModelEvent event, ModelEventListener listener) {
    if (!listener) return;
    auto& listeners = ListenersOf(event);
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void StopListeningToModelEvent(ModelEvent event, ModelEventListener listener) {
    auto& listeners = ListenersOf(event);
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void ForgetModelEventListeners() {
    for (int32_t e = 0; e < ModelEventCount; ++e) ListenersOf(static_cast<ModelEvent>(e)).clear();
}

void RaiseModelEvent(const TModelEventArgs& args) {
    // This reference survives registrations made by a listener: push_back may move the elements,
    // but the vector itself stays in its array.
    const auto& listeners = ListenersOf(args.Event);
    // By index: a listener may register another one, which then hears this event too.
    for (std::size_t i = 0; i < listeners.size(); ++i) listeners[i](args);
}

}  // namespace qel
