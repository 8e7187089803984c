// Layout of compiled equations on the recording surface: a character is 6 pixels
// wide and a line 15 high at the base size 13, 5 wide and 12 high at the exponent
// size 10. Each row names boxes of the equation (by text, or by kind when the box has
// none) with the place the layout rules give them.
#include "FormattedFixture.h"

namespace qel::test {

namespace {

struct ExpectedBox {
    std::string Text;  // empty: found by Kind
    int32_t Kind;
    int32_t Left, Top, Width, Size;
};

struct LayoutCase {
    const char* Equation;
    std::vector<ExpectedBox> Boxes;
    std::vector<std::string> Absent;  // texts no box may carry
    std::vector<int32_t> AbsentKinds;
};

const char kDash[] = {' ', static_cast<char>(150), ' ', 0};
const char kDot[] = {' ', static_cast<char>(183), ' ', 0};

const LayoutCase kCases[] = {
    // The quotient of two one-digit constants stays on the line.
    {"y = 1/2", {{"1", 0, 38, 100, 6, 13}, {" / ", 0, 45, 100, 20, 13}, {"2", 0, 65, 100, 6, 13}}, {}, {bkBar, bkAxisBar}},
    // x/2: a bar 4 wider than the wider part, both parts centred on it; the bar is
    // the axis, aligned on the line's middle.
    {"y = x/2", {{"", bkAxisBar, 38, 98, 10, 13}, {"x", 0, 40, 90, 6, 13}, {"2", 0, 40, 108, 6, 13}}, {" / "}, {}},
    {"y = 1/x", {{"", bkAxisBar, 38, 98, 10, 13}, {"1", 0, 40, 90, 6, 13}, {"x", 0, 40, 108, 6, 13}}, {" / "}, {}},
    // A sum one line high gets short parentheses...
    {"y = (a+b)*c", {{"(", 0, 38, 100, 7, 13}, {")", 0, 79, 100, 6, 13}, {kDot, bkOperator, 86, 100, 19, 13}}, {}, {bkLeftBracket}},
    // ... a taller one tall brackets, as high as the sum.
    {"y = (a/b+1)*c", {{"", bkLeftBracket, 38, 90, 7, 33}, {"", bkRightBracket, 83, 90, 7, 33}}, {"("}, {}},
    {"y = a-(b+c)", {{kDash, bkOperator, 46, 100, 21, 13}, {"(", 0, 67, 100, 7, 13}, {")", 0, 108, 100, 6, 13}}, {}, {}},
    {"y = a-(b*c)", {{kDash, bkOperator, 46, 100, 21, 13}, {"b", 0, 67, 100, 6, 13}}, {"(", ")"}, {}},
    {"y = -(a+b)", {{std::string(1, static_cast<char>(150)), 0, 38, 100, 8, 13}, {"(", 0, 46, 100, 7, 13}}, {}, {}},
    // A compound exponent: parenthesized, raised, its text at size 13 - 3.
    {"y = x^(a+b)", {{"x", 0, 38, 100, 6, 13}, {"a", 0, 51, 97, 5, 10}, {"b", 0, 74, 97, 5, 10}}, {}, {}},
    // sin(x)^2 puts the 2 right after the name.
    {"y = sin(x)^2", {{"sin", 0, 38, 100, 20, 13}, {"2", 0, 58, 97, 5, 10}, {"(", 0, 63, 100, 7, 13}}, {}, {}},
    // a/b/c: a over b·c.
    {"y = a/b/c", {{"a", 0, 53, 90, 6, 13}, {"", bkAxisBar, 38, 98, 36, 13}, {"b", 0, 40, 108, 6, 13},
                   {"c", 0, 66, 108, 6, 13}}, {}, {}},
    // (a/b)/c: the fraction a/b, on a bar of its own, over c; the wider bar below it
    // (4 wider than a/b) is the axis.
    {"y = (a/b)/c", {{"", bkAxisBar, 38, 98, 14, 13}, {"a", 0, 42, 72, 6, 13}, {"b", 0, 42, 90, 6, 13},
                     {"c", 0, 42, 108, 6, 13}}, {}, {}},
    // 1E7 with "x10" and a raised 7, one half as 0.5, the name pi as its letter.
    {"y = 10000000 + 0.5 + pi",
     {{"1E7", bkPowerOfTen, 38, 98, 37, 13}, {"0.5", 0, 96, 100, 18, 13}, {"p", bkPi, 135, 100, 6, 13}}, {}, {}},
};

}  // namespace

class BoxLayoutTest : public FormattedFixture {};

TEST_F(BoxLayoutTest, EquationsArePlacedByTheLayoutRules) {
    for (const LayoutCase& c : kCases) {
        Compile(std::string(c.Equation) + "\r\nx=1\r\na=1\r\nb=2\r\nc=3\r\n");
        const TBoxList list = Format();
        ASSERT_EQ(ErrorCode, 0) << c.Equation;
        ASSERT_FALSE(list.empty()) << c.Equation;
        for (const ExpectedBox& want : c.Boxes) {
            const TFormatBox* b = want.Text.empty() ? FindKind(list, want.Kind) : Find(list, want.Text);
            ASSERT_NE(b, nullptr) << c.Equation << ": no box " << want.Text << " of kind " << want.Kind;
            EXPECT_EQ(b->Kind, want.Kind) << c.Equation << " " << want.Text;
            EXPECT_EQ(b->Rect.Left, want.Left) << c.Equation << " " << want.Text;
            EXPECT_EQ(b->Rect.Top, want.Top) << c.Equation << " " << want.Text;
            EXPECT_EQ(b->Width, want.Width) << c.Equation << " " << want.Text;
            EXPECT_EQ(b->Size, want.Size) << c.Equation << " " << want.Text;
        }
        for (const std::string& text : c.Absent) EXPECT_EQ(Find(list, text), nullptr) << c.Equation << " " << text;
        for (int32_t kind : c.AbsentKinds) EXPECT_EQ(FindKind(list, kind), nullptr) << c.Equation << " " << kind;
    }
}

TEST_F(BoxLayoutTest, SmallExponentKeepsItsSizeButShrinksBySevenEighths) {
    state_.BaseFontSize = 5;
    state_.Y = 0;
    TBoxList base = SingleBox(state_, "x", 5, 0);
    TBoxList exponent = SingleBox(state_, "2", 5, 0);
    exponent[0].Rect = {0, 16, 8, 32};
    const TBoxList power = LayoutPower(state_, base, exponent);
    const TFormatBox* two = Find(power, "2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Size, 5);
    EXPECT_EQ(two->Width, 7);  // 8 * 7 / 8
    EXPECT_EQ(two->Rect.Bottom - two->Rect.Top, 14);  // 32*7/8 - 16*7/8
}

TEST_F(BoxLayoutTest, NestedTallBracketsAlternateSquareAndRound) {
    Compile("y = ((a/b+1)*c + 1)*x\r\nx=1\r\na=1\r\nb=2\r\nc=3\r\n");
    const TBoxList list = Format();
    ASSERT_FALSE(list.empty());
    TLayoutState s = state_;
    platform::RecordingSurface drawn;
    s.Surface = &drawn;
    TPen pen;
    int32_t brackets = 0;
    DrawFormattedEqn(s, pen, list, 0, 0, brackets);
    EXPECT_EQ(brackets, 0);
    std::vector<const TFormatBox*> lefts;
    for (const TFormatBox& b : list)
        if (b.Kind == bkLeftBracket) lefts.push_back(&b);
    ASSERT_EQ(lefts.size(), 2u);  // the outer pair comes first
    std::vector<int32_t> roundLefts;
    for (const auto& d : drawn.Drawings)
        if (d.What == platform::RecordedDrawing::Kind::HalfEllipse && d.LeftHalf) roundLefts.push_back(d.X1);
    // The outer pair is square (drawn with lines), the inner pair round.
    EXPECT_EQ(roundLefts, std::vector<int32_t>{lefts[1]->Rect.Left + 2});
}

}  // namespace qel::test
