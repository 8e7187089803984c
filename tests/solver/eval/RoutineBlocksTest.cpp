// IF ... ELSE ... ENDIF over several lines in FUNCTION and PROCEDURE bodies, and
// DUPLICATE blocks in the equations and in routines: compiled from the Equations
// text and solved, and each fault reported with its message on its statement.
#include <gtest/gtest.h>
#include <string>
#include "core/compiler/IfBlocks.h"
#include "core/errors/MessageIds.h"
#include "core/errors/MessageTable.h"
#include "core/model/ModelStore.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

// Feeds short programs, written as text, through the compile and the solve, then checks the values
// or the faults that come out. A test hands its lines to Solve and looks at ErrorCode first, since
// variable values mean something after a solve without error. For a fault, the text selected in
// the editor and the last message box show where and how it was reported. Some tests run many
// programs in a loop on one fixture, so message boxes pile up in platform_ until a test clears
// them, and the selection has to be read before the next Solve.
class RoutineBlocksTest : public SolvedTextTest {
protected:
    static std::string Text(std::initializer_list<const char*> lines) {
        std::string text;
        // The conversion to std::string is what makes + join the pieces, as two char pointers
        // cannot be added. The characters are copied here, so a pointer such as grown.c_str() has
        // to live no longer than this call. The last line gets its line end too.
        for (const char* line : lines) text += std::string(line) + "\r\n";
        return text;
    }
    double Value(const std::string& name) { return static_cast<double>(ValueOf(name)); }
    // The text the error selected, without the blanks around it.
    std::string Selected() {
        // The selection is a start and a length into the editor's whole text. substr cuts a length
        // that runs past the end, but throws when the start itself lies beyond it.
        const std::string text = editor_.Text();
        const auto start = static_cast<std::size_t>(editor_.SelectionStart());
        // Trimming drops characters up to and including the blank, so CR, LF and tabs go as well
        // as the indentation. The casts to unsigned char keep bytes above 127 from turning
        // negative and being dropped as blanks.
        std::string s = text.substr(start, static_cast<std::size_t>(editor_.SelectionLength()));
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
        std::size_t first = 0;
        while (first < s.size() && static_cast<unsigned char>(s[first]) <= ' ') ++first;
        // On an empty or all-blank selection s is empty and first is 0, which gives an empty
        // string.
        return s.substr(first);
    }
    // Without a box the result is empty, so a search for a real message fails in the test instead
    // of back() being called on an empty list.
    std::string LastMessage() { return platform_.shownBoxes.empty() ? std::string() : platform_.shownBoxes.back().text; }
};

TEST_F(RoutineBlocksTest, NestedIfBlocksTakeTheirBranches) {
    // The three calls reach the three assignments: 5 takes the outer THEN, -3 the outer ELSE and
    // the inner THEN, and 0 both ELSE branches. The first ENDIF has to close the inner block, or
    // Sign := s would not be reached on all three paths.
    Solve(Text({"FUNCTION Sign(x)", "  IF (x > 0) THEN", "    s := 1", "  ELSE", "    IF (x < 0) THEN", "      s := -1",
                "    ELSE", "      s := 0", "    ENDIF", "  ENDIF", "  Sign := s", "END", "a = Sign(5)", "b = Sign(-3)",
                "c = Sign(0)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Small whole numbers are exact in a double, so these comparisons need no tolerance.
    EXPECT_EQ(Value("a"), 1.0);
    EXPECT_EQ(Value("b"), -1.0);
    EXPECT_EQ(Value("c"), 0.0);
}

TEST_F(RoutineBlocksTest, EveryWayOfWritingAnIfGivesTheSameResults) {
    // f(x) = 2x above 0, else -x, written in each accepted form.
    const char* forms[][6] = {
        {"  IF x > 0 THEN r := 2*x ELSE r := -x", "", "", "", "", ""},
        {"  IF x > 0 THEN", "    r := 2*x", "  ELSE", "    r := -x", "  ENDIF", ""},
        {"  IF x > 0 THEN", "    r := 2*x", "  END ELSE", "    r := -x", "  ENDIF", ""},
        {"  IF x > 0 THEN", "    r := 2*x", "  ELSE r := -x", "", "", ""},
        {"  IF x > 0 THEN r := 2*x ELSE", "    r := -x", "  ENDIF", "", "", ""},
        {"  r := -x", "  IF (x > 0) THEN", "    r := 2*x", "  ENDIF", "", ""},
        {"  IF(x > 0)THEN", "    r := 2*x", "  r := r", "  else", "    r := -x", "  EndIf"},
    };
    // Both branches are tried for each form: F(3) = 2*3 = 6 and F(-4) = -(-4) = 4. The sixth form
    // has no ELSE and relies on r := -x standing before the IF; the last one has no blanks around
    // the parentheses and keywords in mixed case.
    for (const auto& form : forms) {
        std::string text = "FUNCTION F(x)\r\n";
        // Rows shorter than six lines are filled up with empty strings, which are left out here so
        // that they do not become blank lines in the function.
        for (const char* line : form)
            if (*line) text += std::string(line) + "\r\n";
        text += "  F := r\r\nEND\r\np = F(3)\r\nq = F(-4)\r\n";
        Solve(text);
        // A failed ASSERT ends the whole test, so the forms after a faulty one are not tried;
        // form[0] in the output tells which one it was.
        ASSERT_EQ(ErrorCode, 0) << form[0] << ": " << MessageText;
        EXPECT_EQ(Value("p"), 6.0) << form[0];
        EXPECT_EQ(Value("q"), 4.0) << form[0];
    }
}

// AND and OR of bare 0 and 1 in every form of IF: the block form is compiled as the
// negated condition, where (u AND v) once became (u OR v). Each form gives the truth
// table of its operator for the inputs (1,0), (0,1), (1,1) and (0,0).
TEST_F(RoutineBlocksTest, AndAndOrOfBareValuesKeepTheirTruthTableInEveryForm) {
    struct Case {
        const char* condition;
        const char* truth;  // f(1,0) f(0,1) f(1,1) f(0,0)
    };
    // The digits follow the order of the calls, not of counting. For ((u AND v) OR (u = v)) the
    // inputs (1,0) and (0,1) give 0, (1,1) gives 1 by either side, and (0,0) gives 1 through u =
    // v, hence 0011.
    const Case cases[] = {
        {"(u AND v)", "0010"},
        {"(u OR v)", "1110"},
        {"((u) AND (v))", "0010"},
        {"((u AND v) OR (u = v))", "0011"},
        {"((u > 0) AND v)", "0010"},
        {"(u OR (v > 0))", "1110"},
        {"((u > 0) AND (v > 0))", "0010"},
    };
    const char* forms[] = {"one line", "block", "block with ELSE", "IFNOT"};
    for (const Case& c : cases) {
        for (const char* form : forms) {
            const std::string condition = c.condition;
            std::string body;
            // This compares pointers, not text. It works because form is copied out of the same
            // array; a string from elsewhere with equal letters need not match.
            if (form == forms[0]) body = "  r := 0\r\n  IF " + condition + " THEN r := 1\r\n";
            else if (form == forms[1]) body = "  r := 0\r\n  IF " + condition + " THEN\r\n    r := 1\r\n  ENDIF\r\n";
            else if (form == forms[2])
                body = "  IF " + condition + " THEN\r\n    r := 1\r\n  ELSE\r\n    r := 0\r\n  ENDIF\r\n";
            else body = "  r := 1\r\n  IFNOT " + condition + " THEN r := 0\r\n";
            const std::string text = "FUNCTION f(u, v)\r\n" + body + "  f := r\r\nEND\r\n" +
                                     "a = f(1, 0)\r\nb = f(0, 1)\r\nc = f(1, 1)\r\nd = f(0, 0)\r\n";
            Solve(text);
            ASSERT_EQ(ErrorCode, 0) << c.condition << ", " << form << ": " << MessageText;
            std::string truth;
            // Any value other than exactly 1 is written as 0, so a wrong result such as 2 also
            // shows up as a changed digit wherever a 1 is expected.
            for (const char* name : {"a", "b", "c", "d"}) truth += Value(name) == 1 ? '1' : '0';
            EXPECT_EQ(truth, c.truth) << c.condition << ", " << form;
        }
    }
}

TEST_F(RoutineBlocksTest, ElseCountsOnlyAsAWordOfItsOwn) {
    // Two texts here hold ELSE without being the keyword: the end of the name MODELSE, and a word
    // inside a quoted string. Splitting the block at either one would cut an assignment of the
    // THEN branch in two.
    Solve(Text({"FUNCTION G(x)", "  IF x > 0 THEN", "    MODELSE := 1", "    s$ := 'x ELSE y'", "  ELSE", "    MODELSE := 2",
                "  ENDIF", "  G := MODELSE", "END", "a = G(1)", "b = G(-1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // G(1) goes through the THEN branch, which contains both look-alikes, and G(-1) through the
    // real ELSE.
    EXPECT_EQ(Value("a"), 1.0);
    EXPECT_EQ(Value("b"), 2.0);
}

TEST_F(RoutineBlocksTest, ALabelledIfBlockLoopsInAProcedure) {
    // Sum and count of 1..n by a loop through a labelled IF block.
    Solve(Text({"PROCEDURE Tally(n : s, k)", "  s := 0", "  k := 0", "10: IF k < n THEN", "    k := k + 1",
                "    s := s + k", "    GOTO 10", "  ENDIF", "END", "CALL Tally(10 : total, count)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // GOTO 10 returns to the IF itself, so the condition is tested again before each pass. The
    // pass that makes k = 10 adds the last term, then 10 < 10 fails and control leaves past the
    // ENDIF with s = 1 + 2 + ... + 10 = 55.
    EXPECT_EQ(Value("total"), 55.0);
    EXPECT_EQ(Value("count"), 10.0);
}

TEST_F(RoutineBlocksTest, TheLabelsOfTheNthIfStartAgainInEachRoutine) {
    // A(1) sets x to 1 and returns 1. In B(1) the one-line IF makes x 2, so the block's condition
    // 2 > 1 holds and x becomes 3. The sum is 4; a jump to a label of the wrong IF or routine
    // could change it.
    Solve(Text({"FUNCTION A(x)", "  IF x > 0 THEN", "    x := 1", "  ENDIF", "  A := x", "END", "FUNCTION B(x)",
                "  IF x > 0 THEN x := 2", "  IF x > 1 THEN", "    x := 3", "  ELSE", "    x := 4", "  ENDIF", "  B := x",
                "END", "y = A(1) + B(1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Value("y"), 4.0);
    auto labels = [](const TRoutineRecord* r) {
        std::vector<int32_t> found;
        // Labels are gathered in statement order, and those outside the open range from 30000 to
        // 99999 are passed over, so the expected lists hold nothing but the labels made for IF
        // blocks.
        for (const TEquationRecord* e = r->FirstEquation; e; e = e->Next)
            if (e->Label > 30000 && e->Label < 99999) found.push_back(e->Label);
        return found;
    };
    // The first IF of A: 30003 only; B's second IF (the first was on one line):
    // 30005 after the THEN branch and 30006 after the ELSE branch.
    EXPECT_EQ(labels(RoutineTable[1]), std::vector<int32_t>({IfLabelBase + 2}));
    // The nth IF of a routine uses IfLabelBase + 2n and the number after it. The one-line IF
    // counts as n = 1, so the block has n = 2 and gets +4 and +5. Slot 2 is B, as the routines
    // take their slots in the order of the text.
    EXPECT_EQ(labels(RoutineTable[2]), std::vector<int32_t>({IfLabelBase + 4, IfLabelBase + 5}));
}

TEST_F(RoutineBlocksTest, ADuplicateBlockCompilesOneEquationPerIndexValue) {
    // The line for EndT begins with the letters of END, and its comment speaks of closing the
    // block. Neither may end the DUPLICATE, or EndT[3] would be left without its equation.
    Solve(Text({"N = 3", "DUPLICATE i = 1, N", "  x[i] = i^2", "  EndT[i] = x[i] + 1 {does not close the block}", "END",
                "s = x[1] + x[2] + x[3] + EndT[3]"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Value("x[2]"), 4.0);
    // x is 1, 4 and 9, which add up to 14, and EndT[3] = 9 + 1 = 10, giving 24.
    EXPECT_EQ(Value("s"), 24.0);
    // The upper bound is included but not passed, so there is no x[4]. The index is replaced by
    // its value in each copy and must not remain as a variable i.
    EXPECT_EQ(Var("x[4]"), nullptr);
    EXPECT_EQ(Var("i"), nullptr);
}

TEST_F(RoutineBlocksTest, AnInnerBlockRunsToTheOuterIndex) {
    // The inner bound is the outer index, so row i gets i elements: a[1,1], then a[2,1] and
    // a[2,2], then a[3,1] to a[3,3]. The first END closes the inner block, and b[i] still belongs
    // to the outer one.
    Solve(Text({"duplicate i=1,3", "  DUPLICATE j=1,i", "    a[i,j] = 10*i + j", "  END", "  b[i] = a[i,i]", "end"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Value("a[3,3]"), 33.0);
    EXPECT_EQ(Value("a[2,1]"), 21.0);
    // Row 1 stops at j = 1, so a[1,2] has to be absent; a bound fixed at 3 would have created it.
    EXPECT_EQ(Var("a[1,2]"), nullptr);
    EXPECT_EQ(Value("b[2]"), 22.0);
}

TEST_F(RoutineBlocksTest, ADuplicateBlockInAFunctionHoldsIfBlocks) {
    // The copies for k = 1, 2 and 3 test 2, -1 and 5, so n goes 1, 1, 2. Each copy brings an IF
    // and an ENDIF of its own, which have to pair up within that copy.
    Solve(Text({"FUNCTION Positives(a, b, c)", "  v[1] := a", "  v[2] := b", "  v[3] := c", "  n := 0",
                "  DUPLICATE k=1,3", "    IF v[k]>0 THEN", "      n := n + 1", "    ENDIF", "  END", "  Positives := n",
                "END", "p = Positives(2, -1, 5)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Value("p"), 2.0);
}

TEST_F(RoutineBlocksTest, CallErrorInARoutineStopsWithTheComposedMessage) {
    // The CALL stands in three places: straight in a function, inside the IF block of a procedure,
    // and in the ELSE branch of a function. XXXF2 marks where the value goes, with two decimals,
    // so 3.14159 appears as 3.14.
    const char* const bodies[] = {
        "FUNCTION F(x)\r\n  CALL ERROR('T = XXXF2 too high', x)\r\n  F := x\r\nEND\r\ny = F(3.14159)\r\n",
        "PROCEDURE P(x : y)\r\n  IF (x > 1) THEN\r\n    CALL ERROR('T = XXXF2 too high', x)\r\n  ENDIF\r\n"
        "  y := x\r\nEND\r\nCALL P(3.14159 : y)\r\n",
        "FUNCTION F(x)\r\n  IF (x < 1) THEN\r\n    F := x\r\n  ELSE\r\n    CALL ERROR('T = XXXF2 too high', x)\r\n"
        "  ENDIF\r\nEND\r\ny = F(3.14159)\r\n",
    };
    for (const char* text : bodies) {
        platform_.shownBoxes.clear();
        Solve(text);
        EXPECT_EQ(ErrorCode, ErrComposedText) << text << MessageText;
        EXPECT_EQ(MessageText, "T = 3.14 too high") << text;
        // The error arises while the equations are being solved, and a run that stops there must
        // not leave a solution on offer.
        EXPECT_EQ(SolutionAvailable, 0) << text;
    }
    // Below the limit the routine runs on.
    Solve("PROCEDURE P(x : y)\r\n  IF (x > 5) THEN\r\n    CALL ERROR('T = XXXF2 too high', x)\r\n  ENDIF\r\n"
          "  y := 2*x\r\nEND\r\nCALL P(3 : y)\r\n");
    // 3 > 5 is false, so the CALL is passed over and y = 2*3 = 6.
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Value("y"), 6.0);
}

TEST_F(RoutineBlocksTest, ACallInAOneLineIfRunsOnlyWhenItsBranchIsTaken) {
    struct Case {
        const char* routine;  // the routine's lines; Q(x) calls it
        double below;         // Q(1)
    };
    // Q(1) has to skip the CALL ERROR and Q(3.14159) has to reach it, from the THEN side, from the
    // ELSE side, and from a procedure that Q calls. In the last case h starts at 7, so 0.5 shows
    // that CALL Half really ran for x = 1.
    const Case cases[] = {
        {"FUNCTION Q(x)|  IF (x > 2) THEN CALL ERROR('value XXXF2 is too high', x)|  Q := x|END", 1.0},
        {"FUNCTION Q(x)|  IF x > 2 THEN CALL ERROR('value XXXF2 is too high', x) ELSE Q := 10*x|END", 10.0},
        {"FUNCTION Q(x)|  IF (x <= 2) THEN Q := -x ELSE CALL ERROR('value XXXF2 is too high', x)|END", -1.0},
        {"PROCEDURE R(x : y)|  y := x + 1|  IF (x > 2) THEN CALL ERROR('value XXXF2 is too high', x)|END|"
         "FUNCTION Q(x)|  CALL R(x : z)|  Q := z|END",
         2.0},
        {"PROCEDURE Half(x : h)|  h := x/2|END|FUNCTION Q(x)|  h := 7|  IF (x < 2) THEN CALL Half(x : h)|"
         "  IF (x > 2) THEN CALL ERROR('value XXXF2 is too high', x)|  Q := h|END",
         0.5},
    };
    for (const Case& c : cases) {
        std::string routine = std::string(c.routine) + "|";
        // Each bar becomes a line end. The bar added above ends the last line, so that y = Q(...)
        // starts on a line of its own. Searching on from p is enough, since the inserted text
        // holds no bar.
        for (std::size_t p = routine.find('|'); p != std::string::npos; p = routine.find('|', p))
            routine.replace(p, 1, "\r\n");
        Solve(routine + "y = Q(1)\r\n");
        ASSERT_EQ(ErrorCode, 0) << c.routine << "\n" << MessageText;
        EXPECT_EQ(Value("y"), c.below) << c.routine;
        Solve(routine + "y = Q(3.14159)\r\n");
        EXPECT_EQ(ErrorCode, ErrComposedText) << c.routine;
        EXPECT_EQ(MessageText, "value 3.14 is too high") << c.routine;
        EXPECT_EQ(SolutionAvailable, 0) << c.routine;
    }
}

TEST_F(RoutineBlocksTest, FaultsAreReportedOnTheirStatements) {
    struct Case {
        const char* what;
        std::string text;
        int32_t error;
        // An empty string means that the selection is not compared, as in the case of a DUPLICATE
        // without END.
        std::string selected;
        // An empty string is found in any message, so such a case checks the error code and the
        // selection alone.
        std::string message;  // a part of the message shown
    };
    std::string grown = "  y[i] = i";
    // The line has 238 characters after its indentation and fits as long as i has one digit. With
    // i = 10 each of its 117 index letters takes two characters, making 355, so the fault comes
    // with the last copy and not with the line as typed.
    for (int k = 0; k < 115; ++k) grown += "+i";
    // The selection shows how narrowly a fault is placed. A syntax fault in a one-line IF selects
    // the branch's assignment alone, but an unknown CALL there selects the whole IF. Faults in
    // binding labels select the routine's header, and a faulty DUPLICATE copy selects the line as
    // typed, with i still in it.
    const Case cases[] = {
        {"an IF without THEN", Text({"FUNCTION F(x)", "  IF x > 0", "    F := 1", "  ENDIF", "END"}), ErrThenMissing,
         "IF x > 0", "The THEN keyword is missing from this IF statement."},
        {"an IF with unmatched parentheses", Text({"FUNCTION F(x)", "  IF (x > 0 THEN", "  ENDIF", "  F := 1", "END"}),
         ErrUnmatchedParentheses, "IF (x > 0 THEN", "This equation has unmatched parentheses."},
        {"an IF left open at END", Text({"FUNCTION F(x)", "  F := 1", "  IF x > 0 THEN", "    F := 2", "END"}),
         ErrEndIfMissing, "END", "One or more ENDIF keywords are missing"},
        {"two ELSE keywords in one IF",
         Text({"FUNCTION F(x)", "  IF x > 0 THEN", "    F := 1", "  ELSE", "    F := 2", "  ELSE", "    F := 3",
               "  ENDIF", "END"}),
         ErrIfNesting, "FUNCTION F(x)", "IF-THEN-ELSE statements appear to be improperly nested."},
        // Found once the last line is read, by the labels' binding: the routine's own
        // header is selected, wherever it stands.
        {"two ELSE keywords in a routine below other lines",
         Text({"FUNCTION F(x)", "  F := 2*x", "END", "", "FUNCTION G(x)", "  IF x > 0 THEN", "    G := 1", "  ELSE",
               "    G := 2", "  ELSE", "    G := 3", "  ENDIF", "END", "y = G(2) + F(1)"}),
         ErrIfNesting, "FUNCTION G(x)", "IF-THEN-ELSE statements appear to be improperly nested."},
        {"an ENDIF without an IF", Text({"FUNCTION F(x)", "  F := 1", "  ENDIF", "END"}), ErrIfNesting, "ENDIF",
         "improperly nested"},
        {"a label that is not there", Text({"FUNCTION F(x)", "  GOTO 10", "  F := x", "END", "y = F(2)"}),
         ErrLabelNotFound, "FUNCTION F(x)", "An equation with label 10 was not found."},
        {"a fault in a one-line IF",
         Text({"FUNCTION F(x)", "  IF x > 0 THEN F := 2 +* x ELSE F := 0", "END", "y = F(2)"}), ErrSyntax,
         "F := 2 +* x", ""},
        {"a CALL of nothing known in a one-line IF",
         Text({"PROCEDURE P(x : y)", "  y := x", "  IF (x > 1) THEN CALL Missing(x : y) ELSE y := 0", "END",
               "CALL P(3 : y)"}),
         ErrCallFormat, "IF (x > 1) THEN CALL Missing(x : y) ELSE y := 0", ""},
        {"a DUPLICATE without its bounds", Text({"DUPLICATE i", "x[i] = i", "END"}), ErrDuplicateSyntax, "DUPLICATE i",
         "Duplicate K=1,3"},
        {"a DUPLICATE with one bound", Text({"DUPLICATE i=1", "x[i] = i", "END"}), ErrDuplicateSyntax, "DUPLICATE i=1",
         "Duplicate K=1,3"},
        {"a DUPLICATE without END", Text({"y = 2", "DUPLICATE i=1,2", "x[i] = i"}), ErrDuplicateNotEnded, "",
         "have not been terminated with an End statement"},
        {"an index used by the enclosing block",
         Text({"DUPLICATE i=1,2", "DUPLICATE i=1,2", "x[i] = i", "END", "END"}), ErrDuplicateIndexUsed,
         "DUPLICATE i=1,2", "Variable i is currently being used as an index in a Duplicate statement.  To avoid "
                            "confusion, please use a loop variable name other than i in the Duplicate statement."},
        {"two blocks nested in one",
         Text({"DUPLICATE i=1,2", "DUPLICATE j=1,2", "x[i,j] = 1", "END", "DUPLICATE k=1,2", "z[i,k] = 1", "END", "END"}),
         ErrDuplicateNesting, "DUPLICATE k=1,2", "Multiple nesting of Duplicate statements is not supported."},
        {"a copy grown too long", Text({"DUPLICATE i=1,10", grown.c_str(), "END"}), ErrDuplicateLineTooLong,
         grown.substr(2), "Equations must be <253 characters."},
        {"a block of a million copies", Text({"DUPLICATE i=1,1000000", "x[i] = i", "END"}), ErrTooManyEquations,
         "DUPLICATE i=1,1000000", "The maximum possible number of equations"},
        {"a DUPLICATE without an index", Text({"DUPLICATE =1,2", "x = 1", "END"}), ErrDuplicateSyntax,
         "DUPLICATE =1,2", "Duplicate K=1,3"},
        {"a bound that is no number", Text({"DUPLICATE i=1,q", "x[i] = i", "END"}), ErrBadLimit, "DUPLICATE i=1,q",
         "The lower or upper limit in the DUPLICATE command"},
        {"a faulty copy", Text({"DUPLICATE i=1,2", "x[i] = 2 +* i", "END"}), ErrSyntax, "x[i] = 2 +* i", ""},
    };
    for (const Case& c : cases) {
        // Without this, a case that shows no box would be compared with the message left by the
        // case before it.
        platform_.shownBoxes.clear();
        Solve(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.what << ": " << MessageText;
        if (!c.selected.empty()) {
            EXPECT_EQ(Selected(), c.selected) << c.what;
        }
        EXPECT_NE(LastMessage().find(c.message), std::string::npos) << c.what << ": " << LastMessage();
    }
}

}  // namespace
}  // namespace qel::test
