/*
 * Lays a window's drawing onto a printed page by turning each call into one on the print device.
 * Positions are scaled and moved by the origin, font heights only scaled, and measured sizes
 * divided by the scale again, so the caller stays in window pixels throughout.
 */
#include "platform/PrintFrameSurface.h"

#include <algorithm>
#include <cmath>

namespace qel::platform {

namespace {

// Clamped before the cast, because a double outside the int32_t range has no defined result.
int32_t Pixel(double v) { return static_cast<int32_t>(std::clamp(std::nearbyint(v), -1e9, 1e9)); }

}  // namespace

PrintFrameSurface::PrintFrameSurface(PrintDevice& device, const SurfaceFrame& frame) : device_(device), frame_(frame) {
    // Written as a negation so that NaN is replaced too; the measuring methods divide by the
    // scale.
    if (!(frame_.Scale > 0)) frame_.Scale = 1;
}

int32_t PrintFrameSurface::X(double x) const { return Pixel(frame_.OriginX + frame_.Scale * x); }
int32_t PrintFrameSurface::Y(double y) const { return Pixel(frame_.OriginY + frame_.Scale * y); }
// At least 1, so a small scale never asks for a font of height 0.
int32_t PrintFrameSurface::Scaled(double pixels) const { return std::max(1, Pixel(pixels * frame_.Scale)); }

void PrintFrameSurface::SetFont(int32_t sizePixels, int32_t style) {
    FontRequest font;
    font.Face = style == tsSymbol ? "Symbol" : "Arial";
    font.HeightPixels = sizePixels;
    font.StyleBits = style == tsBold ? 1 : style == tsItalic ? 2 : style == tsUnderline ? 4 : 0;
    SelectFont(font);
}

void PrintFrameSurface::SelectFont(const FontRequest& font) {
    PrintFontDesc desc;
    desc.Face = font.Face;
    desc.Height = Scaled(font.HeightPixels);
    desc.Bold = (font.StyleBits & 1) != 0;
    desc.Italic = (font.StyleBits & 2) != 0;
    device_.SetFont(desc);
}

// At scale 4 a device width of 200 is 50 window pixels.
int32_t PrintFrameSurface::TextWidth(const std::string& text) { return Pixel(device_.TextWidth(text) / frame_.Scale); }

int32_t PrintFrameSurface::TextHeight(const std::string&) { return Pixel(device_.Metrics().Height / frame_.Scale); }

void PrintFrameSurface::DrawText(int32_t x, int32_t y, const std::string& text) { device_.DrawText(X(x), Y(y), text); }

void PrintFrameSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    device_.DrawLine(X(x1), Y(y1), X(x2), Y(y2));
}

}  // namespace qel::platform
