/*
 * Draws text at the job's current line in the fonts and colours of the text kinds, and returns
 * pixel widths so that a caller can chain pieces from left to right. PrintKindText handles one
 * text of one kind, and PrintScriptRuns hands it the base runs and draws the shifted ones itself.
 * PrintNameRuns picks a font for each run and adds the accent through PrintAccentY and
 * PrintNameAccent. The job's selected font and the canvas colour are shared state, so a width has
 * to be measured while the font it was drawn in is still selected. Nothing here moves to another
 * line; that is left to the caller.
 */
#include "windows/print/PrintText.h"

#include <algorithm>
#include <cmath>
#include "core/base/DrawingHelpers.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "windows/SolutionContent.h"
#include "windows/print/PrintFonts.h"
#include "windows/print/PrintJob.h"

namespace qel {

// Shift is read at the moment of the call, so a print asks once and passes the answer on; asking
// again later could mix coloured and black text.
bool PrintUsesColor() { return Preferences.PrintInColor != 0 && !platform::Keys().IsKeyDown(platform::Key::Shift); }

uint32_t PrintKindColor(int32_t kind, bool useColor) {
    if (!useColor) return RGBBlack;
    switch (kind) {
        case tkRedText: return 0xFF0000;
        case tkBlueText: return 0x0000FF;
        case tkGreenText: return 0x008000;
        default: return RGBBlack;
    }
}

int32_t PrintKindText(TPrintJob& job, int32_t x, const std::string& text, int32_t kind, bool useColor,
                      uint32_t overrideRgb) {
    // Without a canvas nothing is drawn and the width is 0, so a chaining caller stays where it
    // was.
    if (!job.PrintCanvas) return 0;
    if (kind == tkSymbolText) {
        // Only the partial sign is a Symbol character; the names stay in the normal font.
        int32_t width = 0;
        // Cuts the text into the longest stretches that are wholly signs or wholly other
        // characters. With S for the sign, "Su/Sx" becomes "S", "u/", "S", "x", each drawn where
        // the one before ended. An empty text skips the loop and returns 0.
        for (std::size_t from = 0; from < text.size();) {
            const bool sign = text[from] == '\xB6';
            std::size_t to = from + 1;
            while (to < text.size() && (text[to] == '\xB6') == sign) ++to;
            job.SelectPrintFont(sign ? pfSymbol : pfNormal);
            job.PrintCanvas->SetColor(PrintKindColor(kind, useColor));
            const std::string piece = text.substr(from, to - from);
            job.PrintCanvas->DrawText(x + width, job.PrintLineY(), piece);
            width += job.PrintCanvas->TextWidth(piece);
            from = to;
        }
        job.SelectPrintFont(pfNormal);
        return width;
    }
    job.SelectPrintFont(kind == tkBoldText ? pfBold : pfNormal);
    // An override of 0 means none, so black can't be asked for this way, and without colours an
    // override has no effect.
    job.PrintCanvas->SetColor(overrideRgb != 0 && useColor ? overrideRgb : PrintKindColor(kind, useColor));
    job.PrintCanvas->DrawText(x, job.PrintLineY(), text);
    const int32_t width = job.PrintCanvas->TextWidth(text);
    job.SelectPrintFont(pfNormal);
    job.PrintCanvas->SetColor(RGBBlack);
    return width;
}

int32_t PrintScriptRuns(TPrintJob& job, int32_t x, const std::vector<TScriptRun>& runs, int32_t kind, bool useColor,
                        int32_t loweredBy, uint32_t overrideRgb) {
    if (!job.PrintCanvas) return 0;
    int32_t width = 0;
    for (const TScriptRun& run : runs) {
        if (run.Level == TScriptLevel::Base) {
            width += PrintKindText(job, x + width, run.Text, kind, useColor, overrideRgb);
            continue;
        }
        // Y grows downwards, so raising is a negative shift. A run that is neither base nor raised
        // counts as lowered.
        const int32_t shift = run.Level == TScriptLevel::Raised ? -job.PrintScaled(2) : loweredBy;
        job.SelectPrintFont(pfSmall);
        job.PrintCanvas->SetColor(overrideRgb != 0 && useColor ? overrideRgb : PrintKindColor(kind, useColor));
        job.PrintCanvas->DrawText(x + width, job.PrintLineY() + shift, run.Text);
        width += job.PrintCanvas->TextWidth(run.Text);
        job.SelectPrintFont(pfNormal);
        job.PrintCanvas->SetColor(RGBBlack);
    }
    return width;
}

int32_t PrintNameRuns(TPrintJob& job, int32_t x, const TNameLayout& name, int32_t kind, bool useColor,
                      int32_t loweredBy, uint32_t overrideRgb) {
    if (!job.PrintCanvas) return 0;
    const uint32_t rgb = overrideRgb != 0 && useColor ? overrideRgb : PrintKindColor(kind, useColor);
    int32_t width = 0, baseWidth = 0, accentY = 0;
    for (std::size_t k = 0; k < name.Runs.size(); ++k) {
        const TNameRun& run = name.Runs[k];
        int32_t font = kind == tkBoldText ? pfBold : pfNormal;
        // The symbol and small fonts win over bold: a Greek letter in a bold name is drawn in the
        // symbol font.
        if (run.Symbol) font = run.Small ? pfSmallSymbol : pfSymbol;
        else if (run.Small) font = pfSmall;
        job.SelectPrintFont(font);
        job.PrintCanvas->SetColor(rgb);
        const int32_t shift = run.Level == TNameLevel::Lowered ? loweredBy : run.Level == TNameLevel::Raised ? -loweredBy : 0;
        job.PrintCanvas->DrawText(x + width, job.PrintLineY() + shift, run.Text);
        width += job.PrintCanvas->TextWidth(run.Text);
        // The accent belongs to the first run only. Its height is taken here because PrintAccentY
        // reads the metrics of the selected font, which the next run may change.
        if (k == 0) {
            baseWidth = width;
            accentY = PrintAccentY(job, job.PrintLineY());
        }
    }
    // Drawn before the colour goes back to black, so the accent has the name's colour. A name
    // without runs has a base width of 0 and gets no accent.
    PrintNameAccent(job, name.Accent, x, baseWidth, accentY);
    job.SelectPrintFont(pfNormal);
    job.PrintCanvas->SetColor(RGBBlack);
    return width;
}

int32_t PrintAccentY(TPrintJob& job, int32_t top) {
    const platform::PrintFontMetrics m = job.PrintCanvas->Metrics();
    // Without usable metrics the accent goes just above the text's top. Otherwise, with top 500,
    // ascent 90, capital height 70 and 2 screen pixels scaled to 12, it lies at 508, inside the
    // line.
    if (m.Ascent <= 0 || m.CapHeight <= 0) return top - job.PrintScaled(1);
    return top + m.Ascent - m.CapHeight - job.PrintScaled(2);
}

void PrintNameAccent(TPrintJob& job, TNameAccent accent, int32_t x, int32_t baseWidth, int32_t y) {
    if (accent == TNameAccent::None || baseWidth <= 0 || !job.PrintCanvas) return;
    const int32_t mid = x + baseWidth / 2, d = job.PrintScaled(3);
    if (accent == TNameAccent::Bar) job.PrintCanvas->DrawLine(x, y, x + baseWidth - 1, y);
    if (accent == TNameAccent::Hat) {
        // Its point 2 screen pixels above the accent's height, its feet 1 below, as drawn on the screen.
        const int32_t apex = y - job.PrintScaled(2), feet = y + job.PrintScaled(1);
        job.PrintCanvas->DrawLine(mid - d, feet, mid, apex);
        job.PrintCanvas->DrawLine(mid, apex, mid + d, feet);
    }
    if (accent == TNameAccent::Dot) {
        // A round dot as wide as the screen's, made of short strokes.
        const int32_t r = std::max(1, job.PrintScaled(1));
        // One horizontal stroke for each row of the circle. With r = 6 there are 13 strokes: half
        // is 6 at dy = 0, 5 at dy = 3 and 0 at the top and bottom rows.
        for (int32_t dy = -r; dy <= r; ++dy) {
            const int32_t half = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(r * r - dy * dy))));
            job.PrintCanvas->DrawLine(mid - half, y + dy, mid + half, y + dy);
        }
    }
}

}  // namespace qel
