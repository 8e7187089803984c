// The small formatting language of diagram texts: "_" starts a subscript, "^" or "|"
// a superscript, "\s" and "\n" switch to the Symbol face and back, "\_", "\^" and
// "\." put a bar, a hat or a dot over the current word, "\u" and "\d" raise and lower,
// "_INFINITY" is the infinity sign, and the character with code 1 turns the text grey
// and back (a value not yet recomputed). Drawn character by character.
#pragma once
#include <cstdint>
#include <string>
#include "platform/DrawingSurface.h"

namespace qel::diagram {

inline constexpr char StaleMark = '\x01';
inline constexpr uint32_t StaleRgb = 0x808080;

struct TFormattedFont {
    std::string Face = "Arial";
    int32_t Size = 12;       // character height in pixels
    int32_t Style = 0;       // 1 bold, 2 italic, 4 underline
    uint32_t Rgb = 0;
};

struct TFormattedResult {
    int32_t Right = 0;       // x after the last character
    int32_t NameWidth = -1;  // from the left to just after "= " when the text holds "="; -1 otherwise
};

// Draws (or with draw false only measures) text with its top-left corner at (x, y).
// capitalStart: the item's text begins with a capital (dots sit one unit higher).
// entryRules: the drop-down entries' variant (raised by a quarter, a Greek name after
// "_" shown as its letter, the infinity sign measured but not drawn).
TFormattedResult DrawFormattedText(platform::DrawingSurface& surface, const TFormattedFont& font,
                                   const std::string& text, int32_t x, int32_t y, bool draw, double scale = 1.0,
                                   bool entryRules = false);

// A text that begins with the name of a Greek letter (up to "=", "_", a blank or
// the end: eta, omega_1=314, DELTAT): that letter in the Symbol face and the text
// that follows it; false for any other text. Only while subscripts are shown.
bool SplitGreekPrefix(const std::string& text, char& letter, std::string& rest);

// The part of a drop-down entry that is shown: what comes before "//".
std::string ShownEntryText(const std::string& entry);

// The size of sub- and superscripts: two less below 16, else three quarters.
int32_t ScriptSize(int32_t size);

}  // namespace qel::diagram
