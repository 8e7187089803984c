// The choices of the last Find Minimum or Maximum dialog, kept with the document.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include "core/base/BinaryCodec.h"
#include "core/base/Types.h"

namespace qel {

// The optimiser varies at most this many independent variables.
inline constexpr int32_t MaxIndependentVariables = 10;
// Bytes of the settings block in a document.
inline constexpr std::size_t MinMaxSettingsSize = 43;

// Fields in the order of the document's 43-byte block.
struct TMinMaxSettings {
    uint8_t Maximize = 0;                  // 1 maximise, 0 minimise
    int16_t ObjectiveVar = 0;              // main-program variable index
    // Model solves allowed in one run. Stored in 16 bits, but held in 32: a limit
    // typed as 40000 or doubled past 32767 must not turn negative and stop every run
    // at its first solve.
    int32_t MaxIterations = 400;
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

// The document block, field by field at its offsets.
void EncodeMinMaxSettings(ByteWriter& w, const TMinMaxSettings& s);
TMinMaxSettings DecodeMinMaxSettings(ByteReader& r);

// The function-call limit kept within 1..MaxFunctionCallLimit: a limit typed by the
// user or doubled on "continue" never wraps, and a run always has a sensible bound.
inline constexpr int32_t MaxFunctionCallLimit = 1000000;
int32_t ClampFunctionCallLimit(int64_t limit);

}  // namespace qel
