// Small drawing helpers the windows' print routines share: texts in the job's print
// fonts and the colours of the Solution window's text kinds on its device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "windows/NameDisplayRuns.h"
#include "windows/UnitsRuns.h"

namespace qel {

class TPrintJob;

// The colour of a text kind (tkRedText, ...) when colours are used, else black.
uint32_t PrintKindColor(int32_t kind, bool useColor);
// True when the print uses colours: the preference, and Shift not held.
bool PrintUsesColor();
// Writes a text of a kind at a character column of the current line; returns its
// width in pixels.
int32_t PrintKindText(TPrintJob& job, int32_t x, const std::string& text, int32_t kind, bool useColor, uint32_t overrideRgb = 0);
// Writes runs on the current line as PrintKindText does, raised and lowered runs in
// the small print font: raised by 2 pixels of a 96-dpi screen (scaled to the
// printer) and lowered by loweredBy printer pixels. Returns the width in pixels.
int32_t PrintScriptRuns(TPrintJob& job, int32_t x, const std::vector<TScriptRun>& runs, int32_t kind, bool useColor, int32_t loweredBy,
                        uint32_t overrideRgb = 0);
// Writes a name's runs as the Solution window shows them: Greek letters in the
// Symbol font, subscripts in the small font lowered by loweredBy printer pixels, a
// raised part raised as much, the accent over the base. Returns the width in pixels.
int32_t PrintNameRuns(TPrintJob& job, int32_t x, const TNameLayout& name, int32_t kind, bool useColor, int32_t loweredBy,
                      uint32_t overrideRgb = 0);
// The height of an accent over a base text whose top is at top, in the font now
// selected: as on the screen, 2 screen pixels over the capitals, so that it stays
// within its own line rather than next to the line above.
int32_t PrintAccentY(TPrintJob& job, int32_t top);
// Draws the accent over a base text of baseWidth at x, at the height y.
void PrintNameAccent(TPrintJob& job, TNameAccent accent, int32_t x, int32_t baseWidth, int32_t y);

}  // namespace qel
