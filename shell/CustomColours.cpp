/*
 * Turns colour entries into Rgb values and back, with red in the low byte both ways, so a
 * formatted entry parses to the same colour. A set is read by position: the text before "=" is not
 * checked against the slot.
 */
#include "shell/CustomColours.h"

#include <cstdio>

namespace qel {

const std::array<std::string, CustomColourCount>& DefaultCustomColours() {
    static const std::array<std::string, CustomColourCount> colours = {
        "ColorA=000000", "ColorB=FF0000", "ColorC=0000FF", "ColorD=408000", "ColorE=800080", "ColorF=004080",
        "ColorG=00FFFF", "ColorH=00FF00", "ColorI=008080", "ColorJ=FFFF80", "ColorK=808080", "ColorL=FF80FF",
        "ColorM=C0C0C0", "ColorN=800000", "ColorO=808040", "ColorP=4080FF"};
    return colours;
}

std::optional<Rgb> ParseCustomColour(const std::string& entry) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string hex = entry.substr(eq + 1);
    // Fewer than six digits read as a low number, so "ColorA=FF" is pure red; the limit of six
    // keeps the value within 24 bits.
    if (hex.empty() || hex.size() > 6) return std::nullopt;
    uint32_t value = 0;
    for (char c : hex) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    // "4080FF" gives red 255, green 128, blue 64.
    return Rgb{static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
               static_cast<uint8_t>((value >> 16) & 0xFF)};
}

std::string FormatCustomColour(int32_t index, Rgb colour) {
    char buf[32];
    // The remainder wraps the letter: index 17 gives "ColorB", as 1 does.
    std::snprintf(buf, sizeof buf, "Color%c=%02X%02X%02X", static_cast<char>('A' + index % CustomColourCount),
                  colour.blue, colour.green, colour.red);
    return buf;
}

std::array<Rgb, CustomColourCount> ReadCustomColours(const std::array<std::string, CustomColourCount>& entries) {
    std::array<Rgb, CustomColourCount> out{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::optional<Rgb> c = ParseCustomColour(entries[i]);
        // The dereference below relies on every built-in entry parsing.
        if (!c) c = ParseCustomColour(DefaultCustomColours()[i]);
        out[i] = *c;
    }
    return out;
}

}  // namespace qel
