#include "windows/formatted/FormattedPrint.h"

#include <algorithm>
#include <cmath>
#include "core/settings/Settings.h"
#include "windows/formatted/FormattedDrawing.h"
#include "windows/formatted/FormattedView.h"
#include "windows/print/PrintEngine.h"

namespace qel {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int32_t ArcSteps = 16;

}  // namespace

void PrintDeviceSurface::SetFont(int32_t sizePixels, int32_t style) {
    platform::PrintFontDesc font;
    font.Face = style == platform::tsSymbol ? "Symbol" : "Arial";
    font.Height = std::clamp(sizePixels, 6, 28) * dpi_ / 96;
    font.Bold = style == platform::tsBold;
    font.Italic = style == platform::tsItalic;
    device_.SetFont(font);
}

void PrintDeviceSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    // From the top through the left (or right) side to the bottom.
    int32_t px = static_cast<int32_t>(std::lround(cx)), py = top;
    for (int32_t i = 1; i <= ArcSteps; ++i) {
        const double a = Pi / 2 + (leftHalf ? 1 : -1) * Pi * i / ArcSteps;
        const int32_t x = static_cast<int32_t>(std::lround(cx + rx * std::cos(a)));
        const int32_t y = static_cast<int32_t>(std::lround(cy - ry * std::sin(a)));
        device_.DrawLine(px, py, x, y);
        px = x;
        py = y;
    }
}

void PrintDeviceSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        const auto half = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(radius * radius - dy * dy))));
        device_.DrawLine(cx - half, cy + dy, cx + half, cy + dy);
    }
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
