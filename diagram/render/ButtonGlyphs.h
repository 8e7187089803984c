// The small pictures diagram buttons show beside their captions, drawn by the program
// on a square of its own: a calculator on a Calculate button, a question mark on a
// Help button, a little plot on a plot button, an arrow on a link button and a
// printer on a Print button (and on a link button given the Print picture). The
// window's buttons and the printed ones show the same pictures.
#pragma once
#include <cstdint>
#include "diagram/model/DiagramModel.h"
#include "platform/DrawingSurface.h"

namespace qel::diagram {

enum class TButtonGlyph : uint8_t { None, Calculate, Help, Plot, Link, Print };

// The side of a glyph's square and its place inside the button, in window pixels.
inline constexpr int32_t ButtonGlyphSide = 16;
inline constexpr int32_t ButtonGlyphInset = 5;
// The link picture that shows a printer, as the Print button takes it.
inline constexpr int32_t PrintGlyphIndex = 24;

TButtonGlyph CalculateGlyph(const TFormButton& button);
TButtonGlyph HelpGlyph(const TFormButton& button);
TButtonGlyph ButtonGlyph(const TPlotButton& button);

// Draws the glyph in the square whose top-left corner is (left, top).
void DrawButtonGlyph(platform::DrawingSurface& surface, TButtonGlyph glyph, int32_t left, int32_t top);

}  // namespace qel::diagram
