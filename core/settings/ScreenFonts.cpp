/*
 * Turns two preference indexes into six font descriptions, plus the character width and line
 * height of the first one. CreateScreenFonts looks up face and point size, fills the table and
 * then calls MeasureScreenFont, which asks a replaceable hook for metrics and falls back to an
 * estimate. The results live in globals, and nothing here follows a later change of Preferences
 * until CreateScreenFonts runs again.
 */
#include "core/settings/ScreenFonts.h"

#include <cstdlib>
#include "core/settings/Settings.h"

namespace qel {

std::array<TScreenFontDesc, ScreenFontCount> ScreenFontTable;
std::string ScreenFontName;
int32_t ScreenFontPoints = 10;
int32_t ScreenCharWidth = 6;
int32_t ScreenLineHeight = 16;
THook<bool(const TScreenFontDesc&, TScreenFontMetrics&)> MeasureScreenFontHook{"MeasureScreenFontHook",
                                                                                &EstimateScreenFontMetrics};

std::string ScreenFontFace(int32_t index) {
    static const char* const faces[] = {"MS Sans Serif", "Arial", "Times New Roman", "Courier New",
                                        "MS LineDraw", "Century SchoolBook", "Bookman Old Style", "System"};
    if (index < 0 || index >= static_cast<int32_t>(std::size(faces))) index = 0;
    return faces[index];
}

int32_t ScreenFontPointSize(int32_t index) {
    switch (index) {
        case 1: return 8;
        case 3: return 12;
        case 4: return 14;
        case 5: return 18;
        case 6: return 24;
        default: return 10;  // 0 (default) and 2
    }
}

void CreateScreenFonts() {
    ScreenFontName = ScreenFontFace(Preferences.ScreenFont);
    ScreenFontPoints = ScreenFontPointSize(Preferences.ScreenFontSize);
    // The pixel height is fixed for 96 dots per inch; the metrics scale it to the screen.
    const int32_t height = -(ScreenFontPoints * 96 / 72);
    // The integer division drops the fraction: 10 points give -(960 / 72) = -13, and 8 points give
    // -10.
    TScreenFontDesc normal{ScreenFontName, height, 400, false};
    ScreenFontTable[0] = normal;
    ScreenFontTable[1] = normal;
    ScreenFontTable[1].Weight = 700;
    ScreenFontTable[2] = normal;
    ScreenFontTable[2].Italic = true;
    ScreenFontTable[3] = normal;
    // Heights are negative, so adding 2 makes the font smaller (-13 becomes -11), while height - 1
    // for Symbol makes it slightly larger (-14).
    ScreenFontTable[3].Height = height + 2;
    ScreenFontTable[4] = TScreenFontDesc{"Symbol", height - 1, 400, false};
    ScreenFontTable[5] = TScreenFontDesc{"Symbol", height + 2, 400, false};
    MeasureScreenFont();
}

bool EstimateScreenFontMetrics(const TScreenFontDesc& font, TScreenFontMetrics& m) {
    int32_t h = std::abs(font.Height);
    if (h == 0) h = 13;
    m = TScreenFontMetrics{};
    // Adding 8 rounds to the nearest pixel. Height 13 gives 99 / 16 = 6, and with a leading of 15
    // / 4 = 3 a line of 16, the same as the start values of ScreenCharWidth and ScreenLineHeight.
    m.AverageCharWidth = (h * 7 + 8) / 16;
    m.Height = h;
    m.InternalLeading = (h + 2) / 4;
    m.ExternalLeading = 0;
    return true;
}

void MeasureScreenFont() {
    TScreenFontMetrics m;
    // The estimate assigns a fresh record first, so nothing a failed hook left in m survives.
    if (!MeasureScreenFontHook || !MeasureScreenFontHook(ScreenFontTable[0], m))
        EstimateScreenFontMetrics(ScreenFontTable[0], m);
    int32_t ppi = m.PixelsPerInch > 0 ? m.PixelsPerInch : 96;
    ScreenCharWidth = m.AverageCharWidth * ppi / 96;
    ScreenLineHeight = (m.Height + m.ExternalLeading + m.InternalLeading) * ppi / 96;
    if (ScreenCharWidth < 1) ScreenCharWidth = 1;
    if (ScreenLineHeight < 1) ScreenLineHeight = 1;
}

}  // namespace qel
