// Plot texts: measured and drawn horizontal, vertical or turned, with the subscript,
// superscript, Symbol-face and accent markup, an opaque box, a frame and the legend
// sample of a curve.
#include <algorithm>
#include <cctype>
#include <cmath>
#include "plots/render/PlotRenderer.h"
#include "plots/render/PlotTextMarkup.h"

namespace qel::plots {

namespace {

// The length DrawPlotText cuts a text to before it measures or writes it, so both work on the same
// characters.
constexpr std::size_t TextMax = 80;

// One such character anywhere sends the whole text to MarkupTextWriter; other texts are drawn with
// a single call.
bool HasMarkup(const std::string& s) { return s.find('_') != std::string::npos || s.find('\\') != std::string::npos; }

// Where a word ends: accents stand over the word written last.
bool EndsWord(char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '\'' && c != '$'; }

}  // namespace

// Draws a text relative to an anchor point: 2 centres it there, 3 puts its right or bottom edge
// there, other values leave the point as the top left. The width counts 4 pixels extra, so a text
// 50 pixels wide moves left by 27 when centred and by 54 when set to the right.
void PlotRenderer::OutText(int32_t x, int32_t y, const std::string& text) {
    const int32_t w = surface_.TextWidth(text) + 4;
    const int32_t h = text.empty() ? 0 : surface_.TextHeight(text);
    if (alignH_ == 2) x -= w / 2;
    else if (alignH_ == 3) x -= w;
    if (alignV_ == 2) y -= h / 2;
    else if (alignV_ == 3) y -= h;
    surface_.DrawText(x, y, text);
}

// Sets the colour along with the font, so a caller that switches face or size in the middle of a
// text needs no second call. The size is raised to at least 1 pixel after scaling.
void PlotRenderer::SelectTextFont(const TRenderText& text, int32_t face, int32_t size) {
    platform::FontRequest font;
    font.Face = UsesSymbolFace(face, text.Style) ? FontFaceName(SymbolFaceCode) : FontFaceName(face);
    font.HeightPixels = std::max(1, Scaled(size));
    font.StyleBits = text.Style & 7;
    font.AngleDegrees = text.Orientation == 1 ? 90 : text.Orientation == 2 ? text.Angle : 0;
    surface_.SelectFont(font);
    surface_.SetColor(PenRgb(text.Color));
}

// Writes a text with markup character by character: "_" opens a subscript (joined by
// the list separator when repeated) that a blank, "=", ")" or an operator ends; a
// backslash with d or u opens a lowered or raised run, with s or n switches to the
// Symbol face and back (at the size of the run in progress), with '.', '^' or '_' puts
// an accent over the word written last. A vertical or turned text runs up from the
// bottom.
class MarkupTextWriter {
public:
    // Holds the text's own Extent by reference, so Write changes the text itself. The initial pen
    // depends on horizontal_ and e_, and wordStart_ on the pen, so the members must stay declared
    // in this order. Runs use a smaller size: 12 becomes 10 and 20 becomes 15; for sizes 1 and 2
    // the result is not positive, hence the lower bound of 1 wherever small_ is used.
    MarkupTextWriter(PlotRenderer& r, TRenderText& text, const std::string& s, int32_t size, int32_t orientation,
                     const PlotRenderer::TTextSize& box, bool draw)
        : r_(r), text_(text), s_(s), e_(text.Extent), size_(size), w_(box.Width), h_(box.Height), draw_(draw),
          horizontal_(orientation == 0), accents_(orientation != 2), small_(size <= 15 ? size - 2 : 3 * size / 4),
          accentRgb_(ColorIndexToRGB(text.Color)), pen_(horizontal_ ? e_.Left : e_.Bottom), row_(e_.Top),
          column_(e_.Left), wordStart_(pen_) {}

    // Writes the text and ends its extent where the pen stopped.
    void Write() {
        // The loop has no step of its own because a backslash code can take one, two or more
        // characters; each branch moves i past what it has used.
        for (std::size_t i = 0; i < s_.size();) {
            const char c = s_[i];
            if (c == '_') {
                // With a comma as the separator, x_1_2 gets the subscript "1,2".
                if (underscoreRun_) WriteChar(r_.out_.ListSeparator);
                else {
                    underscoreRun_ = true;
                    StartRun(true);
                }
                ++i;
            } else if (underscoreRun_ && EndsUnderscoreRun(c)) {
                // The run is closed before the character is written, so the blank or operator
                // itself stands at full size on the normal line.
                underscoreRun_ = false;
                EndRun();
                WriteChar(c);
                ++i;
            } else if (c == '\\') {
                ++i;
                Backslash(i);
            } else {
                WriteChar(c);
                ++i;
            }
        }
        // Also done when nothing is drawn: this is how a measuring pass finds the true length of a
        // text whose codes take no room and whose runs are smaller.
        if (horizontal_) e_.Right = pen_;
        else e_.Top = pen_;
    }

private:
    // A face switch inside a run must keep the small size, so Backslash codes s and n ask here
    // instead of using size_.
    int32_t RunSize() const { return underscoreRun_ || downRun_ || upRun_ ? std::max(1, small_) : size_; }
    // Goes back to the text's own face as well as its size, so a Symbol face switched on inside a
    // run ends with it.
    void EndRun() {
        r_.SelectTextFont(text_, text_.Font, size_);
        row_ = e_.Top;
        column_ = e_.Left;
    }
    // Horizontal text uses the row and vertical text the column; both are set in either case. With
    // a height of 16 a subscript moves down 6 pixels and a raised run up 4. In vertical text,
    // which reads upward, lowered means further right.
    void StartRun(bool lowered) {
        r_.SelectTextFont(text_, text_.Font, std::max(1, small_));
        if (lowered) {
            row_ = e_.Top + 3 * h_ / 8;
            column_ = e_.Left + 3 * w_ / 8;
        } else {
            row_ = e_.Top - 3 * h_ / 12;
            column_ = e_.Left - 3 * w_ / 8;
        }
    }
    // The width is taken in the font selected at the moment and the pen moves even when draw_ is
    // false, so measuring and drawing follow the same path.
    void WriteChar(char c) {
        const std::string one(1, c);
        const int32_t width = r_.surface_.TextWidth(one);
        if (horizontal_) {
            if (draw_) r_.OutText(pen_, row_, one);
            pen_ += width;
        } else {
            if (draw_) r_.OutText(column_, pen_, one);
            pen_ -= width;
        }
        // A separator puts the start of the next word behind itself. An accent code that follows
        // then spans from there to the pen.
        if (EndsWord(c)) {
            wordStart_ = pen_;
            wordCapital_ = false;
            wordBegun_ = false;
        } else if (!wordBegun_) {
            wordBegun_ = true;
            wordCapital_ = c >= 'A' && c <= 'Z';
        }
    }
    // Ends a single run for each backslash, looking for an underscore run first, then a lowered
    // and then a raised one.
    void CloseOne() {
        if (underscoreRun_) underscoreRun_ = false;
        else if (downRun_) downRun_ = false;
        else if (upRun_) upRun_ = false;
        EndRun();
    }
    // Nothing is drawn while measuring or for turned text, but the code has still been consumed by
    // the caller, so it does not show up as a character.
    void Accent(char kind) {
        if (!draw_ || !accents_) return;
        platform::DrawingSurface& surface = r_.surface_;
        const int32_t lower = wordCapital_ ? 0 : 1;
        const int32_t from = wordStart_;
        surface.SetPen(accentRgb_, 1, platform::PenStyle::Solid);
        // Vertical text has its accents along the left edge, and both the hat and the bar become a
        // plain line there.
        if (!horizontal_) {
            if (kind == '.') surface.FillCircle(e_.Left + lower, (from + pen_) / 2, r_.Scaled(size_ / 12.0));
            else surface.DrawLine(e_.Left, from, e_.Left, pen_);
        } else if (kind == '.') {
            surface.FillCircle((from + pen_) / 2, row_ + lower, r_.Scaled(size_ / 12.0));
        } else if (kind == '_') {
            surface.DrawLine(from, row_ + lower, pen_, row_ + lower);
        } else {
            for (const TStroke& stroke : HatStrokes(wordCapital_, from, pen_ - from, row_, h_, r_.out_.PrintScale))
                surface.DrawLine(stroke.From.X, stroke.From.Y, stroke.To.X, stroke.To.Y);
        }
        // The accent was drawn with its own pen, so the text colour is set again before more
        // characters follow.
        surface.SetColor(r_.PenRgb(text_.Color));
    }
    // What follows a backslash at i: a run opened, an accent, or what AfterBackslash does.
    void Backslash(std::size_t& i) {
        // At the end of the text the zero character matches no code, and AfterBackslash then
        // closes the open run.
        const char next = i < s_.size() ? s_[i] : '\0';
        if (next == 'd' || next == 'u') {
            // A power after a subscripted name raises the whole name: the subscript
            // ends first ("P_high\u2\" is P_high squared, not P_high with a raised 2).
            if (next == 'u' && underscoreRun_) {
                underscoreRun_ = false;
                EndRun();
            }
            (next == 'd' ? downRun_ : upRun_) = true;
            StartRun(next == 'd');
            ++i;
        } else if (next == '.' || next == '^' || next == '_') {
            Accent(next);
            ++i;
            AfterBackslash(i);
        } else {
            AfterBackslash(i);
        }
    }
    // After a backslash (or an accent): a face switch, or the end of one open run.
    void AfterBackslash(std::size_t& i) {
        // A lone backslash at the end of the text closes a run and writes nothing.
        if (i >= s_.size()) {
            CloseOne();
            return;
        }
        const char c = s_[i];
        if (c == 's' || c == 'n') {
            r_.SelectTextFont(text_, c == 's' ? SymbolFaceCode : text_.Font, RunSize());
            ++i;
            return;
        }
        // A backslash that ends a run may lead another code at once (T_1\\u2\\).
        const bool open = underscoreRun_ || downRun_ || upRun_;
        CloseOne();
        if (c == '\\' && open) return;
        WriteChar(c);
        ++i;
    }

    PlotRenderer& r_;
    const TRenderText& text_;
    const std::string& s_;
    TIntRect& e_;
    const int32_t size_, w_, h_;
    const bool draw_, horizontal_, accents_;
    const int32_t small_;
    const uint32_t accentRgb_;
    int32_t pen_, row_, column_;
    // Where the word written last began, and whether its first letter is a capital
    // (an accent over a capital sits a pixel higher).
    int32_t wordStart_;
    bool wordBegun_ = false, wordCapital_ = false;
    bool underscoreRun_ = false, downRun_ = false, upRun_ = false;
};

// Measures by a pass that does not draw; draw = false also keeps DrawPlotText from calling back
// here. Turned text gets no rectangle, since DrawPlotText gives its characters an opaque
// background instead.
void PlotRenderer::ClearTextBox(TRenderText& text, int32_t orientation) {
    DrawPlotText(text, false);
    const TIntRect& e = text.Extent;
    if (text.Opaque && orientation != 2) surface_.FillRect(e.Left - 2, e.Top - 1, e.Right + 2, e.Bottom + 1, RGBWhite);
}

// Works out the box in the font now selected, so SelectTextFont must come first. It sets the right
// edge on every call and returns the sizes that place subscripts and turned text.
PlotRenderer::TTextSize PlotRenderer::MeasurePlotText(TRenderText& text, const std::string& s, int32_t orientation,
                                                      int32_t angle) {
    TIntRect& e = text.Extent;
    int32_t w = surface_.TextWidth(s);
    int32_t h = s.empty() ? 0 : surface_.TextHeight(s) * 96 / 72;
    const int32_t h0 = orientation == 2 ? h : 0;
    // Vertical text is as wide as its line is high. A text shorter than its line height, such as
    // one narrow letter, is not swapped.
    if (orientation == 1 && w > h) std::swap(w, h);
    if (orientation == 2) {
        const double a = angle * 3.14159265359 / 180;
        // The height comes first because the next assignment replaces the w that both need. For a
        // width of 100, a line height of 20 and an angle of -90 this gives a height of 121 and a
        // width of 20.
        h = static_cast<int32_t>(std::nearbyint(std::fabs(std::sin(a)) * w * 1.01)) + h0;
        // A positive angle runs upward from Top, so the height turns negative and Bottom ends
        // above Top: 121 becomes -119.
        if (angle > 0) h = 2 - h;
        w = static_cast<int32_t>(std::nearbyint(std::cos(a) * w * 1.01)) + h0;
    }
    e.Right = e.Left + w + 1;
    // 999 marks a bottom not measured yet. One already set is kept, because vertical text is
    // written upward from it.
    if (e.Bottom == 999) e.Bottom = e.Top + h + 1;
    return {w, h, h0};
}

void PlotRenderer::WritePlainText(const TRenderText& text, const std::string& s, int32_t orientation, int32_t angle,
                                  int32_t turnedHeight) {
    const TIntRect& e = text.Extent;
    if (orientation == 0) OutText(e.Left, e.Top, s);
    else if (orientation == 1) OutText(e.Left, e.Bottom, s);
    else OutText(angle < 0 ? e.Left + turnedHeight : e.Left, e.Top, s);
}

void PlotRenderer::DrawTextLegendAndFrame(const TRenderText& text, int32_t orientation) {
    const TIntRect& e = text.Extent;
    int32_t sample = 0;
    if (orientation == 0 && text.LegendCurve > 0) {
        const TIntRect box = e;
        DrawLegendSample(text, box);
        if (plot_) {
            const auto& curves = plot_->Curves;
            const bool found = std::any_of(curves.begin(), curves.end(),
                                           [&](const TRenderCurve& c) { return c.CurveNumber == text.LegendCurve; });
            // The frame reaches left over the sample only when its curve exists, matching
            // DrawLegendSample, which draws nothing without one.
            if (found) sample = LegendLength();
        }
    }
    if (text.Framed) {
        surface_.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
        // The hollow brush keeps the frame from painting over the text inside it; the solid brush
        // is put back for later drawing.
        surface_.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
        surface_.DrawRectangle(e.Left - sample - 3, e.Top - 1, e.Right + 3, e.Bottom + 1);
        surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
    }
}

// Draws a text, or with draw = false just brings its Extent up to date. Size and angle are limited
// first, and an unknown orientation counts as horizontal.
void PlotRenderer::DrawPlotText(TRenderText& text, bool draw) {
    const std::string s = CutCopy(text.Text, TextMax);
    const TIntRect& e = text.Extent;
    const int32_t size = std::clamp<int32_t>(text.Size, 1, 500);
    const int32_t orientation = text.Orientation > 2 ? 0 : text.Orientation;
    const int32_t angle = std::clamp<int32_t>(text.Angle, -90, 90);
    const bool markup = out_.ShowSubscripts && HasMarkup(s);

    // An opaque box, or a text not measured yet, is measured first.
    if (draw && (text.Opaque || e.Right == 999 || e.Bottom == 999)) ClearTextBox(text, orientation);
    // Must follow ClearTextBox, whose inner call to DrawPlotText switches the opaque background
    // off and selects a font itself.
    surface_.SetTextOpaque(draw && text.Opaque && orientation == 2);
    SelectTextFont(text, text.Font, size);
    alignH_ = alignV_ = 1;
    const TTextSize box = MeasurePlotText(text, s, orientation, angle);
    if (markup) MarkupTextWriter(*this, text, s, size, orientation, box, draw).Write();
    else if (draw) WritePlainText(text, s, orientation, angle, box.TurnedHeight);
    surface_.SetTextOpaque(false);
    if (draw) DrawTextLegendAndFrame(text, orientation);
}

// 25 pixels on the screen; when printing or copying a bitmap, a PrintScale of 4.2 rounds to 4 and
// gives 100.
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
        // This fill covers the text as well as the room for the sample, so the text is drawn
        // again. The copy has its legend cleared to stop a second call back here, its opaque flag
        // cleared so that it fills no box, and its frame left to the caller. It also leaves the
        // original's Extent alone.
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

// Styles 1 and 3 give a continuous line, 2, 4, 5 and 6 a dashed one; for others no line appears
// and the sample is the symbol alone. A fresh DashState starts each sample at the beginning of its
// pattern.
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
    // Texts may stand outside the plot area, so the clipping is lifted before the first one.
    surface_.ResetClip();
    for (TRenderText& text : texts) {
        // A text still being made in its dialog is neither drawn nor counted.
        if (text.Pending < 0) continue;
        DrawPlotText(text);
        const TIntRect& e = text.Extent;
        // The dotted mark of a selection belongs to the screen and must not get into a print or a
        // metafile.
        if (text.Selected && !out_.Printing && !out_.MetafileMode) {
            surface_.SetPen(RGBBlack, 1, platform::PenStyle::Dot);
            surface_.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
            surface_.DrawRectangle(e.Left - 2, e.Top - 2, e.Right + 2, e.Bottom + 2);
            surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
        }
        // Comes after drawing, which is what brings the extent up to date.
        FillPlotMinMax(e.Left, e.Top);
        FillPlotMinMax(e.Right, e.Bottom);
    }
}

}  // namespace qel::plots
