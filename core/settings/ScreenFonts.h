// The six screen fonts made from the preferences, described without a toolkit: the
// user interface turns each description into a real font, and measures the normal one.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/base/ProgramHooks.h"

namespace qel {

struct TScreenFontDesc {
    std::string Face;
    int32_t Height = 0;    // character height in pixels, negative as the font system takes it
    int32_t Weight = 400;  // 400 normal, 700 bold
    bool Italic = false;
    bool operator==(const TScreenFontDesc&) const = default;
};

// 0 normal, 1 bold, 2 italic, 3 small, 4 Symbol, 5 small Symbol.
inline constexpr std::size_t ScreenFontCount = 6;
extern std::array<TScreenFontDesc, ScreenFontCount> ScreenFontTable;
// Face and point size of the screen font, for the Equations window.
extern std::string ScreenFontName;
extern int32_t ScreenFontPoints;
// Average character width and line height in pixels of the normal screen font.
extern int32_t ScreenCharWidth;
extern int32_t ScreenLineHeight;

struct TScreenFontMetrics {
    int32_t AverageCharWidth = 0;
    int32_t Height = 0;
    int32_t ExternalLeading = 0;
    int32_t InternalLeading = 0;
    int32_t PixelsPerInch = 96;
};

// Measures a font as the screen draws it; false when it cannot, and the fixed fallback
// metrics are used. From the start: the proportions of a typical sans-serif face,
// which is what a program without a display goes by.
extern THook<bool(const TScreenFontDesc&, TScreenFontMetrics&)> MeasureScreenFontHook;
// The proportions of a typical sans-serif face of the font's height.
bool EstimateScreenFontMetrics(const TScreenFontDesc& font, TScreenFontMetrics& metrics);

// Face name of ScreenFont index i (unknown indexes give the first face).
std::string ScreenFontFace(int32_t index);
// Point size of ScreenFontSize index i (unknown indexes give 10).
int32_t ScreenFontPointSize(int32_t index);
// Rebuilds the table from Preferences.ScreenFont and ScreenFontSize and measures it.
void CreateScreenFonts();
// Sets ScreenCharWidth and ScreenLineHeight from the normal screen font.
void MeasureScreenFont();

}  // namespace qel
