// The sixteen custom colours of the colour dialog, kept as "ColorA=000000" ...
// "ColorP=4080FF": six hex digits of a colour value in the desktop system's byte
// order (blue, green, red from high to low), so "FF0000" is blue.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

inline constexpr int32_t CustomColourCount = 16;

// The program's own sixteen entries.
const std::array<std::string, CustomColourCount>& DefaultCustomColours();

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
// The colour of one entry "ColorX=BBGGRR"; nothing when the entry does not read.
std::optional<Rgb> ParseCustomColour(const std::string& entry);
// The entry for slot index (0 = "ColorA") of a colour.
std::string FormatCustomColour(int32_t index, Rgb colour);
// The sixteen colours of the entries; an entry that does not read takes the
// program's own colour of its slot.
std::array<Rgb, CustomColourCount> ReadCustomColours(const std::array<std::string, CustomColourCount>& entries);

}  // namespace qel
