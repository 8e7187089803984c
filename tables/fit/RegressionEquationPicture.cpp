#include "tables/fit/RegressionEquationPicture.h"

#include <algorithm>
#include "platform/DrawingSurface.h"

namespace qel {

namespace {

// Arial 10 point and 8 point at the screen's 96 pixels per inch.
constexpr int32_t TextSize = 13;
constexpr int32_t SmallSize = 11;
constexpr int32_t Margin = 5;
// A wrapped line starts a little in, 20 pixels below the one before.
constexpr int32_t WrapIndent = 25;
constexpr int32_t LineStep = 20;
// The room between a sign and what stands beside it.
constexpr int32_t SignGap = 3;
// Subscripts sit 5 pixels lower, powers 4 pixels higher.
constexpr int32_t SubscriptDrop = 5;
constexpr int32_t PowerRise = 4;
// A term's area reaches 2 pixels above its line and 18 below the line's top.
constexpr int32_t AreaAbove = 2;
constexpr int32_t AreaBelow = 18;
constexpr uint32_t RgbWhite = 0xFFFFFF;
constexpr uint32_t RgbBlack = 0x000000;
constexpr uint32_t RgbBlue = 0x0000FF;
constexpr uint32_t RgbRed = 0xFF0000;
// The multiplication dot of the drawn equation (Windows-1252 183).
constexpr char Dot[] = "\xB7";
constexpr char ChooseDependentPrompt[] = "Choose the dependent variable.";

void Outline(platform::DrawingSurface& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    s.DrawLine(left, top, right, top);
    s.DrawLine(right, top, right, bottom);
    s.DrawLine(right, bottom, left, bottom);
    s.DrawLine(left, bottom, left, top);
}

// Places runs one after the other on a line, measuring each at its size.
class Pen {
public:
    Pen(platform::DrawingSurface& measure, std::vector<TEquationGlyphs>& glyphs) : measure_(measure), glyphs_(glyphs) {}
    void Put(const std::string& text, int32_t size, int32_t rise = 0) {
        measure_.SetFont(size, platform::tsPlain);
        glyphs_.push_back({x, y + rise, size, text});
        x += measure_.TextWidth(text);
        right = std::max(right, x);
    }
    int32_t Width(const std::string& text, int32_t size) {
        measure_.SetFont(size, platform::tsPlain);
        return measure_.TextWidth(text);
    }
    int32_t x = Margin, y = Margin, right = 0;

private:
    platform::DrawingSurface& measure_;
    std::vector<TEquationGlyphs>& glyphs_;
};

}  // namespace

void TRegressionEquationPicture::Layout(const TLinearRegression& regression, int32_t width,
                                        platform::DrawingSurface& measure) {
    glyphs_.clear();
    rects_.clear();
    width_ = width;
    fitted_ = regression.Fitted();
    Pen pen(measure, glyphs_);
    if (regression.Dependent().empty()) {
        // Without a dependent variable there is no equation yet, only what it needs.
        pen.Put(ChooseDependentPrompt, TextSize);
        height_ = pen.y + LineStep;
        right_ = pen.right + Margin;
        selected_ = -1;
        return;
    }
    pen.Put(regression.Dependent(), TextSize);
    const int32_t letter = pen.Width("h", TextSize);
    const auto closeArea = [&] {
        if (rects_.empty()) return;
        TTermRect& r = rects_.back();
        r.Right = pen.x;
        r.Top = pen.y - AreaAbove;
        r.Bottom = pen.y + AreaBelow;
    };
    for (const TRegressionTermText& term : regression.EquationTerms(true)) {
        closeArea();
        pen.x += SignGap;
        // A term goes whole onto the next line when the room left is narrower than its
        // characters would be as letters h.
        const std::string text = term.Text();
        const auto characters = static_cast<int32_t>(text.size() - (term.Sign == "=" ? 0 : term.Sign.size()));
        if (width - pen.x < characters * letter) {
            pen.y += LineStep;
            pen.x = WrapIndent;
        }
        pen.Put(term.Sign, TextSize);
        pen.x += SignGap;
        rects_.push_back({term.Term, pen.x, -1, -1, -1});
        if (term.Symbolic && term.Coefficient.starts_with("a")) {
            pen.Put("a", TextSize);
            pen.Put(term.Coefficient.substr(1), SmallSize, SubscriptDrop);
        } else {
            pen.Put(term.Coefficient, TextSize);
        }
        for (const auto& [name, power] : term.Factors) {
            pen.Put(Dot, TextSize);
            pen.Put(name, TextSize);
            if (power > 1) pen.Put(std::to_string(power), SmallSize, -PowerRise);
        }
    }
    closeArea();
    height_ = pen.y + LineStep;
    right_ = pen.right + Margin;
    // Once fitted the equation only shows the result: no term can be chosen.
    if (fitted_) {
        rects_.clear();
        selected_ = -1;
    }
}

void TRegressionEquationPicture::Draw(platform::DrawingSurface& surface, const TLinearRegression& regression) const {
    surface.FillRect(0, 0, std::max(width_, right_), height_, RgbWhite);
    surface.SetColor(fitted_ ? RgbBlack : RgbBlue);
    for (const TEquationGlyphs& g : glyphs_) {
        surface.SetFont(g.SizePixels, platform::tsPlain);
        surface.DrawText(g.X, g.Y, g.Text);
    }
    surface.SetColor(RgbRed);
    for (const TTermRect& r : rects_) {
        if (!regression.Excluded(r.Term)) continue;
        Outline(surface, r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        surface.DrawLine(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        surface.DrawLine(r.Left - 1, r.Bottom + 1, r.Right + 1, r.Top - 1);
    }
    for (const TTermRect& r : rects_) {
        if (r.Term != selected_) continue;
        surface.SetColor(RgbBlack);
        Outline(surface, r.Left, r.Top, r.Right, r.Bottom);
    }
}

int32_t TRegressionEquationPicture::TermAt(int32_t x, int32_t y) const {
    for (const TTermRect& r : rects_) {
        if (r.Contains(x, y)) return r.Term;
    }
    return -1;
}

void TRegressionEquationPicture::Press(int32_t x, int32_t y) {
    const int32_t term = TermAt(x, y);
    selected_ = term == selected_ ? -1 : term;
}

std::string TRegressionEquationPicture::ExcludeCaption(const TLinearRegression& regression) const {
    return selected_ >= 0 && regression.Excluded(selected_) ? "Include" : "Exclude";
}

void TRegressionEquationPicture::ToggleSelected(TLinearRegression& regression) {
    if (selected_ < 0) return;
    regression.ToggleExcluded(selected_);
    selected_ = -1;
}

}  // namespace qel
