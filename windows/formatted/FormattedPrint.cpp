/*
 * Prints the formatted equations by having the shared view draw itself on a print device.
 * PrintFormattedEquations wraps the job's canvas in a PrintDeviceSurface and fills a pass with
 * page measures and print preferences; without a canvas it returns and leaves the job unchanged.
 * Afterwards PrintLine moves past what was drawn.
 */
#include "windows/formatted/FormattedPrint.h"

#include <algorithm>
#include <cmath>
#include "core/settings/Settings.h"
#include "windows/formatted/FormattedDrawing.h"
#include "windows/formatted/FormattedView.h"
#include "windows/print/PrintJob.h"

namespace qel {

void PrintDeviceSurface::SetFont(int32_t sizePixels, int32_t style) {
    platform::PrintFontDesc font;
    font.Face = style == platform::tsSymbol ? "Symbol" : "Arial";
    // The limits apply before scaling: size 13 at 600 dots per inch gives 7800 / 96 = 81.
    font.Height = std::clamp(sizePixels, 6, 28) * dpi_ / 96;
    font.Bold = style == platform::tsBold;
    font.Italic = style == platform::tsItalic;
    device_.SetFont(font);
}

void PrintDeviceSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    platform::DrawHalfEllipseAsLines(*this, left, top, right, bottom, leftHalf);
}

void PrintDeviceSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    platform::FillCircleAsLines(*this, cx, cy, radius);
}

void PrintFormattedEquations(TPrintJob& job) {
    if (!job.PrintCanvas) return;
    PrintDeviceSurface surface(*job.PrintCanvas, job.PrintDotsPerInch);
    TFormattedPass pass;
    pass.Output = TFormattedOutput::Print;
    pass.Job = &job;
    pass.UnitX = std::max(job.PrintDotsPerInch / 96, 1);
    pass.UnitY = std::max(job.PrintLayoutDPI / 96, 1);
    pass.BaseFontSize = PrintBaseFontSize(Preferences.PrintFontSize);
    pass.PageWidth = job.PrintPageWidth;
    pass.LeftMargin = job.PrintLeftMargin;
    pass.RightMargin = job.PrintRightMargin;
    pass.DrawAll = true;
    pass.CommentColours = Preferences.PrintInColor != 0;
    FormattedView& view = TheFormattedView();
    view.Draw(surface, pass);
    job.PrintLine = (view.Bottom() + job.PrintLineHeight - 1) / std::max(job.PrintLineHeight, 1);
}

}  // namespace qel
