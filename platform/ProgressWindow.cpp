/*
 * Holds one factory for the whole process and makes windows through it.
 */
#include "platform/ProgressWindow.h"

#include <utility>

namespace qel::platform {

namespace {
ProgressWindowFactory& Factory() {
    static ProgressWindowFactory factory;
    return factory;
}
}  // namespace

void InstallProgressWindowFactory(ProgressWindowFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<ProgressWindow> CreateProgressWindow() {
    // An empty factory or a null window both fall through to the headless one.
    if (Factory()) {
        if (auto window = Factory()()) return window;
    }
    return std::make_unique<HeadlessProgressWindow>();
}

}  // namespace qel::platform
