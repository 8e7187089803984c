// The library's one state: the wrapper, created with R11 current when the library
// is loaded and freed when it is unloaded.
#pragma once
#include <memory>
#include "coldmere/RefrigerantWrapper.h"

namespace coldmere {

// The wrapper; null only if creating it failed.
TRefrigerantWrapper* LibraryWrapper();

// Puts another wrapper in its place and gives back the one there was: the exports
// can then be run on a catalogue of other fluids.
std::unique_ptr<TRefrigerantWrapper> ExchangeLibraryWrapper(std::unique_ptr<TRefrigerantWrapper> wrapper);

}  // namespace coldmere
