// Hears every model event raised while it lives, as a listener that code above the
// model core registers would, and keeps what it heard.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/ModelEvents.h"

namespace qel::test {

class ModelEventRecorder {
public:
    ModelEventRecorder() {
        Active() = this;
        for (int32_t e = 0; e < ModelEventCount; ++e) ListenToModelEvent(static_cast<ModelEvent>(e), Record);
    }
    ~ModelEventRecorder() {
        for (int32_t e = 0; e < ModelEventCount; ++e) StopListeningToModelEvent(static_cast<ModelEvent>(e), Record);
        Active() = nullptr;
    }
    ModelEventRecorder(const ModelEventRecorder&) = delete;
    ModelEventRecorder& operator=(const ModelEventRecorder&) = delete;

    std::vector<TModelEventArgs> Heard(ModelEvent event) const {
        std::vector<TModelEventArgs> of;
        for (const TModelEventArgs& a : heard)
            if (a.Event == event) of.push_back(a);
        return of;
    }
    // The arguments of each raise of the event, in order.
    std::vector<int32_t> Arguments(ModelEvent event) const {
        std::vector<int32_t> arguments;
        for (const TModelEventArgs& a : Heard(event)) arguments.push_back(a.Argument);
        return arguments;
    }
    std::size_t Count(ModelEvent event) const { return Heard(event).size(); }
    void Clear() { heard.clear(); }

    std::vector<TModelEventArgs> heard;

private:
    static ModelEventRecorder*& Active() {
        static ModelEventRecorder* active = nullptr;
        return active;
    }
    static void Record(const TModelEventArgs& args) {
        if (Active()) Active()->heard.push_back(args);
    }
};

}  // namespace qel::test
