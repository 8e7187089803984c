// Renames in the Variable Information dialog: the names checked before any is taken,
// the question for each, the Equations text rewritten outside comments and longer
// names, and the VARINFO lines recorded at OK.
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "support/SolvedTextTest.h"
#include "windows/VariableInfo.h"
#include "windows/VariableRenames.h"

namespace qel {
namespace {

class VariableRenameTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        text_ = Text({"T = 300 {T is the temperature}", "T_in = T + 5", "t2 = T*2 \"T in a comment\"",
                      "P = T_in + t2"});
        Solve(text_);
        ASSERT_EQ(ErrorCode, 0);
        CurrentModule = MainModule;
        MacroLineSink = [this](const std::string& line) { recorded_.push_back(line); };
    }
    void TearDown() override {
        MacroLineSink = nullptr;
        MacroRecording = 0;
        SolvedTextTest::TearDown();
    }
    static int32_t Row(const VariableInfo& info, const std::string& name) {
        const int32_t row = info.FindRow(name);
        EXPECT_GE(row, 0) << name;
        return row;
    }
    // Solves the text, renames one variable of the main program with Yes to the
    // question and gives the Equations text after OK.
    std::string RenamedText(const std::string& text, const std::string& from, const std::string& to) {
        Solve(text);
        EXPECT_EQ(ErrorCode, 0);
        CurrentModule = MainModule;
        platform_.answers = {platform::mrYes};
        VariableInfo info;
        info.SetName(Row(info, from), to);
        EXPECT_TRUE(info.Accept());
        return editor_.Text();
    }
    std::string text_;
    std::vector<std::string> recorded_;
};

TEST_F(VariableRenameTest, ARenameRewritesTheTextOutsideCommentsAndLongerNames) {
    const int32_t index = FindVariable("T");
    platform_.answers = {platform::mrYes};
    VariableInfo info;
    info.SetName(Row(info, "T"), "Temp");
    ASSERT_TRUE(info.Accept());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Change every occurrence of variable T to Temp?");
    EXPECT_EQ(editor_.Text(), Text({"Temp = 300 {T is the temperature}", "T_in = Temp + 5",
                                    "t2 = Temp*2 \"T in a comment\"", "P = T_in + t2"}));
    EXPECT_EQ(FindVariable("Temp"), index);
    EXPECT_EQ(FindVariable("T"), 0);
    EXPECT_EQ(DocumentSaved, 0);
    // The renamed text compiles to the same solution.
    Solve(editor_.Text());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(VariableAt(MainModule, FindVariable("P"))->Value, 905);
}

// The array X[] is another variable than the plain X: renaming X leaves X[1] alone.
TEST_F(VariableRenameTest, ARenameOfAPlainNameLeavesTheArrayOfThatName) {
    EXPECT_EQ(RenamedText(Text({"X = 3", "X[1] = X + 1", "y = X[1]"}), "X", "Z"),
              Text({"Z = 3", "X[1] = Z + 1", "y = X[1]"}));
    Solve(editor_.Text());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(VariableAt(MainModule, FindVariable("y"))->Value, 4);
}

// A FUNCTION's own T is another variable than the main program's T.
TEST_F(VariableRenameTest, ARenameLeavesTheVariablesOfFunctionsAlone) {
    const std::string text = Text({"FUNCTION f(x)", "  T := x*2", "  f := T + 1", "END", "T = 300", "y = f(T)"});
    EXPECT_EQ(RenamedText(text, "T", "Temp"),
              Text({"FUNCTION f(x)", "  T := x*2", "  f := T + 1", "END", "Temp = 300", "y = f(Temp)"}));
    Solve(editor_.Text());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(VariableAt(MainModule, FindVariable("y"))->Value, 601);
}

// A refused name leaves everything as it was, also the rename of a row before it.
TEST_F(VariableRenameTest, EveryNameIsCheckedBeforeAnyIsTaken) {
    struct Case {
        const char* name;  // typed for the last row; "%" stands for its name
        const char* message;
    } cases[] = {
        {"lower", "Variable % cannot be changed to lower because variable lower is already defined."},
        {"other", "Variable % cannot be changed to other because variable other is already defined."},
        {"Renamed", "Variable % cannot be changed to Renamed because variable Renamed is already defined."},
        {"2P", "2P is not a legal variable name."},
        {"P Q", "P Q is not a legal variable name."},
        {"P+Q", "P+Q is not a legal variable name."},
        {"P{x}", "P{x} is not a legal variable name."},
        {"P[x]", "P[x] is not a legal variable name."},
        {"", " is not a legal variable name."},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrAll};
        VariableInfo info;
        const int32_t last = info.RowCount() - 1;
        const std::string old = info.CellText(last, vcName);
        std::string typed = c.name, message = c.message;
        // "lower": the old name in lower case, a change of letter case alone; "other":
        // the name of a variable in the middle.
        const std::string key = typed;
        if (key == "lower") typed = std::string(1, static_cast<char>(std::tolower(old[0]))) + old.substr(1);
        if (key == "other") typed = info.CellText(1, vcName);
        for (std::size_t at; (at = message.find('%')) != std::string::npos;) message.replace(at, 1, old);
        if (key == "lower" || key == "other")
            for (std::size_t at; (at = message.find(key)) != std::string::npos;) message.replace(at, key.size(), typed);
        const std::string first = info.CellText(0, vcName);
        info.SetName(0, "Renamed");  // a legal rename in an earlier row
        info.SetName(last, typed);
        EXPECT_FALSE(info.Accept()) << typed;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << typed;
        EXPECT_EQ(platform_.shownBoxes[0].text, message);
        EXPECT_EQ(info.BadRow(), last) << typed;
        EXPECT_EQ(info.BadColumn(), vcName);
        EXPECT_EQ(editor_.Text(), text_) << typed;
        EXPECT_GT(FindVariable(first), 0) << typed;
        EXPECT_EQ(FindVariable("Renamed"), 0) << typed;
    }
}

struct AnswerCase {
    int32_t tAnswer, pAnswer;  // mrNone: not asked
    bool tRenamed, pRenamed;
};

class VariableRenameAnswerTest : public VariableRenameTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VariableRenameAnswerTest, EachRenameIsAskedAboutUntilAll) {
    const AnswerCase& c = GetParam();
    VariableInfo info;
    const int32_t t = Row(info, "T"), p = Row(info, "P");
    // The questions come in row order.
    std::vector<int32_t> answers = t < p ? std::vector<int32_t>{c.tAnswer, c.pAnswer}
                                         : std::vector<int32_t>{c.pAnswer, c.tAnswer};
    std::erase(answers, platform::mrNone);
    platform_.answers.assign(answers.begin(), answers.end());
    info.SetName(t, "Temp");
    info.SetName(p, "Pres");
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(platform_.shownBoxes.size(), answers.size());
    EXPECT_EQ(FindVariable("Temp") > 0, c.tRenamed);
    EXPECT_EQ(FindVariable("T") > 0, !c.tRenamed);
    EXPECT_EQ(FindVariable("Pres") > 0, c.pRenamed);
    EXPECT_EQ(editor_.Text().find("Pres = T_in") != std::string::npos, c.pRenamed);
    EXPECT_EQ(editor_.Text().find("Temp = 300") != std::string::npos, c.tRenamed);
}

INSTANTIATE_TEST_SUITE_P(Answers, VariableRenameAnswerTest,
                         ::testing::Values(AnswerCase{platform::mrNo, platform::mrYes, false, true},
                                           AnswerCase{platform::mrYes, platform::mrNo, true, false},
                                           AnswerCase{platform::mrAll, platform::mrNone, true, true}));

TEST_F(VariableRenameTest, TheNameOfACancelledDialogChangesNothing) {
    {
        VariableInfo info;
        info.SetName(Row(info, "T"), "Temp");
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(editor_.Text(), text_);
    EXPECT_GT(FindVariable("T"), 0);
}

TEST_F(VariableRenameTest, OkRecordsALineForEachChangedVariable) {
    MacroRecording = 1;
    platform_.answers = {platform::mrYes};
    VariableInfo info;
    const int32_t p = Row(info, "P");
    info.SetValueText(p, vcLower, "0");
    info.SetUnits(p, "kPa");
    info.SetKind(p, FormatFixed);
    info.SetDigits(p, 2);
    const int32_t t = Row(info, "T");
    info.SetName(t, "Temp");
    info.SetValueText(Row(info, "t2"), vcUpper, "inf");  // as it was: no line
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(recorded_, std::vector<std::string>{"VARINFO  P   LOWER=0.0000E+00 DISPLAY=F2 UNITS='kPa'"});
}

// An array is renamed through its collapsed "X[]" row: every element takes the new
// name, and so does every "X[" of the text, not a longer name's nor a comment's.
TEST_F(VariableRenameTest, AnArrayIsRenamedThroughItsCollapsedRow) {
    const std::string text = Text({"X[1] = 2 {X[1] in a comment}", "X[2] = X[1] + 1", "AX[1] = X[2]*2",
                                   "s = SUM(X[i], i=1,2)"});
    struct Case {
        const char* typed;
        const char* array;    // the new array name; "" when nothing is renamed
        const char* message;  // the refusal, "" none
    } cases[] = {
        {"Y", "Y", ""},
        // A fresh name each time: the names of an earlier case stay known to the model.
        {"Z[]", "Z", ""},
        {"X[]", "", ""},
        {"x", "", "Variable X[] cannot be changed to x[] because variable x[] is already defined."},
        {"AX", "", "Variable X[] cannot be changed to AX[] because variable AX[] is already defined."},
        {"2Y", "", "2Y is not a legal variable name."},
        {"W[1]", "", "W[1] is not a legal variable name."},
        {"W[", "", "W[ is not a legal variable name."},
        {"a_name_of_twenty_nine_letters", "", "a_name_of_twenty_nine_letters is not a legal variable name."},
    };
    for (const Case& c : cases) {
        Solve(text);
        ASSERT_EQ(ErrorCode, 0);
        CurrentModule = MainModule;
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrYes};
        VariableInfo info;
        info.ShowArrayElements(false);
        const int32_t x = Row(info, "X[1]");
        ASSERT_EQ(info.CellText(x, vcName), "X[]");
        ASSERT_TRUE(info.CellEditable(x, vcName)) << c.typed;
        info.SetName(x, c.typed);
        EXPECT_EQ(info.CellText(x, vcName), c.typed);
        EXPECT_TRUE(info.ArrayRenamePending());
        if (*c.message) {
            EXPECT_FALSE(info.Accept()) << c.typed;
            ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.typed;
            EXPECT_EQ(platform_.shownBoxes[0].text, c.message);
            // The collapsed row is the one to mend; nothing was renamed.
            EXPECT_FALSE(info.ShowingArrayElements());
            EXPECT_EQ(info.BadRow(), x);
            EXPECT_EQ(info.BadColumn(), vcName);
            EXPECT_EQ(editor_.Text(), text);
            EXPECT_GT(FindVariable("X[2]"), 0);
            continue;
        }
        ASSERT_TRUE(info.Accept()) << c.typed;
        const std::string a = c.array;
        ASSERT_EQ(platform_.shownBoxes.size(), a.empty() ? 0u : 1u) << c.typed;
        EXPECT_EQ(FindVariable("X[2]") > 0, a.empty()) << c.typed;
        if (a.empty()) {
            EXPECT_EQ(editor_.Text(), text);
            continue;
        }
        EXPECT_EQ(platform_.shownBoxes[0].text, "Change every occurrence of array X[] to " + a + "[]?");
        EXPECT_GT(FindVariable(a + "[1]"), 0) << c.typed;
        EXPECT_GT(FindVariable(a + "[2]"), 0) << c.typed;
        EXPECT_EQ(editor_.Text(), Text({a + "[1] = 2 {X[1] in a comment}", a + "[2] = " + a + "[1] + 1",
                                        "AX[1] = " + a + "[2]*2", "s = SUM(" + a + "[i], i=1,2)"}));
        // The renamed text compiles to the same solution.
        Solve(editor_.Text());
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_EQ(ValueOf("s"), 5);
        EXPECT_EQ(ValueOf("AX[1]"), 6);
    }
}

TEST_F(VariableRenameTest, AnArrayRenameAnsweredNoKeepsTheArray) {
    const std::string text = Text({"X[1] = 2", "X[2] = X[1] + 1"});
    Solve(text);
    ASSERT_EQ(ErrorCode, 0);
    CurrentModule = MainModule;
    platform_.answers = {platform::mrNo};
    VariableInfo info;
    info.ShowArrayElements(false);
    info.SetName(0, "Y");
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(editor_.Text(), text);
    EXPECT_GT(FindVariable("X[1]"), 0);
    EXPECT_EQ(FindVariable("Y[1]"), 0);
}

// Two renames inside one MODULE in one OK: the second finds the module's text where
// the first left it, neither stopping short of its END (names grown) nor running
// into the main program, whose variables of the same names stay (names shrunk).
TEST_F(VariableRenameTest, RenamesInAModuleFollowTheTextTheyChange) {
    const auto model = [](const std::string& a, const std::string& c, const std::string& mainA,
                          const std::string& mainC) {
        return Text({"MODULE m(" + a + " : b)", "  b = " + a + "*2 + " + c + " + 0*" + a, "  " + c + " = 1 + 0*" + a,
                     "END", mainA + " = " + mainC + " + 1", mainC + " = 4", "CALL m(1 : y)"});
    };
    struct Case {
        const char *a, *c, *newA, *newC;
    } cases[] = {
        {"a", "c", "a_grown_much_longer", "c_grown_much_longer"},
        {"aaaaaaaaaaaa", "cccccccccccc", "a", "c"},
    };
    for (const Case& k : cases) {
        Solve(model(k.a, k.c, k.a, k.c));
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        TModuleRecord* m = nullptr;
        for (TModuleRecord* module : ModuleList)
            if (module && module->Name == "m") m = module;
        ASSERT_NE(m, nullptr);
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrAll};
        {
            const TCurrentModuleScope scope(m);
            VariableInfo info;
            info.SetName(Row(info, k.a), k.newA);
            info.SetName(Row(info, k.c), k.newC);
            ASSERT_TRUE(info.Accept());
        }
        CurrentModule = MainModule;
        EXPECT_EQ(editor_.Text(), model(k.newA, k.newC, k.a, k.c)) << k.newA;
        Solve(editor_.Text());
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_EQ(ValueOf("y"), 3);
    }
}

TEST_F(VariableRenameTest, LegalNames) {
    for (const char* name : {"x", "T_in", "s$", "Abc123", "X[1]", "X[1,2]", "a_very_long_name_of_thirty_chr"})
        EXPECT_TRUE(IsLegalVariableName(name)) << name;
    for (const char* name : {"", "_x", "1x", "x y", "x-y", "x[", "x[]", "x[1", "x]", "x\"", "x'",
                             "this_name_has_thirty_one_chars1"})
        EXPECT_FALSE(IsLegalVariableName(name)) << name;
}

}  // namespace
}  // namespace qel
