// CALL statements: a user PROCEDURE gives one generated equation per output,
// output = name(inputs, k), which the call compiler of user functions compiles into
// the routine call for output k; MODULEs and external procedures come after it.
#include "core/compiler/ProcedureCalls.h"

#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CallArguments.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Normaliser.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

// Both lists are counted after expansion, so a range X[1..3] counts as three, and the counts must
// match the routine before the first equation is generated. With two inputs and two outputs, CALL
// P(a;b:x;y) in the main program gives x=P(a;b;1) and y=P(a;b;2).
void CompileProcedureCall(TRoutineRecord& routine, const std::string& arguments, int32_t maxLen,
                          const TStatementContext& context) {
    TCompileContext& compile = CurrentCompile();
    const std::size_t colon = FindOutputColon(arguments);
    if (colon == std::string::npos) {
        SetError(ErrProcedureColonMissing);
        return;
    }
    const std::string inputs = arguments.substr(0, colon);
    const int32_t inputCount = static_cast<int32_t>(ExpandedCallArguments(inputs).size());
    const std::vector<std::string> outputs = ExpandedCallArguments(arguments.substr(colon + 1));
    if (ErrorCode > 0) return;
    if (inputCount != routine.NumInputs || static_cast<int32_t>(outputs.size()) != routine.NumOutputs) {
        SetError(ErrProcedureArgumentCount);
        return;
    }
    const std::string assign = CurrentRoutine > 0 ? ":=" : "=";
    // The inputs go in as written, ranges included; the expanded list served only for the count.
    // Without inputs the separator is left out too, so the call reads P(1), not P(;1).
    const std::string head = routine.Name + "(" + (inputs.empty() ? "" : inputs + ListSeparator);
    for (std::size_t k = 0; k < outputs.size() && ErrorCode <= 0; ++k) {
        // The flag covers just the equation generated next and is cleared right after it, so an
        // output such as N$ does not mark the one that follows.
        compile.StringOutputAssignment = !outputs[k].empty() && outputs[k].back() == '$' ? 1 : 0;
        const TEquationRecord* made = CompileGeneratedEquation(outputs[k] + assign + head + std::to_string(k + 1) + ")",
                                                               maxLen, context, k == 0);
        compile.StringOutputAssignment = 0;
        if (!made) break;
    }
}

}  // namespace

// The text must hold the keyword and one character after it, since the first five characters are
// cut off without a look at them.
void CompileCallStatement(std::string& text, int32_t maxLen, const TStatementContext& context) {
    std::string call = text.substr(5);
    // The blanks after the keyword are no blanks before the statement: its range stays.
    const int32_t statementStart = CurrentCompile().EquationTextStart;
    StripBlanks(call);
    CurrentCompile().EquationTextStart = statementStart;
    if (ErrorCode > 0) return;
    const std::size_t open = call.find('(');
    if (open == std::string::npos || open == 0 || call.empty() || call.back() != ')') {
        SetError(ErrCallFormat);
        return;
    }
    const std::string name = call.substr(0, open);
    const std::string upper = NameToUpper(name);
    // For P(a:b), six characters with the parenthesis at index 1, this takes three characters from
    // index 2: a:b.
    const std::string arguments = call.substr(open + 1, call.size() - open - 2);
    TRoutineRecord* routine = nullptr;
    for (int32_t i = 1; i <= RoutineCount && i <= RoutineTableSize && !routine; ++i) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        // A FUNCTION has no outputs and is passed over here, so its name can still be taken by a
        // MODULE or an external procedure.
        if (r && r->UpperName == upper && r->NumOutputs > 0) routine = r;
    }
    bool recognised = true;
    if (routine) CompileProcedureCall(*routine, arguments, maxLen, context);
    else if (!CompileModuleCallStatement(name, arguments, maxLen, context) && ErrorCode <= 0)
        recognised = CompileExternalProcedureCall(name, arguments, maxLen, context);
    if (ErrorCode > 0) return;
    if (!recognised && CurrentRoutine > 0 && upper == "ERROR") {
        // Inside a routine CALL ERROR(...) is the built-in ERROR function, which
        // stops the calculation with its composed message.
        CompileGeneratedEquation("ERROR:=" + call, maxLen, context, true);
        if (ErrorCode > 0) return;
        recognised = true;
    }
    if (!recognised) {
        SetError(ErrCallFormat);
        return;
    }
    AdjustNameCase(text.substr(0, 4), "CALL", context.TextStart, NameKindKeyword);
}

}  // namespace qel
