// The choices of the last uncertainty-propagation dialog, kept with the document.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

inline constexpr int32_t MaxMeasuredVariables = 30;

// Fields in the order of the document's 607-byte block. The per-variable lists
// have 31 entries; entry 0 is not used by the analysis.
struct TUncertaintySettings {
    std::array<uint8_t, 2> Reserved0{};
    int32_t CalculatedVar = 0;          // main-program variable index
    int32_t NumMeasured = 0;            // 0..30
    std::array<int32_t, 2> Reserved10{};
    std::array<int32_t, 31> MeasuredVars = FilledWith(-1);   // variable indices, -1 unused
    std::array<Extended, 31> Partials{};                      // d(calculated)/d(measured i)
    // Entry 30 (byte 572 of the block) carries the integration check interval in documents.
    std::array<int32_t, 31> Words{};
    std::array<uint8_t, 31> Flags{};
    bool operator==(const TUncertaintySettings&) const = default;

private:
    static constexpr std::array<int32_t, 31> FilledWith(int32_t v) {
        std::array<int32_t, 31> a{};
        for (auto& x : a) x = v;
        return a;
    }
};

extern TUncertaintySettings UncertaintySettings;

// The values of a new document.
void ResetUncertaintySettings();

}  // namespace qel
