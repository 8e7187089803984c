#include "windows/formatted/FormattedPrint.h"

#include <algorithm>
#include <cmath>
#include "core/settings/Settings.h"
#include "windows/formatted/FormattedDrawing.h"
#include "windows/formatted/FormattedView.h"
#include "windows/print/PrintEngine.h"

namespace qel {

void PrintDeviceSurface::SetFont(int32_t sizePixels, int32_t style) {
    platform::PrintFontDesc font;
    font.Face = style == platform::tsSymbol ? "Symbol" : "Arial";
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

void PrintFormattedEquations() {
    if (!PrintCanvas) return;
    PrintDeviceSurface surface(*PrintCanvas, PrintDotsPerInch);
    TFormattedPass pass;
    pass.Output = TFormattedOutput::Print;
    pass.UnitX = std::max(PrintDotsPerInch / 96, 1);
    pass.UnitY = std::max(PrintLayoutDPI / 96, 1);
    pass.BaseFontSize = PrintBaseFontSize(Preferences.PrintFontSize);
    pass.PageWidth = PrintPageWidth;
    pass.LeftMargin = PrintLeftMargin;
    pass.RightMargin = PrintRightMargin;
    pass.DrawAll = true;
    pass.CommentColours = Preferences.PrintInColor != 0;
    FormattedView& view = TheFormattedView();
    view.Draw(surface, pass);
    PrintLine = (view.Bottom() + PrintLineHeight - 1) / std::max(PrintLineHeight, 1);
}

}  // namespace qel
