// The choices of the last uncertainty-propagation dialog, kept with the document.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include "core/base/BinaryCodec.h"
#include "core/base/Types.h"
#include "core/settings/Settings.h"

namespace qel {

inline constexpr int32_t MaxMeasuredVariables = 30;
// Bytes of the settings block in a document.
inline constexpr std::size_t UncertaintySettingsSize = 607;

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

// The document block, field by field at its offsets.
void EncodeUncertaintySettings(ByteWriter& w, const TUncertaintySettings& s);
TUncertaintySettings DecodeUncertaintySettings(ByteReader& r);

// A document carries the integration step settings inside this block, in the places
// of the last five partial derivatives and of the last-but-one word: the block as a
// document writes it, and the reader's side, which takes them out into integration
// and leaves those places (and the four words before) zero.
TUncertaintySettings WithIntegrationSettings(TUncertaintySettings s, const TIntegrationSettings& integration);
void TakeIntegrationSettings(TUncertaintySettings& s, TIntegrationSettings& integration);

}  // namespace qel
