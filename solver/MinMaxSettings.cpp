#include "solver/MinMaxSettings.h"

namespace qel {

TMinMaxSettings MinMaxSettings;

void ResetMinMaxSettings() {
    // The reserved bytes travel with the document block; a reset leaves them alone.
    const auto reserved = MinMaxSettings.Reserved;
    MinMaxSettings = TMinMaxSettings{};
    MinMaxSettings.Reserved = reserved;
}

}  // namespace qel
