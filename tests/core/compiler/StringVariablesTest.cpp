/*
 * Checks how the name of a string variable becomes its pooled text while an equation is being
 * compiled, and how a routine's parameter is found by name. The fixture gives each test a new main
 * module and one current equation, whose text the lookups may prefix with a tilde.
 * GetStringVariableText works on the main module's variables or, once OpenRoutine has set
 * CurrentRoutine, on that routine's parameter list. Faults are reported through the global
 * ErrorCode, so a test that goes on after an error clears it before it expects 0.
 */
#include <gtest/gtest.h>
#include <string>
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/text/StringPool.h"
#include "core/compiler/StringVariables.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class StringVariablesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ClearStringPool();
        ASSERT_NE(CreateMainModule(), nullptr);
        NewEquation("h=enthalpy(F$;T=t)", 1);
        // Set by hand so that Marked and the tilde test start from a known text that doesn't begin
        // with a tilde.
        CurrentCompile().CurrentEquation->Text = "h=enthalpy(F$;T=t)";
    }
    void TearDown() override {
        DestroyModelStore();
        ResetCompileContext();
        ClearStringPool();
        QelTest::TearDown();
    }
    // A routine being compiled, with its own name and the given parameters/locals.
    void OpenRoutine(std::initializer_list<TParamRecord> params) {
        auto* r = NewRecord<TRoutineRecord>();
        r->Name = "F";
        // tail points at the link to fill next, first the routine's Params and then each new
        // record's Next. The list so keeps the order of params with no special case for its first
        // element.
        TParamRecord** tail = &r->Params;
        for (const TParamRecord& p : params) {
            auto* record = NewRecord<TParamRecord>(p);
            // The copy brings along whatever Next p had, so the link is cut before this record
            // becomes the end of the list.
            record->Next = nullptr;
            *tail = record;
            tail = &record->Next;
        }
        // The lookups take no routine argument, so the table slot, the count and CurrentRoutine
        // have to agree.
        RoutineTable[1] = r;
        RoutineCount = 1;
        CurrentRoutine = 1;
    }
    // The caller must pass the name in capitals, since it is stored unchanged as UpperName.
    static TParamRecord Param(const std::string& upper, int32_t number, Extended value, int32_t state) {
        TParamRecord p;
        p.Name = upper;
        p.UpperName = upper;
        p.Number = number;
        p.Value = value;
        p.ValueState = state;
        return p;
    }
    bool Marked() const { return !CurrentCompile().CurrentEquation->Text.empty() && CurrentCompile().CurrentEquation->Text[0] == '~'; }
};

// A second call must not add a second tilde, an empty text stays empty, and a null equation is
// accepted.
TEST_F(StringVariablesTest, PrefixingTwiceLeavesOneTilde) {
    PrefixEquationTilde(CurrentCompile().CurrentEquation);
    PrefixEquationTilde(CurrentCompile().CurrentEquation);
    EXPECT_EQ(CurrentCompile().CurrentEquation->Text, "~h=enthalpy(F$;T=t)");
    CurrentCompile().CurrentEquation->Text.clear();
    PrefixEquationTilde(CurrentCompile().CurrentEquation);
    EXPECT_EQ(CurrentCompile().CurrentEquation->Text, "");
    PrefixEquationTilde(nullptr);
}

TEST_F(StringVariablesTest, TheCurrentTextOfAMainProgramStringVariable) {
    PoolString("Water");
    const int32_t r134a = PoolString("R134a");
    const int32_t f = AddVariable("F$");
    // Value holds the index of the text in the pool, not the text itself. "R134a" is pooled
    // second, so a lookup that merely took the first entry would fail here.
    MainModule->Variables[f]->Value = r134a;
    int32_t index = -1;
    std::string text;
    GetStringVariableText("f$", index, text);
    EXPECT_EQ(index, r134a);
    EXPECT_EQ(text, "R134a");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_TRUE(Marked());
}

TEST_F(StringVariablesTest, NamesThatGiveNoText) {
    struct Case { const char* name; Extended value; bool define; std::string text; int32_t error; bool marks; };
    const Case cases[] = {
        {"x", 0, false, "x", 0, false},             // not a "$" name
        {"G$", 0, false, "G$", 0, false},           // no such variable
        {"S$", BlankValue, true, "??", ErrStringIndex, true},  // never set
        {"S$", -3, true, "??", ErrStringIndex, true},
        {"S$", 5, true, "??", ErrStringIndex, true},  // beyond the pool
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearErrorState();
        CurrentCompile().CurrentEquation->Text = "h=1";
        if (c.define) {
            // S$ occurs in three cases, so it is added once and afterwards only its value is
            // replaced.
            int32_t i = FindVariable(c.name);
            if (i == 0) i = AddVariable(c.name);
            MainModule->Variables[i]->Value = c.value;
        }
        int32_t index = -1;
        std::string text;
        GetStringVariableText(c.name, index, text);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ErrorCode, c.error);
        EXPECT_EQ(Marked(), c.marks);
    }
}

TEST_F(StringVariablesTest, InsideARoutine) {
    const int32_t water = PoolString("Water");
    OpenRoutine({Param("F", 0, 0, 0), Param("FLUID$", 1, water, 0), Param("N", 2, 3, -1)});
    int32_t index = -1;
    std::string text;
    GetStringVariableText("Fluid$", index, text);
    EXPECT_EQ(index, water);
    EXPECT_EQ(text, "Water");
    EXPECT_TRUE(Marked());

    // Inside a routine an unknown "$" name is an error, unlike G$ in the main program, which came
    // back as its own name.
    GetStringVariableText("Other$", index, text);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(text, "??");
    EXPECT_EQ(ErrorCode, ErrStringIndex);
}

TEST_F(StringVariablesTest, FindRoutineParameter) {
    OpenRoutine({Param("F", 0, 0, 0), Param("N", 1, 3, -1), Param("X[I]", 2, 0, 0), Param("X[2]", 3, 8, -1)});
    // 9 is neither the state nor the value of N, so the first call must write both outputs.
    int32_t state = 9;
    Extended value = 9;
    EXPECT_EQ(FindRoutineParameter("n", state, value), 1);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ErrorCode, 0);

    EXPECT_EQ(FindRoutineParameter("x[2]", state, value), 3);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(ErrorCode, 0);

    // The parameter's number, 2, is still returned although the error is set; x[2], with a number
    // as subscript, raises none.
    EXPECT_EQ(FindRoutineParameter("x[i]", state, value), 2);
    EXPECT_EQ(ErrorCode, ErrSubscriptNotSet);

    ClearErrorState();
    EXPECT_EQ(FindRoutineParameter("missing", state, value), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
