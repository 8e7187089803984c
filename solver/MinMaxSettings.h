// The choices of the last Find Minimum or Maximum dialog, kept with the document.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

// Fields in the order of the document's 43-byte block.
struct TMinMaxSettings {
    uint8_t Maximize = 0;                  // 1 maximise, 0 minimise
    int16_t ObjectiveVar = 0;              // main-program variable index
    int16_t MaxIterations = 400;           // model solves allowed in one run
    Extended Tolerance = 1.0E-4L;          // relative convergence tolerance
    int16_t NumIndependent = 0;            // 0..10
    std::array<int16_t, 10> Independent{}; // variable indices, the first NumIndependent used
    int16_t Method = 2;                    // 1 golden section / direct search, 2 quadratic / variable metric
    std::array<uint8_t, 4> Reserved{};
    bool operator==(const TMinMaxSettings&) const = default;
};

extern TMinMaxSettings MinMaxSettings;

// The values of a new document.
void ResetMinMaxSettings();

}  // namespace qel
