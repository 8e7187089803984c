// The drawn regression equation without a display: each term's area holds exactly
// its own characters and none of the signs between terms, so a press chooses the term
// under it; terms too long for the rest of a line go whole onto the next one; a fit
// leaves nothing to choose; excluded terms are crossed out and the chosen one framed.
#include <gtest/gtest.h>
#include <algorithm>
#include "platform/RecordingSurface.h"
#include "support/QelTest.h"
#include "tables/fit/LinearRegression.h"
#include "tables/fit/RegressionEquationPicture.h"

namespace qel {
namespace {

class RegressionEquationPictureTest : public test::QelTest {
protected:
    static TLinearRegression Regression(std::vector<std::string> names, int32_t order, bool cross) {
        TLinearRegression r;
        r.SetVariables("Y", names);
        r.SetOrder(order);
        r.SetCrossTerms(cross);
        r.BuildTerms();
        return r;
    }
    static int32_t Right(const TEquationGlyphs& g) {
        return g.X + static_cast<int32_t>(g.Text.size()) * platform::RecordingSurface::CharWidth(g.SizePixels);
    }
    static bool IsSign(const TEquationGlyphs& g) { return g.Text == "=" || g.Text == "+" || g.Text == "-"; }
    platform::RecordingSurface surface_;
};

TEST_F(RegressionEquationPictureTest, EachTermsAreaHoldsItsOwnCharactersOnly) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int32_t order;
        bool cross;
        int32_t width;
    };
    const Case cases[] = {
        {"one line", {"X"}, 2, false, 1000},
        {"cross terms on a narrow picture", {"X", "Z"}, 3, true, 150},
        {"long names, one term a line", {"Temperature", "Pressure"}, 2, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TLinearRegression r = Regression(c.names, c.order, c.cross);
        TRegressionEquationPicture picture;
        picture.Layout(r, c.width, surface_);
        ASSERT_EQ(picture.TermRects().size(), r.Terms().size());
        // Walk the characters: a sign starts the next term; every other character after
        // the dependent name must be found in its own term by a press at its middle.
        int32_t term = -1;
        std::vector<int32_t> characters(r.Terms().size(), 0);
        for (const TEquationGlyphs& g : picture.Glyphs()) {
            const int32_t x = (g.X + Right(g)) / 2, y = g.Y + g.SizePixels / 2;
            if (IsSign(g)) {
                ++term;
                EXPECT_EQ(picture.TermAt(x, y), -1) << "the sign of term " << term;
            } else if (term >= 0) {
                EXPECT_EQ(picture.TermAt(x, y), term) << g.Text;
                ++characters[static_cast<std::size_t>(term)];
            }
        }
        EXPECT_EQ(term + 1, static_cast<int32_t>(r.Terms().size()));
        for (std::size_t t = 0; t < characters.size(); ++t) EXPECT_GT(characters[t], 0) << "term " << t;
        // Wrapped lines start 25 pixels in, each 20 pixels below the one before, and
        // no term of more than one line's room is cut across lines.
        for (const TTermRect& a : picture.TermRects()) {
            EXPECT_EQ((a.Top + 2 - 5) % 20, 0);
            if (a.Top > 3) {
            EXPECT_GE(a.Left, 25);
        }
        }
        EXPECT_EQ(picture.Height(), picture.TermRects().back().Top + 2 + 20);
    }
}

TEST_F(RegressionEquationPictureTest, ATermWiderThanTheRoomLeftGoesWholeToTheNextLine) {
    // At 6 pixels a letter, "+a1*X" needs 4 letters after its sign: 24 pixels.
    const TLinearRegression r = Regression({"X"}, 1, false);
    TRegressionEquationPicture wide, narrow;
    wide.Layout(r, 1000, surface_);
    const TTermRect second = wide.TermRects()[1];
    ASSERT_EQ(second.Top, wide.TermRects()[0].Top);
    // Its sign stood 6 + 3 pixels before its area: with just room for its 24 pixels
    // there it stays, with a pixel less it starts the next line.
    TRegressionEquationPicture enough;
    enough.Layout(r, second.Left - 9 + 24, surface_);
    EXPECT_EQ(enough.TermRects()[1].Top, second.Top);
    narrow.Layout(r, second.Left - 9 + 24 - 1, surface_);
    const TTermRect moved = narrow.TermRects()[1];
    EXPECT_EQ(moved.Top, second.Top + 20);
    EXPECT_EQ(narrow.TermRects()[0].Top, second.Top);
    // Its sign stands 3 pixels in from the wrapped line's start.
    const auto sign = std::find_if(narrow.Glyphs().begin(), narrow.Glyphs().end(),
                                   [](const TEquationGlyphs& g) { return g.Text == "+"; });
    ASSERT_NE(sign, narrow.Glyphs().end());
    EXPECT_EQ(sign->X, 25);
    EXPECT_EQ(sign->Y, second.Top + 2 + 20);
}

TEST_F(RegressionEquationPictureTest, PressesChooseATermAndExcludeTurnsItsMarkOver) {
    TLinearRegression r = Regression({"X"}, 2, false);
    TRegressionEquationPicture picture;
    picture.Layout(r, 1000, surface_);
    const TTermRect x2 = picture.TermRects()[2];
    const int32_t cx = (x2.Left + x2.Right) / 2, cy = (x2.Top + x2.Bottom) / 2;
    EXPECT_FALSE(picture.ExcludeEnabled());

    struct Step {
        const char* what;
        int32_t x, y;
        bool exclude;  // click Exclude/Include instead of pressing
        int32_t selected;
        bool enabled;
        const char* caption;
        bool excluded;  // the X^2 term's mark afterwards
    };
    const Step steps[] = {
        {"press on X^2", cx, cy, false, 2, true, "Exclude", false},
        {"press on it again", cx, cy, false, -1, false, "Exclude", false},
        {"press on it once more", cx, cy, false, 2, true, "Exclude", false},
        {"Exclude", 0, 0, true, -1, false, "Exclude", true},
        {"press beside every term", cx, x2.Bottom + 40, false, -1, false, "Exclude", true},
        {"press on the excluded term", cx, cy, false, 2, true, "Include", true},
        {"Include", 0, 0, true, -1, false, "Exclude", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.exclude) {
            picture.ToggleSelected(r);
        } else {
            picture.Press(s.x, s.y);
        }
        EXPECT_EQ(picture.SelectedTerm(), s.selected);
        EXPECT_EQ(picture.ExcludeEnabled(), s.enabled);
        EXPECT_EQ(picture.ExcludeCaption(r), s.caption);
        EXPECT_EQ(r.Excluded(2), s.excluded);
    }
}

TEST_F(RegressionEquationPictureTest, ExcludedTermsAreCrossedOutAndTheChosenOneFramed) {
    TLinearRegression r = Regression({"X"}, 2, false);
    TRegressionEquationPicture picture;
    picture.Layout(r, 1000, surface_);
    const TTermRect a1 = picture.TermRects()[1], a2 = picture.TermRects()[2];
    r.ToggleExcluded(2);
    picture.Press((a1.Left + a1.Right) / 2, (a1.Top + a1.Bottom) / 2);
    picture.Draw(surface_, r);
    const auto lines = [&](uint32_t colour) {
        std::vector<platform::RecordedDrawing> out;
        for (const auto& d : surface_.Drawings) {
            if (d.What == platform::RecordedDrawing::Kind::Line && d.Color == colour) out.push_back(d);
        }
        return out;
    };
    // The red cross: the excluded term's area grown by a pixel, with both diagonals.
    const auto red = lines(0xFF0000);
    const auto has = [](const std::vector<platform::RecordedDrawing>& v, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return std::any_of(v.begin(), v.end(), [&](const platform::RecordedDrawing& d) {
            return (d.X1 == x1 && d.Y1 == y1 && d.X2 == x2 && d.Y2 == y2) || (d.X1 == x2 && d.Y1 == y2 && d.X2 == x1 && d.Y2 == y1);
        });
    };
    EXPECT_TRUE(has(red, a2.Left - 1, a2.Top - 1, a2.Right + 1, a2.Bottom + 1));
    EXPECT_TRUE(has(red, a2.Left - 1, a2.Bottom + 1, a2.Right + 1, a2.Top - 1));
    EXPECT_FALSE(std::any_of(red.begin(), red.end(), [&](const auto& d) { return d.X1 < a2.Left - 1; }));
    // The frame of the chosen term, in black; the text is blue before a fit.
    const auto black = lines(0x000000);
    EXPECT_TRUE(has(black, a1.Left, a1.Top, a1.Right, a1.Top));
    EXPECT_TRUE(has(black, a1.Left, a1.Bottom, a1.Left, a1.Top));
    EXPECT_TRUE(std::all_of(surface_.Drawings.begin(), surface_.Drawings.end(), [](const auto& d) {
        return d.What != platform::RecordedDrawing::Kind::Text || d.Color == 0x0000FF;
    }));
}

TEST_F(RegressionEquationPictureTest, AFittedEquationHasNoTermToChoose) {
    TLinearRegression r = Regression({"X"}, 2, false);
    r.ToggleExcluded(2);
    ASSERT_FALSE(r.Fit({{1, 3, 5, 7}, {0, 1, 2, 3}}));
    TRegressionEquationPicture picture;
    picture.Layout(r, 1000, surface_);
    EXPECT_TRUE(picture.TermRects().empty());
    picture.Press(40, 10);
    EXPECT_EQ(picture.SelectedTerm(), -1);
    // The numbers, in black, without the excluded term and without a cross.
    picture.Draw(surface_, r);
    std::string text;
    for (const auto& d : surface_.Drawings) {
        EXPECT_NE(d.Color, 0xFF0000u);
        if (d.What == platform::RecordedDrawing::Kind::Text) {
            EXPECT_EQ(d.Color, 0x000000u);
            text += d.Text;
        }
    }
    EXPECT_EQ(text, "Y=1+2\xB7X");
}

TEST_F(RegressionEquationPictureTest, WithoutADependentVariableOnlyAPromptIsDrawn) {
    // The regressors chosen, the dependent variable not (or taken as a regressor).
    TLinearRegression r;
    r.SetVariables("", {"Y", "X"});
    r.SetOrder(2);
    r.BuildTerms();
    TRegressionEquationPicture picture;
    picture.Layout(r, 1000, surface_);
    EXPECT_TRUE(picture.TermRects().empty()) << "no term to exclude";
    ASSERT_EQ(picture.Glyphs().size(), 1u);
    EXPECT_EQ(picture.Glyphs()[0].Text, "Choose the dependent variable.");
    EXPECT_GT(picture.Height(), picture.Glyphs()[0].Y);
}

}  // namespace
}  // namespace qel
