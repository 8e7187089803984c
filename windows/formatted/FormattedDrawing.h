// Drawing finished box lists: display names with their codes (subscripts, raised
// parts, accents, Greek letters, powers of ten), fraction bars, root signs, tall
// brackets, integral, summation and product signs, through the drawing surface.
#pragma once
#include <string>
#include "windows/formatted/FormatBox.h"

namespace qel {

// The pen of one drawing pass.
struct TPen {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t MaxX = 0;  // the largest x any text reached in the pass
};

// The base font size in pixels of a preference size index (screen or print table).
int32_t ScreenBaseFontSize(int32_t sizeIndex);
int32_t PrintBaseFontSize(int32_t sizeIndex);
// Sets BaseFontSize's line height (the height of "Hg") and returns the line step.
int32_t SetupFonts(TLayoutState& s, int32_t baseFontSize);

// Draws the text at the pen and advances it.
void DrawString(TLayoutState& s, TPen& pen, const std::string& text);
// A display name with its codes (with subscripts not shown: exactly as written).
void DrawUnderScoreString(TLayoutState& s, TPen& pen, const std::string& text, int32_t size, bool breakSeparators,
                          bool subGreek2, bool subGreek, int32_t kind, int32_t style);
// A routine or parameter name in the base size and the given style.
void DrawFuncName(TLayoutState& s, TPen& pen, const std::string& name, int32_t style);
// Draws a box list with its first box at (x0 + Left, y0 + Top); brackets counts the
// tall brackets open so that nested ones alternate between square and round.
void DrawFormattedEqn(TLayoutState& s, TPen& pen, const TBoxList& list, int32_t x0, int32_t y0, int32_t& brackets);

}  // namespace qel
