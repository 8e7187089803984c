/*
 * Exercises the text rules behind the equation editor with plain strings, so no editor widget is
 * needed: comment colouring, parenthesis matching, comment toggling, selection trimming,
 * continuation lines and offset conversion. Offsets count CR and LF as two characters unless a
 * test says otherwise. The toggling tests run the returned edits through Apply and compare whole
 * texts. The last two tests cover child windows, whose active window and table by kind are shared
 * state outside the window objects.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "windows/ChildWindow.h"
#include "windows/EquationEditing.h"

namespace qel {
namespace {

// Categories as a string: '.' plain, 'c' comment, '!' comment beginning with "!".
std::string Categories(const std::vector<std::string>& lines) {
    // One state serves all the lines, so a comment left open on one line colours the start of the
    // next. A fresh state per line would lose that.
    CommentScanState state;
    std::string out;
    for (const std::string& line : lines) {
        for (TextCategory c : CategoriseLine(line, state))
            out += c == TextCategory::Plain ? '.' : c == TextCategory::Comment ? 'c' : '!';
        out += '|';
    }
    return out;
}

TEST(CommentCategories, FollowTheCompilersCommentRules) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    // In "{a{b}c}d" the depth goes 1, 2, 1, 0, so seven characters are comment and the "d" is
    // plain. Stopping at the first "}" would have ended the comment after five.
    const Case cases[] = {
        {{"x = 1"}, ".....|"},
        {{"x=1 {a}"}, "....ccc|"},
        {{"{!shown} y"}, "!!!!!!!!..|"},
        {{"\"q\" z"}, "ccc..|"},
        {{"\"!q\""}, "!!!!|"},
        // Braces nest; inside quotes they are text.
        {{"{a{b}c}d"}, "ccccccc.|"},
        {{"\"{\" x"}, "ccc..|"},
        // A comment runs on over line ends, keeping its category.
        {{"a {! one", "two } b"}, "..!!!!!!|!!!!!..|"},
        // A "}" without its "{" leaves the rest of the line to the compiler.
        {{"a } {b}", "{c}"}, ".......|ccc|"},
    };
    for (const Case& c : cases) EXPECT_EQ(Categories(c.lines), c.expected) << c.lines[0];
}

// Depth, mode and bang must all survive the round trip, since the next line is scanned from the
// unpacked state. The samples vary each of them, including a depth above 1.
TEST(CommentCategories, StatePacksIntoOneNumber) {
    for (CommentScanState s : {CommentScanState{}, CommentScanState{1, 1, true}, CommentScanState{7, 1, false},
                               CommentScanState{1, 2, true}}) {
        CommentScanState back = CommentScanState::Unpack(s.Pack());
        EXPECT_EQ(back.depth, s.depth);
        EXPECT_EQ(back.mode, s.mode);
        EXPECT_EQ(back.bang, s.bang);
    }
    EXPECT_EQ(CommentScanState::Unpack(-1).depth, 0);  // a block never highlighted
}

TEST(Parentheses, TheUnmatchedOneOfALine) {
    struct Case {
        const char* line;
        int32_t expected;
    };
    // The answer is a column counted from 1, which leaves 0 free to mean balanced. In "(a)(b" the
    // first pair closes and the "(" in column 4 stays open. In ")(" both are unmatched and the
    // first one is reported.
    const Case cases[] = {
        {"f(a, g(b)", 2},    // the first "(" is left open
        {"(a))", 4},         // the surplus ")"
        {"((a)", 1},
        {"(a)(b", 4},
        {"f(a) + g(b)", 0},  // balanced
        {"", 0},
        {")(", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(UnmatchedParenthesis(c.line), c.expected) << c.line;
}

TEST(Parentheses, NestingDeeperThanAnyFixedStack) {
    // 5,000 levels on one line: the stack grows with the line.
    std::string line = "x=" + std::string(5000, '(') + "1" + std::string(4999, ')');
    // The "(" run from column 3 to column 5002. The 4,999 ")" close the inner ones, which leaves
    // the outermost, in column 3.
    EXPECT_EQ(UnmatchedParenthesis(line), 3);
    line += ")";
    EXPECT_EQ(UnmatchedParenthesis(line), 0);
}

// Each edit is applied to the text the earlier ones left, so a position must be right at its turn
// in the list, not in the original text.
std::string Apply(std::string text, const CommentToggle& t) {
    for (const TextEdit& e : t.edits)
        text.replace(static_cast<std::size_t>(e.position), static_cast<std::size_t>(e.length), e.text);
    return text;
}

TEST(CommentToggling, WrapsAndUnwraps) {
    const std::string text = "a = 2\r\nx = 1\r\n";
    // "a = 2" and its line end fill offsets 0 to 6, so 7 is the "x" and 5 characters cover "x =
    // 1". The style range is half open and counts in the edited text, braces included.
    CommentToggle on = ToggleComment(text, 7, 5);
    EXPECT_FALSE(on.uncomment);
    const std::string commented = Apply(text, on);
    EXPECT_EQ(commented, "a = 2\r\n{x = 1}\r\n");
    EXPECT_EQ(commented.substr(static_cast<std::size_t>(on.styleFirst), static_cast<std::size_t>(on.styleLast - on.styleFirst)),
              "{x = 1}");
    // With the line end selected too, the braces close before it.
    EXPECT_EQ(Apply(text, ToggleComment(text, 7, 7)), "a = 2\r\n{x = 1}\r\n");
    CommentToggle off = ToggleComment(commented, 7, 7);
    EXPECT_TRUE(off.uncomment);
    EXPECT_EQ(Apply(commented, off), text);
    // An empty selection gives no edits, so the text stays as it is.
    EXPECT_TRUE(ToggleComment(text, 3, 0).edits.empty());
}

TEST(PopupSelection, TrailingLineEndsAreTrimmed) {
    const std::string text = "{x = 1}\r\ny";
    PopupSelection p = TrimPopupSelection(text, 0, 9);
    EXPECT_EQ(p.length, 7);
    EXPECT_TRUE(p.undoComment);
    // The range "x =" lies inside the braces but does not begin with one, so undoing the comment
    // is not offered.
    EXPECT_FALSE(TrimPopupSelection(text, 1, 3).undoComment);
    EXPECT_TRUE(TrimPopupSelection(text, 7, 2).empty());
    EXPECT_TRUE(TrimPopupSelection(text, 0, 0).empty());
}

// The selection must be exactly the CR LF pair: "b" with CR, or CR LF with "c", does not count.
TEST(LineEnds, ASelectedLineEndAlone) {
    EXPECT_TRUE(IsLineEndSelection("ab\r\ncd", 2, 2));
    EXPECT_FALSE(IsLineEndSelection("ab\r\ncd", 1, 2));
    EXPECT_FALSE(IsLineEndSelection("ab\r\ncd", 2, 3));
}

TEST(Continuation, LinesAfterATrailingAmpersand) {
    const std::string text = "a = b + &\r\n  c\r\nd = 1 {&}\r\ne = \"x\" &  \r\n f";
    // The flag belongs to the line after the "&". The "&" in the third line is inside a comment,
    // so the fourth is no continuation; the blanks after the last "&" do not stop the fifth from
    // being one.
    EXPECT_EQ(ContinuationLines(text), (std::vector<bool>{false, true, false, false, true}));
}

// Two lines of two letters make 8 characters in the text but 6 in the widget. Index 3 is the "c":
// one line end precedes it, so its offset is 4.
TEST(Offsets, LineEndsCountTwiceInTheTextOnceInTheWidget) {
    const std::string text = "ab\r\ncd\r\n";
    EXPECT_EQ(OffsetFromCharIndex(text, 0), 0);
    EXPECT_EQ(OffsetFromCharIndex(text, 3), 4);
    EXPECT_EQ(OffsetFromCharIndex(text, 7), 8);  // past the end: the end
    EXPECT_EQ(CharIndexFromOffset(text, 4), 3);
    EXPECT_EQ(CharIndexFromOffset(text, 8), 6);
}

TEST(ChildWindows, APressRightAfterActivationIsIgnoredAcrossTheTickWrap) {
    ChildWindow w(wkSolution, "Solution");
    // The second start is 64 ticks before the 32-bit counter wraps, so start + 99 is 35. The
    // elapsed time must come from an unsigned difference; comparing with start + 100, which wraps
    // to 36, would fail.
    for (uint32_t start : {1000u, 0xFFFFFFC0u}) {
        w.Activated(start);
        EXPECT_TRUE(w.IgnoresPress(start + 99u)) << start;
        EXPECT_FALSE(w.IgnoresPress(start + 100u)) << start;
    }
    EXPECT_EQ(ActiveChild(), &w);
}

TEST(ChildWindows, TheTableKeepsHiddenWindowsAndForgetsDestroyedOnes) {
    auto w = std::make_unique<ChildWindow>(wkResiduals, "Residuals");
    SetWindowOfKind(wkResiduals, w.get());
    w->Show();
    EXPECT_TRUE(w->Shown());
    w->Hide();
    EXPECT_FALSE(w->Shown());
    EXPECT_EQ(WindowOfKind(wkResiduals), w.get());
    // The table does not own the window, so destroying it must also clear its entry, or the next
    // lookup would return a dangling pointer.
    w.reset();
    EXPECT_EQ(WindowOfKind(wkResiduals), nullptr);
    EXPECT_EQ(WindowOfKind(0), nullptr);
    EXPECT_EQ(WindowOfKind(21), nullptr);
}

}  // namespace
}  // namespace qel
