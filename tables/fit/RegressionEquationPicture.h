// The drawn equation of the Linear Regression dialog, apart from any widget: where
// each character and each term go in a picture of a given width, which term a mouse
// press hits, the term chosen for Exclude or Include, and the drawing itself (the
// chosen term framed, excluded terms crossed out in red). The dialog hands it the
// surface of its picture and the presses; it decides nothing itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tables/fit/LinearRegression.h"

namespace qel::platform {
class DrawingSurface;
}

namespace qel {

// The area of one term, in picture pixels: from just after its sign to the start of
// the next term's sign; a press hits it when left <= x < right and top <= y < bottom.
struct TTermRect {
    int32_t Term = -1;
    int32_t Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// A run of characters drawn at one size from its top-left corner.
struct TEquationGlyphs {
    int32_t X = 0, Y = 0;
    int32_t SizePixels = 0;
    std::string Text;
};

class TRegressionEquationPicture {
public:
    // Lays the regression's equation (symbolic, or with its coefficients once fitted)
    // out for a picture `width` pixels wide, measuring on the surface. The term areas
    // exist only before a fit; a chosen term stays chosen until then. Without a
    // dependent variable the picture only asks for one.
    void Layout(const TLinearRegression& regression, int32_t width, platform::DrawingSurface& measure);
    // Clears the picture to white and draws the equation: blue before a fit, black
    // after; before a fit each excluded term crossed out and the chosen term framed.
    void Draw(platform::DrawingSurface& surface, const TLinearRegression& regression) const;

    // The term whose area holds the point, -1 for none.
    int32_t TermAt(int32_t x, int32_t y) const;
    // A press chooses the term under it, or none when it was already chosen or the
    // press hit no term.
    void Press(int32_t x, int32_t y);
    int32_t SelectedTerm() const { return selected_; }
    void ClearSelection() { selected_ = -1; }
    // Exclude/Include is enabled with a chosen term and names what it will do.
    bool ExcludeEnabled() const { return selected_ >= 0; }
    std::string ExcludeCaption(const TLinearRegression& regression) const;
    // Exclude/Include: the chosen term's mark turns over and the choice ends.
    void ToggleSelected(TLinearRegression& regression);

    const std::vector<TTermRect>& TermRects() const { return rects_; }
    const std::vector<TEquationGlyphs>& Glyphs() const { return glyphs_; }
    // The picture's height (its scroll range) and the right end of its widest line.
    int32_t Height() const { return height_; }
    int32_t Width() const { return right_; }

private:
    std::vector<TEquationGlyphs> glyphs_;
    std::vector<TTermRect> rects_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t right_ = 0;
    bool fitted_ = false;
    int32_t selected_ = -1;
};

}  // namespace qel
