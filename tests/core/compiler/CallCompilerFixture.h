// Fixture for the subscript and built-in call compilers: a main program and the
// built-in function table; statements go through the statement compiler.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/SumProduct.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/compiler/PostfixCompiler.h"
#include "core/base/RunState.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/VariableTable.h"
#include "solver/eval/Interpreter.h"
#include "support/QelTest.h"
#include "support/TokenDump.h"

namespace qel::test {

// Compiles single statements without the compile driver and hands back their token dump or numeric
// value. SetUp starts each test with fresh compile and statement state, a main module and the
// function table. Code and Value both go through Compile, which reads its result from the shared
// compile context. OpenFunction must come before the statements meant for a function body.
class CallCompilerTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ResetStatementState();
        ClearExpansionQueue();
        ASSERT_NE(CreateMainModule(), nullptr);
        BuildBuiltinFunctionTable();
    }
    void TearDown() override {
        // Undoes what OpenFunction set, since nothing else here closes the function.
        CurrentRoutine = 0;
        // The chain is reached through the compile context, so it has to go before
        // ResetCompileContext.
        DisposeCallChain(CurrentCompile().PendingCallRecords);
        DestroyModelStore();
        ClearExpansionQueue();
        FreeBuiltinFunctionTables();
        ResetStatementState();
        ResetCompileContext();
        QelTest::TearDown();
    }

    // One statement through the statement compiler; the record it made (nullptr when
    // none was made).
    TEquationRecord* Compile(const std::string& statement) {
        ClearErrorState();
        // A new record shows only as a change of CurrentEquation. One made before an error is
        // still returned, so callers check ErrorCode too.
        TEquationRecord* before = CurrentCompile().CurrentEquation;
        // The compiler takes a modifiable string; the end position passed below is the original
        // length.
        std::string text = statement;
        CompileEquation(text, 255, 0, 0, ++line_, static_cast<int32_t>(statement.size()));
        return CurrentCompile().CurrentEquation != before ? CurrentCompile().CurrentEquation : nullptr;
    }
    // The code of a statement that must compile.
    std::string Code(const std::string& statement) {
        TEquationRecord* eq = Compile(statement);
        // Only codes above 0 count as failure.
        EXPECT_LE(ErrorCode, 0) << statement << ": " << MessageText;
        return eq ? DumpTokens(*eq) : std::string("(no record)");
    }
    // Compiles "Y = expression" and evaluates it with Y at 0: the expression's value.
    Extended Value(const std::string& expression) {
        TEquationRecord* eq = Compile("Y = " + expression);
        EXPECT_LE(ErrorCode, 0) << expression << ": " << MessageText;
        if (!eq || ErrorCode > 0) return BlankValue;
        Variable("Y")->Value = 0;
        // The residual is left side minus right side: with Y at 0, "Y = 2+3" gives -5, and the
        // negation returns 5.
        const Extended residual = EvaluateEquation(eq, 0);
        EXPECT_LE(ErrorCode, 0) << expression << ": " << MessageText;
        return -residual;
    }
    TVariableRecord* Variable(const std::string& name) {
        const int32_t i = FindVariable(name);
        return i > 0 ? CurrentModule->Variables[static_cast<std::size_t>(i)] : nullptr;
    }
    // Opens FUNCTION name(inputs...) for the statements that follow.
    TRoutineRecord* OpenFunction(const std::string& name, std::initializer_list<std::string> inputs) {
        TRoutineRecord* r = NewRecord<TRoutineRecord>();
        r->Name = name;
        r->UpperName = NameToUpper(name);
        r->IsFunction = 1;
        // The function's own name heads the parameter list and is not counted as an input: F with
        // inputs a and b gives F, a, b, numbers 1 and 2 for the inputs, and NumInputs 2.
        TParamRecord* own = NewRecord<TParamRecord>();
        own->Name = name;
        own->UpperName = r->UpperName;
        r->Params = own;
        TParamRecord* last = own;
        for (const std::string& input : inputs) {
            TParamRecord* p = NewRecord<TParamRecord>();
            p->Name = input;
            p->UpperName = NameToUpper(input);
            p->Number = ++r->NumInputs;
            last->Next = p;
            last = p;
        }
        // Slot 1 is used each time, so a second call replaces the first function in the table.
        RoutineTable[1] = r;
        RoutineCount = 1;
        CurrentRoutine = 1;
        return r;
    }

    int32_t line_ = 0;
};

}  // namespace qel::test
