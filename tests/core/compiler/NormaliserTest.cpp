/*
 * Pins down how the text of one statement is prepared before it is converted to postfix.
 * StripBlanks drops blanks outside closed literals; NormaliseEquation then checks the form, puts
 * both sides of the "=" in parentheses, reduces runs of signs and closes the text with the end
 * mark. GOTO, ":=" and labels are taken by separate steps that need an open routine and, for GOTO
 * and labels, a current equation record to write into. All steps report through the shared
 * ErrorCode and depend on the character sets and the compile context, so ErrorCode is cleared
 * before a statement is tried again.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/compiler/Normaliser.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/compiler/StatementCompiler.h"
#include "support/QelTest.h"
#include "support/TokenDump.h"

namespace qel {
namespace {

// Kept as a string of its own and joined with +, because a hex escape in C++ swallows hex digits
// that follow: "\xC0b" would be read as one oversized escape, not as the mark and a "b".
const std::string U = "\xC0";  // unary minus
const std::string E = "\xC1";  // end mark

class NormaliserTest : public test::QelTest {
protected:
    // The literals, the string output flag and the repeat state are set by hand after the context
    // reset, so a test starts from known values and later sees only what it put there itself.
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ASSERT_NE(CreateMainModule(), nullptr);
        CurrentCompile().SavedStringLiterals.clear();
        CurrentCompile().StringOutputAssignment = 0;
        CurrentCompile().Statement.RepeatCounter = 0;
        CurrentCompile().Statement.RepeatLabelPending = 0;
    }
    void TearDown() override {
        // OpenFunction leaves this at 1; without the reset the next test would start as if it were
        // inside a routine.
        CurrentRoutine = 0;
        DestroyModelStore();
        ResetCompileContext();
        QelTest::TearDown();
    }
    // The statement as the statement compiler hands it over: blanks removed first.
    std::string Normalised(std::string text) {
        // An error left by an earlier failing case would otherwise skip the normalising step below
        // and be reported for this text.
        ErrorCode = 0;
        StripBlanks(text);
        if (ErrorCode == 0) NormaliseEquation(text);
        return text;
    }
    // A FUNCTION being compiled, with its own name as local 0.
    TRoutineRecord* OpenFunction() {
        // The record goes into slot 1 and CurrentRoutine points at it, which is what switches the
        // steps under test to their rules for routines. The parameter chain starts with the
        // function's own name, so assigning to F sets its result.
        TRoutineRecord* r = NewRecord<TRoutineRecord>();
        r->Name = r->UpperName = "F";
        TParamRecord* own = NewRecord<TParamRecord>();
        own->Name = own->UpperName = "F";
        r->Params = own;
        RoutineTable[1] = r;
        RoutineCount = 1;
        CurrentRoutine = 1;
        return r;
    }
};

TEST_F(NormaliserTest, CharacterSetsFollowTheDecimalSeparator) {
    BuildCharacterSets('.');
    // The order matters, since the position counted from 1 is also the code of the operator in the
    // postfix tokens: the end mark is 1, "," 4, "+" 5, "-" 6, "=" 7, "*" 8, "/" 9, the unary minus
    // 10 and "^" 11.
    EXPECT_EQ(CharacterSets().Operators, E + ")(,+-=*/" + U + "^:");
    EXPECT_EQ(CharacterSets().Delimiters, std::string(" =+-*/^(){},:;[]") + U + "\r\"");
    EXPECT_EQ(CharacterSets().NumberChars, "0123456789.E+-");
    EXPECT_EQ(CharacterSets().DigitChars, "0123456789.");
    EXPECT_EQ(ListSeparator, ',');
    EXPECT_EQ(CharacterSets().RangeSeparator, ';');
    EXPECT_EQ(CharacterSets().NameLetters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    BuildCharacterSets(',');
    EXPECT_EQ(ListSeparator, ';');
    EXPECT_EQ(CharacterSets().RangeSeparator, ':');
    EXPECT_EQ(CharacterSets().Operators[3], ';');
    EXPECT_EQ(CharacterSets().Operators[11], ':');
    // The size stays at 19 under either separator, because characters are exchanged in place. With
    // a decimal comma the "," leaves the set, as it now belongs to numbers, ";" moves to index 11,
    // and ":" then stands at both 12 and 13.
    ASSERT_EQ(CharacterSets().Delimiters.size(), 19u);
    EXPECT_EQ(CharacterSets().Delimiters[11], ';');
    EXPECT_EQ(CharacterSets().Delimiters[12], ':');
    EXPECT_EQ(CharacterSets().Delimiters[13], ':');
    EXPECT_EQ(CharacterSets().NumberChars, "0123456789,E+-");
    EXPECT_EQ(CharacterSets().DigitChars.back(), ',');

    // Any other separator is taken as the comma; "." again restores everything.
    BuildCharacterSets('\'');
    EXPECT_EQ(ListSeparator, ';');
    EXPECT_EQ(CharacterSets().DigitChars.back(), ',');
    BuildCharacterSets('.');
    EXPECT_EQ(CharacterSets().Operators[3], ',');
    EXPECT_EQ(CharacterSets().Delimiters[13], ';');
}

// The look-ups by character code must say what the strings say, for every code
// and under either separator (a set left from the other one splits names wrongly).
TEST_F(NormaliserTest, CharacterLookupsAgreeWithTheSets) {
    for (char separator : {',', '.'}) {
        BuildCharacterSets(separator);
        for (int code = 0; code < 256; ++code) {
            // Codes from 128 up become negative where char is signed, so this also covers a
            // look-up that would index a table with the raw char.
            const char c = static_cast<char>(code);
            const std::size_t p = CharacterSets().Operators.find(c);
            // 0 means "no operator". The end mark, found at index 0, must therefore give 1 and not
            // 0.
            EXPECT_EQ(OperatorPosition(c), p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1)
                << code << " separator " << separator;
            EXPECT_EQ(IsDelimiter(c), CharacterSets().Delimiters.find(c) != std::string::npos) << code << " separator " << separator;
        }
    }
    // The argument separator keeps position 4 whichever character it is: ";" with a decimal comma,
    // "," with a decimal point. Code that works with positions need not know the separator.
    BuildCharacterSets(',');
    EXPECT_EQ(OperatorPosition(';'), 4);
    EXPECT_FALSE(IsDelimiter(','));
    BuildCharacterSets('.');
    EXPECT_EQ(OperatorPosition(','), 4);
    EXPECT_EQ(OperatorPosition(';'), 0);
    EXPECT_TRUE(IsDelimiter(','));
}

TEST_F(NormaliserTest, NormalisedForms) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // Minus signs cancel in pairs: x=---a keeps one unary minus and x=----a none. Between two
    // operands "+-" and "-+" leave one binary "-". The sign in 1E-3 belongs to the number and
    // stays, and nothing inside quotes is touched, so '--a**b' comes through whole while a**2
    // becomes a^2.
    const Case cases[] = {
        {"x=-b", "(x)=(" + U + "b)" + E},
        {"x = a * -b", "(x)=(a*" + U + "b)" + E},
        {"x=---a", "(x)=(" + U + "a)" + E},
        {"x=----a", "(x)=(a)" + E},
        {"x=a**2", "(x)=(a^2)" + E},
        {"x=a^-2", "(x)=(a^" + U + "2)" + E},
        {"-x=b", "(" + U + "x)=(b)" + E},
        {"+x=b", "(x)=(b)" + E},
        {"x=(+a)", "(x)=((a))" + E},
        {"x=a-+b", "(x)=(a-b)" + E},
        {"x=a+-b", "(x)=(a-b)" + E},
        {"x=a++b", "(x)=(a+b)" + E},
        {"x=1E-3+2e+4", "(x)=(1E-3+2e+4)" + E},
        {"x=f(a,-b)", "(x)=(f(a," + U + "b))" + E},
        {"x=(-a)", "(x)=((" + U + "a))" + E},
        {"x = y[1] + 2", "(x)=(y[1]+2)" + E},
        {"X$ = 'a b c'", "(X$)=('a b c')" + E},
        {"X$='--a**b'", "(X$)=('--a**b')" + E},
        {"X$=''", "(X$)=('')" + E},
        {"X$=Y$", "(X$)=(Y$)" + E},
        {"X$=COPY$(A$,1,2)", "(X$)=(COPY$(A$,1,2))" + E},
        {"x=LOOKUP('t',1,2)", "(x)=(LOOKUP('t',1,2))" + E},
        {"A$[2]='b'", "(A$[2])=('b')" + E},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalised(c.input), c.expected) << c.input;
        EXPECT_EQ(ErrorCode, 0) << c.input;
    }
}

// Each unary "+" that goes shifts the positions after it: errors found later are
// placed back in the typed text by the count.
TEST_F(NormaliserTest, RemovedSignsAreCountedForPositions) {
    // The shift is not simply the number of characters lost: x=a*+-b loses its "+" and still gives
    // 0, and x=(+++a) loses three signs for a shift of -2. Dropped signs on both sides of the "="
    // add up, as in +x=(+a) with -2.
    const struct {
        const char* input;
        const char* expected;
        int32_t shift;
    } cases[] = {{"x=a+b", "(x)=(a+b)", 0}, {"+x=(+a)", "(x)=((a))", -2}, {"x=f(+a,+b)*(+c)", "(x)=(f(a,b)*(c))", -3},
                 {"x=a*+-b", "(x)=(a*\xC0" "b)", 0}, {"x=(+++a)", "(x)=((a))", -2},
                 {"x=(++-a)", "(x)=((\xC0" "a))", -1}};
    for (const auto& c : cases) {
        const std::string text = Normalised(c.input);
        EXPECT_EQ(ErrorCode, 0) << c.input;
        EXPECT_EQ(text, std::string(c.expected) + E) << c.input;
        EXPECT_EQ(CurrentCompile().TextPosShift, c.shift) << c.input;
    }
}

TEST_F(NormaliserTest, ErrorsCarryTheirMessage) {
    struct Case {
        std::string input;
        int32_t message;
    };
    // Equal counts of brackets are not enough: )a(=b and x]=[1 close before they open and must
    // fail. "a b = 3" is already refused by StripBlanks, so its error shows that Normalised stops
    // there. An empty text reports the missing equal sign.
    const Case cases[] = {
        {"a b = 3", ErrMissingOperator}, {"IF x = 1", ErrIfOutsideRoutine}, {"a = b +", ErrSyntax},
        {"x = ", ErrSyntax}, {"x=*b", ErrSyntax}, {"x=f()", ErrSyntax}, {"x=(a)(b)", ErrSyntax},
        {"x=f(a,)", ErrSyntax}, {"x+=b", ErrSyntax}, {"(a = b", ErrUnmatchedParentheses},
        {"a = b)", ErrUnmatchedParentheses}, {")a(=b", ErrUnmatchedParentheses},
        {"a = b = c", ErrMoreThanOneEqualSign}, {"a[1 = 2", ErrUnmatchedBrackets},
        {"x]=[1", ErrUnmatchedBrackets}, {"a + b", ErrNoEqualSign}, {"", ErrNoEqualSign},
        {"IF(x)", ErrIfOutsideRoutine}, {"X = 'abc", ErrUnmatchedQuotes}, {"X$ = Y", ErrStringAssignment},
        {"X$ = 2", ErrStringAssignment}, {"X = 'text'", ErrStringOperation}, {"'abc' = x", ErrStringOperation},
        {"A$ = B$ + C$", ErrStringOperation}, {"A$ = B$ * 2", ErrStringOperation},
        {"x = A$ ^ 2", ErrStringOperation}, {"A$ = B$ - C$", ErrStringOperation},
        {"A$ = B$ / C$", ErrStringOperation},
    };
    for (const Case& c : cases) {
        Normalised(c.input);
        EXPECT_EQ(ErrorCode, c.message) << c.input;
        // The expected text is loaded while the parameters of the failed statement still stand,
        // since a message such as the one for unmatched quotes also contains the statement.
        EXPECT_EQ(MessageText, LoadMessageText(c.message)) << c.input;
    }
}

TEST_F(NormaliserTest, UnmatchedQuoteNamesTheStrippedStatement) {
    // The open literal must not contain a blank. With one, as in x = 'a b, StripBlanks stops first
    // with ErrMissingOperator and the quote check is not reached.
    Normalised("X = 'abc");
    EXPECT_EQ(ErrorCode, ErrUnmatchedQuotes);
    EXPECT_EQ(MessageText, "Unmatched quote marks. in X='abc");
}

TEST_F(NormaliserTest, StringAssignmentToAnOutputNeedsNoQuote) {
    // With this flag at 0 the same statement fails with ErrStringAssignment, because Y is not a
    // string name.
    CurrentCompile().StringOutputAssignment = 1;
    EXPECT_EQ(Normalised("X$=Y"), "(X$)=(Y)" + E);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(NormaliserTest, StripBlanks) {
    struct Case {
        std::string input;
        std::string expected;
        int32_t error;
    };
    // Control characters go the same way as blanks, so x\r = \x01a becomes x=a. A blank between
    // two operands is an error rather than a join, or 2 3 would turn into the constant 23; before
    // a "(" it is harmless.
    const Case cases[] = {
        {"x = a + b", "x=a+b", 0},
        {"X$ = 'a b  c' + ' '", "X$='a b  c'+' '", 0},
        {"x\r = \x01" "a", "x=a", 0},
        {"x = a\xA0" "b", "x=a\xA0" "b", 0},  // a typed 0xA0 is not a kept blank
        {"x = sin (a)", "x=sin(a)", 0},
        {"x = 2 3", "x=2", ErrMissingOperator},
        {"x = 'a b", "x='a", ErrMissingOperator},  // not between a pair of quotes
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        std::string text = c.input;
        StripBlanks(text);
        EXPECT_EQ(ErrorCode, c.error) << c.input;
        // After an error only the part up to the stop is compared; what follows it in the text is
        // left open.
        EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << c.input;
        if (c.error == 0) {
            EXPECT_EQ(text, c.expected) << c.input;
        }
    }

    // Each leading blank removed moves the recorded start of the statement, here from 10 to 11, so
    // that positions still point into the typed text.
    CurrentCompile().EquationTextStart = 10;
    std::string leading = " x=1";
    StripBlanks(leading);
    EXPECT_EQ(leading, "x=1");
    EXPECT_EQ(CurrentCompile().EquationTextStart, 11);
}

TEST_F(NormaliserTest, GotoKeepsItsLabelBlanksInsideARoutine) {
    OpenFunction();
    // Outside GOTO the blank between 1 and 0 would raise ErrMissingOperator. Here it must survive,
    // because CompileGotoStatement reads the label itself and joins the digits to 10.
    std::string text = "GOTO 1 0";
    StripBlanks(text);
    EXPECT_EQ(text, "GOTO 1 0");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(NormaliserTest, LiteralsAreProtectedAndRestoredInOrder) {
    CurrentCompile().SavedStringLiterals = {"statement"};
    std::string text = "a='x y'+''+'z'";
    // Entry 0 is not a literal and stays. Each literal is appended after it, and its characters
    // become as many "&" between two \x05, so the text keeps its length: 'x y' turns into
    // \x05&&&\x05. Restoring takes the entries from 1 on in order and removes them again, which is
    // why the empty literal needs an entry too.
    ProtectStringLiterals(text);
    EXPECT_EQ(text, "a=\x05&&&\x05+\x05\x05+\x05&\x05");
    EXPECT_EQ(CurrentCompile().SavedStringLiterals, (std::vector<std::string>{"statement", "x y", "", "z"}));
    RestoreStringLiterals(text);
    EXPECT_EQ(text, "a='x y'+''+'z'");
    EXPECT_EQ(CurrentCompile().SavedStringLiterals, (std::vector<std::string>{"statement"}));

    // The placeholders may also have been written with quotes.
    CurrentCompile().SavedStringLiterals = {"s", "ab", "c"};
    text = "x='&&'+'&'";
    RestoreStringLiterals(text);
    EXPECT_EQ(text, "x='ab'+'c'");
}

TEST_F(NormaliserTest, ComplexModeRewritesPolarConstantsAndPartSuffixes) {
    CurrentModule->ComplexMode = 1;
    struct Case {
        std::string input;
        std::string expected;
    };
    // "<" binds tighter than the arithmetic operators, so 2*3<45+1 converts only 3<45, and a chain
    // nests to the right. A suffix counts only when it ends the name: Z_R becomes Real(Z), Z_RE
    // stays a plain name.
    const Case cases[] = {
        {"Z = 3<45", "(Z)=(PolarToRect(3,45))" + E},
        {"Z = 3 < 45", "(Z)=(PolarToRect(3,45))" + E},
        {"Z = 2*3<45+1", "(Z)=(2*PolarToRect(3,45)+1)" + E},
        {"Z = 3<SIN(45)", "(Z)=(PolarToRect(3,SIN(45)))" + E},
        {"Z = 1<2<3", "(Z)=(PolarToRect(1,PolarToRect(2,3)))" + E},
        {"A = Z_R", "(A)=(Real(Z))" + E},
        {"A = Z_i*2", "(A)=(Imag(Z)*2)" + E},
        {"A = Z_R + W_I", "(A)=(Real(Z)+Imag(W))" + E},
        {"Z_R = 5", "(Z_R)=(5)" + E},  // the first operand keeps its suffix
        {"A = Z_RE", "(A)=(Z_RE)" + E},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalised(c.input), c.expected) << c.input;
        EXPECT_EQ(ErrorCode, 0) << c.input;
    }

    // The generated call must use the list separator in force, otherwise 3,45 would read as one
    // number.
    BuildCharacterSets(',');
    EXPECT_EQ(Normalised("Z = 3<45"), "(Z)=(PolarToRect(3;45))" + E);
}

TEST_F(NormaliserTest, PolarNotationOutsideComplexModeIsLeftAlone) {
    // Only the text is checked here, not ErrorCode: with ComplexMode off the "<" and the suffix
    // pass through unchanged.
    EXPECT_EQ(Normalised("Z=3<45"), "(Z)=(3<45)" + E);
    EXPECT_EQ(Normalised("A=Z_R"), "(A)=(Z_R)" + E);
}

TEST_F(NormaliserTest, GotoStatements) {
    OpenFunction();
    struct Case {
        std::string text;
        int32_t error;
        std::string code;
    };
    const Case cases[] = {
        {"GOTO 12", 0, "label:12"},
        {"goto 32766", 0, "label:32766"},
        {"GOTO 1 0", 0, "label:10"},
        {"GOTO 40000", ErrBadGotoLabel, ""},
        {"GOTO 0", ErrBadGotoLabel, ""},
        {"GOTO 123456", ErrBadGotoLabel, ""},
        {"GOTO x", ErrBadGotoLabel, ""},
        {"GOTO ", ErrBadGotoLabel, ""},
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        // The label is written into the current equation, so a fresh record is made for each case;
        // a refused label must leave it without tokens.
        NewEquation(c.text, 1);
        std::string text = c.text;
        // True means the statement was recognised as a GOTO, even when its label is bad. The
        // caller then looks at ErrorCode and must not try the text as an assignment.
        EXPECT_TRUE(CompileGotoStatement(text)) << c.text;
        EXPECT_EQ(ErrorCode, c.error) << c.text;
        EXPECT_EQ(test::DumpTokens(*CurrentCompile().CurrentEquation), c.code) << c.text;
    }
    // A name that merely begins with GOTO is left to the assignment steps.
    std::string assignment = "GOTOX:=1";
    EXPECT_FALSE(CompileGotoStatement(assignment));
}

TEST_F(NormaliserTest, AssignmentOperatorInsideRoutines) {
    OpenFunction();
    struct Case {
        std::string text;
        std::string expected;
        int32_t error;
    };
    // The colon of a label is not mistaken for part of ":=", so 10:X:=2 loses only the second
    // colon. Text without any "=", such as 10:, passes unchanged.
    const Case cases[] = {
        {"X:=2", "X=2", 0},
        {"10:X:=2", "10:X=2", 0},
        {"X$:='a=b'", "X$='a=b'", 0},
        {"X=2", "X=2", ErrPlainEqualSign},
        {"X$='a:=b'", "X$='a:=b'", ErrPlainEqualSign},  // the ":=" in the literal does not count
        {"10:", "10:", 0},
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        std::string text = c.text;
        CheckAssignmentOperator(text);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(ErrorCode, c.error) << c.text;
    }
    ErrorCode = 0;
    // The two exemptions are tried one at a time; the preference goes back to 0 before LoadingFile
    // is set, so each must allow the plain "=" alone.
    Preferences.AllowEqualInFunctions = 1;
    std::string allowed = "X=2";
    CheckAssignmentOperator(allowed);
    EXPECT_EQ(ErrorCode, 0);
    Preferences.AllowEqualInFunctions = 0;
    LoadingFile = 1;
    CheckAssignmentOperator(allowed);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(NormaliserTest, StatementLabels) {
    OpenFunction();
    struct Case {
        std::string text;
        int32_t repeatCounter;
        uint8_t repeatPending;
        int32_t error;
        int32_t label;
        std::string rest;
    };
    // Typed labels run from 1 to 30000. 30001 is refused with no repeat open, while 30002 passes
    // with RepeatCounter at 2, and 32001 with RepeatCounter at 1 and a label pending. 123456789012
    // does not fit 32 bits and must be refused, not wrapped. On an error the label stays 0 and the
    // text stays whole.
    const Case cases[] = {
        {"10:X=2", 0, 0, 0, 10, "X=2"},
        {"30000:X=2", 0, 0, 0, 30000, "X=2"},
        {"30002:X=2", 2, 0, 0, 30002, "X=2"},
        {"99999:", 0, 0, 0, 99999, ""},
        {"32001:", 1, 1, 0, 32001, ""},
        {"30001:X=2", 0, 0, ErrBadLabel, 0, "30001:X=2"},
        {"0:X=2", 0, 0, ErrBadLabel, 0, "0:X=2"},
        {"123456789012:X=2", 0, 0, ErrBadLabel, 0, "123456789012:X=2"},
        {"X=2", 0, 0, 0, 0, "X=2"},
        {"1a:X=2", 0, 0, ErrRoutineEquationSyntax, 0, "1a:X=2"},  // not a label: the name check fails
        {"X+1=2", 0, 0, ErrRoutineEquationSyntax, 0, "X+1=2"},
        {"2X=2", 0, 0, ErrRoutineEquationSyntax, 0, "2X=2"},
        {"LOOKUP(1,2)=x", 0, 0, 0, 0, "LOOKUP(1,2)=x"},
        {"LOOKUP('f',1,2)=x", 0, 0, ErrRoutineEquationSyntax, 0, "LOOKUP('f',1,2)=x"},
    };
    for (const Case& c : cases) {
        ErrorCode = 0;
        CurrentCompile().Statement.RepeatCounter = c.repeatCounter;
        CurrentCompile().Statement.RepeatLabelPending = c.repeatPending;
        // Needed for each case, since the label is stored in the current record and the failing
        // cases expect to find 0 there.
        NewEquation(c.text, 1);
        std::string text = c.text;
        ParseStatementLabel(text, true);
        EXPECT_EQ(ErrorCode, c.error) << c.text;
        EXPECT_EQ(CurrentCompile().CurrentEquation->Label, c.label) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    // A condition is not an assignment: no name check.
    ErrorCode = 0;
    std::string condition = "X+1=2";
    ParseStatementLabel(condition, false);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(NormaliserTest, LabelAndAssignmentTogether) {
    OpenFunction();
    // Traced through the steps: stripping gives 10:X:=2, the operator check 10:X=2, and the label
    // step stores 10 and leaves X=2.
    std::string text = "10: X := 2";
    StripBlanks(text);
    NewEquation(text, 1);
    CheckAssignmentOperator(text);
    ParseStatementLabel(text, true);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(CurrentCompile().CurrentEquation->Label, 10);
    EXPECT_EQ(text, "X=2");
}

}  // namespace
}  // namespace qel
