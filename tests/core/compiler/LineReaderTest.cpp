/*
 * Exercises the line reader against known texts: finding statement separators, blanking control
 * characters, stripping and recording comments, the 253-character line limit and the mixing in of
 * diagram lines. The fixture gives the same text to an editor buffer and to the compile context,
 * so that offsets found in one can be looked up in the other. Comment depth and read position live
 * in the reader object, while the comment list, pending units and error state are shared globals
 * or context. A test that runs several cases in a loop therefore resets what the previous case
 * left behind.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/LineReader.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/units/PendingUnits.h"
#include "core/base/ShellServices.h"
#include "support/QelTest.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

class LineReaderTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ResetCompileDriver();
        CurrentCompile().PendingUnits = TPendingUnits{};
        // The services keep the address of this fixture's editor, so TearDown has to replace it
        // with null before the member is destroyed.
        InstallEquationWindowServices(&editor_);
    }
    void TearDown() override {
        // One recycling still lets an equal quoted comment take over the kept attributes, as a
        // test below relies on. The second call is made with the list already recycled, so that
        // nothing is handed on to the next test.
        RecycleCommentList();
        RecycleCommentList();
        ResetCompileDriver();
        ResetCompileContext();
        InstallEquationWindowServices(nullptr);
        QelTest::TearDown();
    }
    void UseText(const std::string& text) {
        editor_.SetRawText(text);
        CurrentCompile().Text = text;
        // The length set here is one more than the number of characters: 4 for "x=1".
        CurrentCompile().TextLength = static_cast<int32_t>(text.size()) + 1;
    }
    // The statement of the whole text with its comments removed.
    std::string Strip(const std::string& text) {
        UseText(text);
        TTextPiece piece = TTextPiece::At(text, 0);
        StripComments(reader_, piece);
        return piece.Text;
    }
    // The pointers are the list's own nodes, not copies: writing through one changes the list.
    // Collect them again after a recycling.
    std::vector<TCommentSpan*> Spans() {
        std::vector<TCommentSpan*> out;
        for (TCommentSpan* s = CommentList; s; s = s->Next) out.push_back(s);
        return out;
    }
    // The separator and the character sets are separate state, so both are changed together.
    void UseDecimalComma() {
        DecimalSeparator = ',';
        BuildCharacterSets(',');
    }
    EquationTextBuffer editor_;
    TLineReader reader_;
};

// Positions count from 1, which leaves 0 free to mean that no separator was found: in "a=1;b=2"
// the semicolon has index 3 and the result is 4.
TEST_F(LineReaderTest, StatementSeparatorWithDecimalPoint) {
    struct Case { std::string statement; int32_t position; };
    const Case cases[] = {
        {"a=1;b=2", 4},
        {"s$='x;y'", 6},  // inside a quoted string too
        {"a=1", 0},
        {";", 1},
    };
    for (const Case& c : cases) {
        std::string s = c.statement;
        EXPECT_EQ(FindStatementSeparator(s), c.position) << c.statement;
        EXPECT_EQ(s, c.statement);
    }
}

// With a decimal comma the separator is the colon, which also ends a numeric label, begins ":="
// and divides the arguments of a call or module header. Only a colon with none of these roles
// counts. The statement is passed as a copy that may change, since a trailing colon is cut off
// while the result stays 0.
TEST_F(LineReaderTest, StatementSeparatorWithDecimalComma) {
    UseDecimalComma();
    struct Case { std::string statement; int32_t position; std::string after; };
    const Case cases[] = {
        {"a=1,5: b=2", 6, "a=1,5: b=2"},
        {"10: x:=1", 0, "10: x:=1"},        // a numeric label, then an assignment
        {"  20 : x:=1", 0, "  20 : x:=1"},  // an indented label
        {"x:=3", 0, "x:=3"},
        {"a=1:", 0, "a=1"},                 // a trailing separator is dropped
        {"s$='a:b'", 0, "s$='a:b'"},
        {"s$='a:b': t=1", 9, "s$='a:b': t=1"},
        {"  call f(1:2)", 0, "  call f(1:2)"},
        {"MODULE m(a:b)", 0, "MODULE m(a:b)"},
    };
    for (const Case& c : cases) {
        std::string s = c.statement;
        EXPECT_EQ(FindStatementSeparator(s), c.position) << c.statement;
        EXPECT_EQ(s, c.after) << c.statement;
    }
}

TEST_F(LineReaderTest, ControlCharactersBecomeBlanks) {
    // The length 12 is given because the text contains a zero character, at which the literal
    // would otherwise end. Both tabs and the zero become blanks, but just the first line feed and
    // the first 0x1A do; the second of each stays. The length does not change.
    std::string s("a\tb\0c\nd\ne\x1A\x1A\t", 12);
    BlankControlCharacters(s);
    EXPECT_EQ(s, "a b c d\ne \x1A ");
}

TEST_F(LineReaderTest, CommentsAreRemovedAndEachRecordedWhereItStands) {
    const std::string text = "x = 1 {a} + y {bc} \"q\" - {!f}z";
    EXPECT_EQ(Strip(text), "x = 1  + y   - z");
    std::vector<TCommentSpan*> spans = Spans();
    ASSERT_EQ(spans.size(), 4u);
    // Start is the index of the first character inside the delimiters: the first brace is at index
    // 6, so its span starts at 7.
    const int32_t starts[] = {7, 15, 20, 26};
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i]->Start, starts[i]);
        // The span ends on its closing delimiter.
        EXPECT_TRUE(text[static_cast<std::size_t>(spans[i]->End)] == '}' ||
                    text[static_cast<std::size_t>(spans[i]->End)] == '"');
        // Stripping also styles the comment in the editor, which works here because the fixture
        // installed the editor and gave it the same text.
        EXPECT_EQ(editor_.StyleAt(spans[i]->Start), spans[i]->Category);
    }
    EXPECT_EQ(spans[3]->Category, 1);  // begins with "!"
    EXPECT_EQ(spans[0]->Category, 0);
    EXPECT_EQ(editor_.StyleAt(0), EquationTextBuffer::PlainStyle);
    TCommentSpanInfo info;
    ASSERT_TRUE(GetCommentSpanInfo(spans[2], info));
    EXPECT_EQ(info.IsQuoted, 1);
    // The checksum of a quoted comment adds its character and one quote: 113 + 34 = 147. A brace
    // comment has 0.
    EXPECT_EQ(info.Checksum, 'q' + '"');
    ASSERT_TRUE(GetCommentSpanInfo(spans[1], info));
    EXPECT_EQ(info.IsQuoted, 0);
    EXPECT_EQ(info.Checksum, 0);
}

TEST_F(LineReaderTest, BraceCommentsNestQuotesDoNotAndAStrayCloseGoesToTheCompiler) {
    struct Case { std::string text; std::string kept; std::size_t spans; };
    const Case cases[] = {
        {"{a {b} c} x=1", " x=1", 1},
        {"{} x=1", " x=1", 0},           // an empty comment records nothing
        {"\"{\" x=1", " x=1", 1},        // a brace inside quotes is comment text
        {"{\"} x=1", " x=1", 1},         // a quote inside braces too
        {"x=1 } {c}", "x=1 } {c}", 0},  // a stray "}": the rest is left as it is
    };
    for (const Case& c : cases) {
        RecycleCommentList();
        reader_ = TLineReader{};
        // The comment mode belongs to the compile context, so a new reader alone would not clear
        // it for the next case.
        CurrentCompile().CommentMode = 0;
        EXPECT_EQ(Strip(c.text), c.kept) << c.text;
        EXPECT_EQ(Spans().size(), c.spans) << c.text;
        // The depth is 0 after the stray close too; it does not go below zero.
        EXPECT_EQ(reader_.CommentDepth, 0) << c.text;
    }
}

TEST_F(LineReaderTest, ACommentOpenAtTheEndOfALineGoesOnOnTheNext) {
    const std::string text = "x=1 {one\r\ntwo\r\nthree} y=2";
    UseText(text);
    // The pieces are given their offsets in the whole text: 8 characters and a line end put the
    // second at 10, and 3 more with a line end put the third at 15. The closing brace is then at
    // 15 + 5 = 20, the end of the single span.
    TTextPiece first = TTextPiece::At("x=1 {one", 0);
    StripComments(reader_, first);
    EXPECT_EQ(first.Text, "x=1 ");
    EXPECT_EQ(reader_.CommentDepth, 1);
    TTextPiece second = TTextPiece::At("two", 10);
    StripComments(reader_, second);
    EXPECT_EQ(second.Text, "");
    TTextPiece third = TTextPiece::At("three} y=2", 15);
    StripComments(reader_, third);
    EXPECT_EQ(third.Text, " y=2");
    ASSERT_EQ(Spans().size(), 1u);
    EXPECT_EQ(Spans()[0]->Start, 5);
    EXPECT_EQ(Spans()[0]->End, 20);
}

TEST_F(LineReaderTest, UnitsInBracketsAtTheStartOfAComment) {
    CurrentCompile().LineNumber = 7;
    Strip("p = 100 {[kPa] the pressure}");
    EXPECT_EQ(CurrentCompile().PendingUnits.Units, "kPa");
    EXPECT_EQ(CurrentCompile().PendingUnits.Line, 7);
    CurrentCompile().PendingUnits = TPendingUnits{};
    Strip("p = 100 {kPa [x]}");
    EXPECT_EQ(CurrentCompile().PendingUnits.Line, 0);
}

TEST_F(LineReaderTest, AnEqualQuotedCommentTakesOverTheKeptAttributesOnce) {
    Strip("\"note\" x=1");
    ASSERT_EQ(Spans().size(), 1u);
    Spans()[0]->Kept = {3, 4};
    RecycleCommentList();  // the next compile
    // Pruning between the two compiles must not lose the attributes of the comment just recycled.
    PruneCommentSpanInfo();
    reader_ = TLineReader{};
    Strip("\"note\" x=1 \"note\"");
    std::vector<TCommentSpan*> spans = Spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0]->Kept, (std::array<uint8_t, 2>{3, 4}));
    EXPECT_EQ(spans[1]->Kept, (std::array<uint8_t, 2>{0, 0}));
}

TEST_F(LineReaderTest, LinesUpTo253CharactersAreRead) {
    struct Case { std::string line; bool accepted; std::string kept; };
    const std::string comment = "{" + std::string(100, 'c') + "}";
    const Case cases[] = {
        {std::string(253, 'x'), true, std::string(253, 'x')},
        {std::string(254, 'x'), false, ""},
        // A long comment opening the line brings it to 253 characters.
        {comment + std::string(253, 'y'), true, std::string(253, 'y')},
        {comment + std::string(254, 'y'), false, ""},
        // Comments elsewhere in a long line are removed the same way.
        {std::string(200, 'a') + comment + std::string(40, 'b'), true, std::string(200, 'a') + std::string(40, 'b')},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // What the user wrote outside comments counts, without the blanks that only
    // separate a comment: a line of 253 characters takes a comment after a blank (or
    // several, and blanks after it), in braces or in quotes; one of 254 does not. A
    // comment between two pieces of text leaves one blank between them counted.
    for (const std::string& after : {std::string(" {a remark}"), std::string("   {a remark}  "),
                                     std::string(" \"a remark\""), std::string("{a remark}"), std::string("   ")})
        for (std::size_t length : {252u, 253u, 254u})
            all.push_back({std::string(length, 'x') + after, length <= 253, std::string(length, 'x')});
    for (const std::string& between : {std::string(" {c} "), std::string("  {c}   "), std::string(" {c}{d} "),
                                       std::string(" {c} {d} ")})
        for (std::size_t length : {252u, 253u, 254u}) {
            // Two pieces of text and the one blank that separates them.
            const std::string left(150, 'a'), right(length - 151, 'b');
            all.push_back({left + between + right, length <= 253, left + " " + right});
        }
    // Without a blank beside the comment none is counted: 150 + 103 is exactly 253, and an extra
    // one would refuse the line.
    all.push_back({std::string(150, 'a') + "{c}" + std::string(103, 'b'), true, std::string(150, 'a') + std::string(103, 'b')});
    all.push_back({"{c} " + std::string(253, 'y') + " {d}", true, std::string(253, 'y')});
    for (const Case& c : all) {
        SCOPED_TRACE(c.line);
        ClearErrorState();
        reader_ = TLineReader{};
        // The first line takes 5 characters with its line end, so the line under test starts at
        // offset 5.
        UseText("z=0\r\n" + c.line + "\r\nw=1");
        TTextPiece line;
        bool fromDiagram = true;
        ASSERT_TRUE(ReadNextLine(reader_, fromDiagram, line));
        EXPECT_FALSE(fromDiagram);
        ASSERT_TRUE(ReadNextLine(reader_, fromDiagram, line));
        // The position is past the line end even when the line is refused. The read itself still
        // returns true, and the refusal shows in the error code and the empty line.
        EXPECT_EQ(reader_.ReadPosition, static_cast<int32_t>(5 + c.line.size() + 2));
        EXPECT_EQ(reader_.LinesRead, 2);
        if (c.accepted) {
            EXPECT_EQ(ErrorCode, 0);
            // Blanks around a comment stay where the line fits with them.
            std::string collapsed;
            // Drops leading and trailing blanks and reduces inner runs to one, so that the
            // comparison does not depend on how many blanks the reader kept.
            for (char ch : line.Text)
                if (ch != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += ch;
            while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
            EXPECT_EQ(collapsed, c.kept);
            EXPECT_LE(line.Size(), 253u);
            // Each character still knows where it stands.
            const std::size_t last = line.Text.find_last_not_of(' ');
            EXPECT_EQ(CurrentCompile().Text[static_cast<std::size_t>(line.PositionAt(0))], c.kept[0]);
            EXPECT_EQ(CurrentCompile().Text[static_cast<std::size_t>(line.PositionAt(last))], c.kept.back());
        } else {
            EXPECT_EQ(ErrorCode, ErrLineTooLong);
            EXPECT_EQ(CurrentCompile().EquationTextStart, 5);
            // The marked range covers 253 characters of the line as written, comments included.
            EXPECT_EQ(CurrentCompile().EquationTextEnd, 5 + 253);
            EXPECT_TRUE(line.Empty());
        }
    }
}

TEST_F(LineReaderTest, DiagramLinesComeOnceTheMainProgramHasAnEquation) {
    UseText("x=1\r\ny=2");
    CurrentCompile().DiagramLines = {"T=300"};
    TTextPiece line;
    bool fromDiagram = false;
    ASSERT_TRUE(ReadNextLine(reader_, fromDiagram, line));
    EXPECT_FALSE(fromDiagram);
    EXPECT_EQ(line.Text, "x=1");
    // Set by hand between two reads: the diagram line then comes before the rest of the text,
    // which goes on with "y=2" afterwards.
    CurrentCompile().MainHasEquations = 1;
    ASSERT_TRUE(ReadNextLine(reader_, fromDiagram, line));
    EXPECT_TRUE(fromDiagram);
    EXPECT_EQ(line.Text, "T=300");
    // A diagram line has no place in the equation text, so its position is -1 and must not be used
    // as an index.
    EXPECT_EQ(line.PositionAt(0), -1);
    ASSERT_TRUE(ReadNextLine(reader_, fromDiagram, line));
    EXPECT_EQ(line.Text, "y=2");
    EXPECT_FALSE(ReadNextLine(reader_, fromDiagram, line));
}

}  // namespace
}  // namespace qel
