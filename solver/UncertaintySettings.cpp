#include "solver/UncertaintySettings.h"

namespace qel {

TUncertaintySettings UncertaintySettings;

void ResetUncertaintySettings() {
    UncertaintySettings = TUncertaintySettings{};
}

}  // namespace qel
