// The print fonts a job makes at its printer's resolution from the print preferences,
// and the key that prints pages without headers.
#pragma once
#include <array>
#include <cstdint>
#include "platform/PrintDevice.h"

namespace qel {

// The six print fonts: 0 normal, 1 bold, 2 italic, 3 small, 4 Symbol, 5 small Symbol.
enum TPrintFontIndex : int32_t { pfNormal = 0, pfBold, pfItalic, pfSmall, pfSymbol, pfSmallSymbol };
// The fonts of the print preferences at a resolution.
std::array<platform::PrintFontDesc, 6> MakePrintFonts(int32_t dotsPerInch);
// The small font's points for a print size code.
int32_t SmallPrintPoints(int32_t sizeCode);

// True while the Alt key is down: the pages print without headers.
bool AltKeyHeld();

}  // namespace qel
