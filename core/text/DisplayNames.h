// The display forms of variable names (Greek letters, accents, module instances) and
// the conversion of equation text between decimal-point and decimal-comma texts.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The decimal separator of the text being read (a file written under another locale).
extern char FileDecimalChar;

// The Symbol-font character of the infinity sign.
inline constexpr char SymbolInfinityChar = static_cast<char>(165);

// With Preferences.ShowSubscripts: a Greek base name becomes its Symbol-font letter
// (useSymbol set) and the accent suffixes _DOT, _STAR, _BAR, _HAT and _INFINITY
// become the drawing codes "\.", "*", "\_", "\^" and the infinity sign. Cut to maxLen.
void MakeGreekDisplayName(std::string& name, int32_t maxLen, bool& useSymbol);
// Width of the name as shown: charWidth times the characters drawn; with
// ShowSubscripts the separators and accent codes take no width. The one-argument
// form uses the screen font's ScreenCharWidth.
int32_t EstimateNameWidth(const std::string& name, int32_t charWidth);
int32_t EstimateNameWidth(const std::string& name);
// "@m\n.X" (variable X of the n-th call of module m) becomes the module's name +
// "\n: X"; other names stay. At most 30 characters.
void FormatModuleVariableName(const std::string& name, std::string& text);

// True when the separator at pos (0-based) stands inside a number: the character
// before it is a digit or sign and the one after it a digit, E or sign.
bool IsNumberSeparatorAt(std::size_t pos, const std::string& text);
// Converts text written with FileDecimalChar to the program's DecimalSeparator
// (with "," as the decimal separator lists use ";" and ranges ":").
void ConvertSeparators(std::string& text);

}  // namespace qel
