// CALL statements of user PROCEDUREs: one generated equation per output,
// output = name(inputs, k), which the call compiler of user functions compiles into
// the routine call for output k.
#include "core/compiler/ProcedureCalls.h"

#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

// The arguments of one side of the call, cut at list separators outside quotes,
// parentheses and square brackets.
std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    int32_t depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') quoted = !quoted;
        if (!quoted) {
            if (c == '(' || c == '[') ++depth;
            else if (c == ')' || c == ']') --depth;
        }
        if (!quoted && depth == 0 && c == ListSeparator) {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty() || !items.empty()) items.push_back(item);
    return items;
}

bool IsRange(const std::string& item) {
    const std::size_t bracket = item.find('[');
    return bracket != std::string::npos && item.find("..", bracket) != std::string::npos;
}

// The element names an argument stands for (one for a plain argument).
std::vector<std::string> Elements(const std::string& item) {
    if (!IsRange(item)) return {item};
    int32_t error = 0;
    std::vector<std::string> elements = ListRangeElements(item, error);
    if (error != 0) SetError(error);
    return elements;
}

// The first ":" outside quotes, parentheses and square brackets; npos when none.
std::size_t FindOutputColon(const std::string& text) {
    int32_t depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') --depth;
        else if (c == ':' && depth == 0) return i;
    }
    return std::string::npos;
}

}  // namespace

void CompileCallStatement(std::string& text, int32_t maxLen, const TStatementContext& context) {
    TCompileContext& compile = CurrentCompile();
    std::string call = text.substr(5);
    StripBlanks(call);
    if (ErrorCode > 0) return;
    const std::size_t open = call.find('(');
    if (open == std::string::npos || open == 0 || call.empty() || call.back() != ')') {
        SetError(ErrCallFormat);
        return;
    }
    const std::string name = call.substr(0, open);
    const std::string upper = NameToUpper(name);
    TRoutineRecord* routine = nullptr;
    for (int32_t i = 1; i <= RoutineCount && i <= RoutineTableSize && !routine; ++i) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        if (r && r->UpperName == upper && r->NumOutputs > 0) routine = r;
    }
    if (!routine) {
        // Modules and external procedures are not called this way yet.
        SetError(ErrCallFormat);
        return;
    }
    const std::string arguments = call.substr(open + 1, call.size() - open - 2);
    const std::size_t colon = FindOutputColon(arguments);
    if (colon == std::string::npos) {
        SetError(ErrProcedureColonMissing);
        return;
    }
    const std::string inputs = arguments.substr(0, colon);
    int32_t inputCount = 0;
    for (const std::string& item : SplitArguments(inputs)) inputCount += static_cast<int32_t>(Elements(item).size());
    std::vector<std::string> outputs;
    for (const std::string& item : SplitArguments(arguments.substr(colon + 1))) {
        for (const std::string& element : Elements(item)) outputs.push_back(element);
    }
    if (ErrorCode > 0) return;
    if (inputCount != routine->NumInputs || static_cast<int32_t>(outputs.size()) != routine->NumOutputs) {
        SetError(ErrProcedureArgumentCount);
        return;
    }
    AdjustNameCase(text.substr(0, 4), "CALL", context.TextStart, NameKindKeyword);
    const std::string assign = CurrentRoutine > 0 ? ":=" : "=";
    const std::string head = routine->Name + "(" + (inputs.empty() ? "" : inputs + ListSeparator);
    TEquationRecord* first = nullptr;
    for (std::size_t k = 0; k < outputs.size() && ErrorCode <= 0; ++k) {
        std::string statement = outputs[k] + assign + head + std::to_string(k + 1) + ")";
        compile.StringOutputAssignment = !outputs[k].empty() && outputs[k].back() == '$' ? 1 : 0;
        TEquationRecord* before = compile.CurrentEquation;
        CompileEquation(statement, maxLen, context.StartPos, 0, context.Line, context.EndPos);
        compile.StringOutputAssignment = 0;
        if (ErrorCode > 0 || compile.CurrentEquation == before || !compile.CurrentEquation) break;
        // Generated: never solved alone while the text is read.
        compile.CurrentEquation->SingleUnknown = 0;
        compile.CurrentEquation->PartKind = 2;
        if (!first) {
            first = compile.CurrentEquation;
            ResolvePendingIf(PendingIfRecord);
        }
    }
}

}  // namespace qel
