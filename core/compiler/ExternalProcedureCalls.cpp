// CALL of an external procedure: one generated equation per output whose right-hand
// side is the external-procedure call, written as its opcode character followed by
// the arguments: the text, the inputs, the input count (the text counted), the
// output count, the procedure's number and the output's number.
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CallArguments.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ProcedureCalls.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

constexpr char kExternalProcedureChar = static_cast<char>(tkExternalProcedureOutput);

// A quoted text, or a name ending in "$" (a string variable, its subscript aside).
bool IsTextArgument(const std::string& item) {
    if (item.empty()) return false;
    if (item.front() == '\'') return true;
    std::size_t end = 0;
    while (end < item.size() && !IsDelimiter(item[end])) ++end;
    return end > 0 && item[end - 1] == '$';
}

// The inputs of a CALL's output equation are known: every variable but its output
// (which comes first) is fixed already.
bool InputsKnown(const TEquationRecord& equation) {
    const std::vector<TTokenCode>& code = equation.Tokens;
    const int32_t output = code.size() >= 2 && code[0] == tkVariable ? code[1] : -1;
    bool known = output >= 0;
    ForEachVariableOperand(code, [&](int32_t index) {
        const TVariableRecord* v = VariableAt(CurrentModule, index);
        if (index != output && (!v || v->SolvePos > 0)) known = false;
        return known;
    });
    return known;
}

// A CALL whose inputs are all known runs while the model is compiled, in the order
// written, before any equation that calls an external routine is solved (those wait
// for the solve, CompileDriver.cpp): a setting it makes in the routines' library (a
// reference state, a composition) then holds for every call of the model. The solve
// takes the outputs of this run (the procedure keeps its last call) and reports its
// errors and warnings.
void RunWithKnownInputs(TEquationRecord* first) {
    const TCompileContext& compile = CurrentCompile();
    if (!first || ErrorCode > 0 || CurrentRoutine != 0 || compile.CompilingModule != 0 ||
        !CompileHooks.RunWhileCompiling || !InputsKnown(*first))
        return;
    const int32_t code = ErrorCode;
    const std::string text = MessageText;
    TEquationRecord* const equation = ErrorEquation;
    CompileHooks.RunWhileCompiling(first);
    ErrorCode = code;
    MessageText = text;
    ErrorEquation = equation;
}

}  // namespace

bool CompileExternalProcedureCall(const std::string& name, const std::string& arguments, int32_t maxLen,
                                  const TStatementContext& context) {
    TExternalProcedure* procedure = FindExternalProcedure(NameToUpper(name));
    if (!procedure) return false;
    // A library whose routines were registered from its kept names loads now.
    if (!BindExternalRoutine(*procedure)) return true;
    const std::string declared = procedure->UpperName;
    const int32_t number = procedure->Number;
    AdjustNameCase(name, declared, context.TextStart, NameKindFunction);
    const std::size_t colon = FindOutputColon(arguments);
    if (colon == std::string::npos) {
        SetError(ErrProcedureColonMissing);
        return true;
    }
    std::vector<std::string> inputs = ExpandedCallArguments(arguments.substr(0, colon));
    const std::vector<std::string> outputs = ExpandedCallArguments(arguments.substr(colon + 1));
    if (ErrorCode > 0) return true;
    std::vector<int32_t> items;
    if (inputs.empty() || !IsTextArgument(inputs.front())) {
        inputs.insert(inputs.begin(), "' '");
        items.push_back(-2);  // the blank text the compiler supplied
    }
    if (outputs.empty()) {
        SetError(ErrProcedureColonMissing);
        return true;
    }
    const int32_t inputCount = static_cast<int32_t>(inputs.size());
    const int32_t outputCount = static_cast<int32_t>(outputs.size());
    const std::string assign = CurrentRoutine > 0 ? ":=" : "=";
    const std::string head = std::string(1, kExternalProcedureChar) + "(" + JoinCallArguments(inputs) + ListSeparator +
                             std::to_string(inputCount) + ListSeparator + std::to_string(outputCount) + ListSeparator +
                             std::to_string(number) + ListSeparator;
    std::vector<TEquationRecord*> generated;
    for (int32_t k = 1; k <= outputCount && ErrorCode <= 0; ++k) {
        TEquationRecord* equation = CompileGeneratedEquation(
            outputs[static_cast<std::size_t>(k - 1)] + assign + head + std::to_string(k) + ")", maxLen, context, k == 1);
        if (!equation) return true;
        generated.push_back(equation);
    }
    // The call's record: its counts and an item per argument.
    TCallRecord* pending = nullptr;
    TCallRecord* record = NewCallRecord(-1, declared, pending);
    if (!record) return true;
    record->Counts = {inputCount, outputCount, inputCount + outputCount};
    for (int32_t k = static_cast<int32_t>(items.size()); k < inputCount + outputCount; ++k) items.push_back(0);
    for (int32_t item : items) AppendCallItem(record, item);
    record->Next = nullptr;
    ChainCallRecord(record);
    RunWithKnownInputs(generated.empty() ? nullptr : generated.front());
    return true;
}

}  // namespace qel
