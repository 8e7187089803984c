/*
 * Builds the six fonts of a print job from the print preferences, scaled to the printer's
 * resolution, and reads the Alt key that page headers depend on.
 */
#include "windows/print/PrintFonts.h"

#include <cmath>
#include "core/base/DrawingHelpers.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"

namespace qel {

int32_t SmallPrintPoints(int32_t sizeCode) {
    switch (sizeCode) {
        case 0:
        case 2: return 7;
        case 1: return 6;
        case 3: return 8;
        case 4: return 9;
        case 5: return 10;
        case 6: return 12;
        default: return 0;  // the normal height
    }
}

std::array<platform::PrintFontDesc, 6> MakePrintFonts(int32_t dotsPerInch) {
    platform::PrintFontDesc normal;
    normal.Face = FontFaceName(Preferences.PrintFont);
    // The absolute value makes the height positive whichever sign FontHeightForSize returns.
    normal.Height = std::abs(FontHeightForSize(Preferences.PrintFontSize, dotsPerInch));
    const int32_t smallPoints = SmallPrintPoints(Preferences.PrintFontSize);
    platform::PrintFontDesc small = normal;
    if (smallPoints > 0) small.Height = dotsPerInch * smallPoints / 72;
    // The order follows TPrintFontIndex, so pfSmall and pfSmallSymbol start from the small font
    // and the rest from the normal one.
    std::array<platform::PrintFontDesc, 6> fonts{normal, normal, normal, small, normal, small};
    fonts[pfBold].Bold = true;
    fonts[pfItalic].Italic = true;
    fonts[pfSymbol].Face = "Symbol";
    fonts[pfSmallSymbol].Face = "Symbol";
    return fonts;
}

bool AltKeyHeld() { return platform::Keys().IsKeyDown(platform::Key::Alt); }

}  // namespace qel
