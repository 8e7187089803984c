// Plot texts: measured and drawn horizontal, vertical or turned, with the subscript,
// superscript, Symbol-face and accent markup, an opaque box, a frame and the legend
// sample of a curve.
#include <algorithm>
#include <cmath>
#include "plots/render/PlotRenderer.h"

namespace qel::plots {

namespace {

constexpr std::size_t TextMax = 80;

bool HasMarkup(const std::string& s) { return s.find('_') != std::string::npos || s.find('\\') != std::string::npos; }

}  // namespace

void PlotRenderer::OutText(int32_t x, int32_t y, const std::string& text) {
    const int32_t w = surface_.TextWidth(text) + 4;
    const int32_t h = text.empty() ? 0 : surface_.TextHeight(text);
    if (alignH_ == 2) x -= w / 2;
    else if (alignH_ == 3) x -= w;
    if (alignV_ == 2) y -= h / 2;
    else if (alignV_ == 3) y -= h;
    surface_.DrawText(x, y, text);
}

void PlotRenderer::SelectTextFont(const TRenderText& text, int32_t face, int32_t size) {
    platform::FontRequest font;
    font.Face = UsesSymbolFace(face, text.Style) ? FontFaceName(SymbolFaceCode) : FontFaceName(face);
    font.HeightPixels = std::max(1, Scaled(size));
    font.StyleBits = text.Style & 7;
    font.AngleDegrees = text.Orientation == 1 ? 90 : text.Orientation == 2 ? text.Angle : 0;
    surface_.SelectFont(font);
    surface_.SetColor(PenRgb(text.Color));
}

void PlotRenderer::DrawPlotText(TRenderText& text, bool draw) {
    const std::string s = CutCopy(text.Text, TextMax);
    TIntRect& e = text.Extent;
    const int32_t size = std::clamp<int32_t>(text.Size, 1, 500);
    const int32_t orientation = text.Orientation > 2 ? 0 : text.Orientation;
    const int32_t angle = std::clamp<int32_t>(text.Angle, -90, 90);
    const bool markup = out_.ShowSubscripts && HasMarkup(s);

    if (draw && (text.Opaque || e.Right == 999 || e.Bottom == 999)) {
        DrawPlotText(text, false);
        if (text.Opaque && orientation != 2) surface_.FillRect(e.Left - 2, e.Top - 1, e.Right + 2, e.Bottom + 1, RGBWhite);
    }
    surface_.SetTextOpaque(draw && text.Opaque && orientation == 2);

    SelectTextFont(text, text.Font, size);
    alignH_ = alignV_ = 1;
    int32_t w = surface_.TextWidth(s);
    int32_t h = s.empty() ? 0 : surface_.TextHeight(s) * 96 / 72;
    const int32_t h0 = orientation == 2 ? h : 0;
    if (orientation == 1 && w > h) std::swap(w, h);
    if (orientation == 2) {
        const double a = angle * 3.14159265359 / 180;
        h = static_cast<int32_t>(std::nearbyint(std::fabs(std::sin(a)) * w * 1.01)) + h0;
        if (angle > 0) h = 2 - h;
        w = static_cast<int32_t>(std::nearbyint(std::cos(a) * w * 1.01)) + h0;
    }
    e.Right = e.Left + w + 1;
    if (e.Bottom == 999) e.Bottom = e.Top + h + 1;

    if (!markup) {
        if (draw) {
            if (orientation == 0) OutText(e.Left, e.Top, s);
            else if (orientation == 1) OutText(e.Left, e.Bottom, s);
            else OutText(angle < 0 ? e.Left + h0 : e.Left, e.Top, s);
        }
    } else {
        // Character by character; a vertical or turned text runs up from the bottom.
        const bool horizontal = orientation == 0;
        const bool accents = orientation != 2;
        const int32_t small = size <= 15 ? size - 2 : 3 * size / 4;
        const bool capital = !s.empty() && s[0] >= 'A' && s[0] <= 'Z';
        const uint32_t accentRgb = ColorIndexToRGB(text.Color);
        int32_t pen = horizontal ? e.Left : e.Bottom;
        int32_t row = e.Top, column = e.Left;
        bool underscoreRun = false, downRun = false, upRun = false;
        auto endRun = [&] {
            SelectTextFont(text, text.Font, size);
            row = e.Top;
            column = e.Left;
        };
        auto startRun = [&](bool lowered) {
            SelectTextFont(text, text.Font, std::max(1, small));
            if (lowered) {
                row = e.Top + 3 * h / 8;
                column = e.Left + 3 * w / 8;
            } else {
                row = e.Top - 3 * h / 12;
                column = e.Left - 3 * w / 8;
            }
        };
        auto write = [&](char c) {
            const std::string one(1, c);
            const int32_t width = surface_.TextWidth(one);
            if (horizontal) {
                if (draw) OutText(pen, row, one);
                pen += width;
            } else {
                if (draw) OutText(column, pen, one);
                pen -= width;
            }
        };
        auto closeOne = [&] {
            if (underscoreRun) underscoreRun = false;
            else if (downRun) downRun = false;
            else if (upRun) upRun = false;
            endRun();
        };
        auto accent = [&](char kind) {
            if (!draw || !accents) return;
            const int32_t lower = capital ? 0 : 1;
            surface_.SetPen(accentRgb, 1, platform::PenStyle::Solid);
            if (!horizontal) {
                if (kind == '.') surface_.FillCircle(e.Left + lower, (e.Bottom + pen) / 2, Scaled(size / 12.0));
                else surface_.DrawLine(e.Left, e.Bottom, e.Left, pen);
            } else if (kind == '.') {
                surface_.FillCircle((e.Left + pen) / 2, row + lower, Scaled(size / 12.0));
            } else if (kind == '_') {
                surface_.DrawLine(e.Left, row + lower, pen, row + lower);
            } else {
                for (const TStroke& stroke : HatStrokes(capital, e.Left, pen - e.Left, row, h, out_.PrintScale))
                    surface_.DrawLine(stroke.From.X, stroke.From.Y, stroke.To.X, stroke.To.Y);
            }
            surface_.SetColor(PenRgb(text.Color));
        };
        // After a backslash (or an accent): a face switch, or the end of one open run.
        auto afterBackslash = [&](std::size_t& i) {
            if (i >= s.size()) {
                closeOne();
                return;
            }
            const char c = s[i];
            if (c == 's' || c == 'n') {
                SelectTextFont(text, c == 's' ? SymbolFaceCode : text.Font, size);
                ++i;
                return;
            }
            closeOne();
            write(c);
            ++i;
        };
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            if (c == '_') {
                if (underscoreRun) write(out_.ListSeparator);
                else {
                    underscoreRun = true;
                    startRun(true);
                }
                ++i;
            } else if ((c == ' ' || c == '=') && underscoreRun) {
                underscoreRun = false;
                endRun();
                write(c);
                ++i;
            } else if (c == '\\') {
                ++i;
                const char next = i < s.size() ? s[i] : '\0';
                if (next == 'd' || next == 'u') {
                    (next == 'd' ? downRun : upRun) = true;
                    startRun(next == 'd');
                    ++i;
                } else if (next == '.' || next == '^' || next == '_') {
                    accent(next);
                    ++i;
                    afterBackslash(i);
                } else {
                    afterBackslash(i);
                }
            } else {
                write(c);
                ++i;
            }
        }
        if (horizontal) e.Right = pen;
        else e.Top = pen;
    }
    surface_.SetTextOpaque(false);
    if (!draw) return;

    int32_t sample = 0;
    if (orientation == 0 && text.LegendCurve > 0) {
        const TIntRect box = e;
        DrawLegendSample(text, box);
        if (plot_) {
            const auto& curves = plot_->Curves;
            const bool found = std::any_of(curves.begin(), curves.end(),
                                           [&](const TRenderCurve& c) { return c.CurveNumber == text.LegendCurve; });
            if (found) sample = LegendLength();
        }
    }
    if (text.Framed) {
        surface_.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
        surface_.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
        surface_.DrawRectangle(e.Left - sample - 3, e.Top - 1, e.Right + 3, e.Bottom + 1);
        surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
    }
}

int32_t PlotRenderer::LegendLength() const {
    const double q = (out_.Printing || out_.PlotBitmapCopying) ? std::nearbyint(out_.PrintScale) : 1;
    return static_cast<int32_t>(std::nearbyint(25 * q));
}

void PlotRenderer::DrawLegendSample(const TRenderText& text, const TIntRect& box) {
    if (!plot_) return;
    const TRenderCurve* curve = nullptr;
    for (const TRenderCurve& c : plot_->Curves)
        if (c.CurveNumber == text.LegendCurve) {
            curve = &c;
            break;
        }
    if (!curve) return;
    const double q = (out_.Printing || out_.PlotBitmapCopying) ? std::nearbyint(out_.PrintScale) : 1;
    const int32_t length = LegendLength();
    const int32_t row = (box.Top + box.Bottom) / 2 - 1;
    auto qr = [q](double v) { return static_cast<int32_t>(std::nearbyint(v * q)); };
    if (text.Opaque) {
        surface_.FillRect(box.Left - length - 2, box.Top - 1, box.Right + 2, box.Bottom + 1, RGBWhite);
        TRenderText again = text;
        again.Opaque = 0;
        again.LegendCurve = 0;
        again.Framed = 0;
        DrawPlotText(again, true);
    }
    DrawLineSample(box.Left - length, box.Left - qr(2), row, curve->LineStyle, curve->Color);
    const TIntRect bars{box.Left - length, box.Top + qr(2), box.Left - qr(3), box.Bottom - qr(4)};
    DrawSymbol(box.Left - length / 2, row, curve->Symbol, curve->Color, curve->SymbolSize, -1, bars);
}

void PlotRenderer::DrawLineSample(int32_t left, int32_t right, int32_t row, int32_t style, int32_t color) {
    if (style >= 1 && style <= 16) SetPlotPen(style, color);
    if (style == 1 || style == 3) {
        surface_.DrawLine(left, row, right, row);
    } else if (style == 2 || style == 4 || style == 5 || style == 6) {
        DashState fresh;
        const DashPattern pattern = PatternOf(style == 2 || style == 5, out_.PrintScale);
        surface_.SetPen(penRgb_, penWidth_, platform::PenStyle::Solid);
        DrawDottedLine(surface_, {left, row}, {right, row}, fresh, pattern);
    }
}

void PlotRenderer::DrawPlotTexts(std::vector<TRenderText>& texts) {
    surface_.ResetClip();
    for (TRenderText& text : texts) {
        // A text still being made in its dialog is neither drawn nor counted.
        if (text.Pending < 0) continue;
        DrawPlotText(text);
        const TIntRect& e = text.Extent;
        if (text.Selected && !out_.Printing && !out_.MetafileMode) {
            surface_.SetPen(RGBBlack, 1, platform::PenStyle::Dot);
            surface_.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
            surface_.DrawRectangle(e.Left - 2, e.Top - 2, e.Right + 2, e.Bottom + 2);
            surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
        }
        FillPlotMinMax(e.Left, e.Top);
        FillPlotMinMax(e.Right, e.Bottom);
    }
}

}  // namespace qel::plots
