/*
 * Keeps one wrapper in a static object, lent out by LibraryWrapper as a raw pointer and handed
 * over with its ownership by ExchangeLibraryWrapper.
 */
#include "coldmere/LibraryState.h"
#include <memory>

namespace coldmere {

namespace {

// Created and freed with the library's own load and unload.
struct TLibraryLifetime {
    std::unique_ptr<TRefrigerantWrapper> wrapper;
    TLibraryLifetime() {
        try {
            wrapper = std::make_unique<TRefrigerantWrapper>();
            wrapper->SetRNumber("R11");
        } catch (...) {
            // Also drops a wrapper that was made but could not select R11; an exception leaving a
            // static constructor would end the program.
            wrapper.reset();
        }
    }
};

TLibraryLifetime Lifetime;

}  // namespace

TRefrigerantWrapper* LibraryWrapper() { return Lifetime.wrapper.get(); }

std::unique_ptr<TRefrigerantWrapper> ExchangeLibraryWrapper(std::unique_ptr<TRefrigerantWrapper> wrapper) {
    Lifetime.wrapper.swap(wrapper);
    return wrapper;
}

}  // namespace coldmere
