// MODULE headers and the END that closes a MODULE.
#include <string>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/DuplicateBlocks.h"
#include "core/compiler/RoutineHeaders.h"
#include "core/compiler/StatementCompiler.h"
#include "core/compiler/Subscripts.h"
#include "core/compiler/UsedVariableOrder.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

// Opens a module from its header text, lets the following statements compile into it, and settles
// its parameters and counts at its END. HandleModuleStatement picks out the two statements;
// OpenModule puts the main program's equation position and reusable chain aside in the compile
// context, points CurrentModule at the module, and reads the parameters. CloseModule needs that
// state: it restores what was put aside, decides which parameters are inputs, and checks that
// equations and unknowns balance. Failures are reported through ErrorCode, which callers test
// after each step.
constexpr int32_t kModuleParameterLimit = 200;

// For errors met while the parameters are read: by then CurrentModule already points at the module
// being opened.
void BackToMain() { CurrentModule = MainModule; }

// A parameter of the header: a variable of the module, entered in its table.
int32_t ModuleParameterVariable(const std::string& name) {
    // The check runs on a copy, so the name entered below is the one the header wrote.
    std::string checked = name;
    CheckVariableName(checked);
    if (ErrorCode > 0) {
        BackToMain();
        return 0;
    }
    // Zero means no variable, so callers must test both ErrorCode and the index.
    const int32_t index = FindOrAddVariable(name, CurrentCompile().EquationTextStart);
    if (ErrorCode > 0 || index == 0) BackToMain();
    return index;
}

bool RoomForParameter(const TModuleRecord& module) {
    // Inputs and outputs share the limit: with 199 entered the 200th is still accepted, and the
    // next one is refused.
    if (module.NumInputs + module.NumOutputs < kModuleParameterLimit) return true;
    SetMessageParam(1, std::to_string(kModuleParameterLimit));
    SetError(ErrModuleParameterLimit);
    BackToMain();
    return false;
}

// Parameters are numbered from 1, so the count is raised before it serves as the index. The item
// tells the call record how the parameter was written: 0 for a plain name, the pooled text for the
// first element of a range, -1 for the range's other elements.
void AddModuleParameter(TModuleRecord& module, const std::string& name, int32_t item) {
    const int32_t index = ModuleParameterVariable(name);
    if (ErrorCode > 0 || index == 0 || !RoomForParameter(module)) return;
    module.NumInputs += 1;
    module.ParameterVars[static_cast<std::size_t>(module.NumInputs)] = static_cast<int16_t>(index);
    module.SavedValues[static_cast<std::size_t>(module.NumInputs)] = BlankValue;
    AppendCallItem(module.CallRecord, item);
}

// The inputs (text after "("); returns the position after the ":" or ")" that ends them.
std::size_t ParseModuleInputs(TModuleRecord& module, const std::string& text) {
    std::string item;
    int32_t depth = 0;
    auto finish = [&]() {
        if (item.empty()) return;
        // A range stands for several parameters: X[1..3] enters X[1], X[2] and X[3], with the
        // items pooled text, -1, -1.
        if (item.find('[') != std::string::npos && item.find("..") != std::string::npos) {
            int32_t error = 0;
            const std::vector<std::string> elements = ListRangeElements(item, error);
            if (error != 0) {
                SetError(error);
                BackToMain();
                return;
            }
            const int32_t pooled = PoolString(item);
            for (std::size_t k = 0; k < elements.size() && ErrorCode <= 0; ++k)
                AddModuleParameter(module, elements[k], k == 0 ? pooled : -1);
        } else {
            AddModuleParameter(module, item, 0);
        }
        item.clear();
    };
    for (std::size_t i = 0; i < text.size() && ErrorCode <= 0; ++i) {
        const char c = text[i];
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        // Separators inside brackets belong to a subscript, so X[1,2] stays one item where the
        // comma is the list separator.
        if (depth <= 0 && (c == ListSeparator || c == ':' || c == ')')) {
            finish();
            if (c == ':' || c == ')') {
                // The flag decides how CloseModule treats the parameters: with a colon the split
                // is the header's own, without one it is worked out from the equation count.
                module.HeaderHasColon = c == ':' ? 1 : 0;
                return i + 1;
            }
        } else {
            item += c;
        }
    }
    if (ErrorCode <= 0) {
        SetError(ErrProcedureColonMissing);
        BackToMain();
    }
    return std::string::npos;
}

// Reads up to the ")"; a text that ends without one is a syntax error. Each output goes into two
// lists, OutputVars by its own number and ParameterVars after the inputs: with two inputs, the
// first output is OutputVars[1] and ParameterVars[3].
void ParseModuleOutputs(TModuleRecord& module, const std::string& text) {
    std::string item;
    for (char c : text) {
        if (ErrorCode > 0) return;
        if (c != ListSeparator && c != ')') {
            item += c;
            continue;
        }
        if (!item.empty()) {
            const int32_t index = ModuleParameterVariable(item);
            if (ErrorCode > 0 || index == 0 || !RoomForParameter(module)) return;
            AppendCallItem(module.CallRecord, 0);
            module.NumOutputs += 1;
            const std::size_t all = static_cast<std::size_t>(module.NumInputs + module.NumOutputs);
            module.OutputVars[static_cast<std::size_t>(module.NumOutputs)] = static_cast<int16_t>(index);
            module.ParameterVars[all] = static_cast<int16_t>(index);
            module.SavedValues[all] = BlankValue;
        }
        item.clear();
        if (c == ')') return;
    }
    SetError(ErrRoutineHeaderSyntax);
    BackToMain();
}

void OpenModule(const std::string& statement) {
    TCompileContext& compile = CurrentCompile();
    if (CurrentRoutine > 0 || compile.CompilingModule > 0) {
        SetError(ErrRoutinesNested);
        return;
    }
    compile.MainHasEquations = 1;
    compile.Statement.RepeatCounter = 0;
    AdjustNameCase(statement.substr(0, 6), "MODULE", compile.EquationTextStart, NameKindKeyword);
    const std::string text = WithoutBlanks(statement.substr(6));
    const std::size_t open = text.find('(');
    // A header needs both a parenthesis and a name before it.
    if (open == std::string::npos || open == 0) {
        SetError(ErrRoutineHeaderSyntax);
        return;
    }
    std::string name = text.substr(0, open);
    CheckVariableName(name);
    if (ErrorCode > 0) {
        SetError(ErrRoutineHeaderSyntax);
        return;
    }
    if (!LoadingFile) CheckRoutineName(name);
    if (ErrorCode > 0) return;
    TModuleRecord* module = FindOrCreateModule(name);
    if (!module) {
        SetError(ErrOutOfMemory);
        return;
    }
    NoteLibraryModule(module);
    // Everything that can refuse the name has passed, so the main program's position is put aside
    // only now; CloseModule takes it back.
    compile.MainLastEquation = compile.CurrentEquation;
    compile.SavedReusableEquations = compile.ReusableEquations;
    // Equations from the module's earlier compile become the reusable chain. FirstEquation is
    // cleared next, so that the chain is not also reached as the module's current equations.
    compile.ReusableEquations = module->FirstEquation;
    module->FirstEquation = nullptr;
    module->FirstLine = compile.EquationTextStart;
    if (LoadingFile) module->LibraryFile.clear();
    module->NumUsed = 0;
    module->NumSolve = 0;
    module->IsDefined = 1;
    module->Header = CutCopy(statement);
    module->CompileStamp = compile.LineNumber;
    module->EquationsStarted = 0;
    module->Name = name;
    module->UpperName = NameToUpper(name);
    module->NumInputs = 0;
    module->NumOutputs = 0;
    module->NumEquations = 0;
    module->LastEquation = nullptr;
    module->EndFlags = {};
    module->ComplexMode = 0;
    module->IsLibrary = LoadingFile;
    module->CommonVars.clear();
    // An existing call record is kept but emptied, since the parameters append their items to it
    // again.
    if (module->CallRecord) {
        module->CallRecord->Items.clear();
        module->CallRecord->Counts = {};
    }
    compile.CurrentEquation = nullptr;
    // The compile driver's own: the module's statements compile into it until its END.
    CurrentModule = module;
    compile.CompilingModule = module->Index;
    // CurrentModule must be set before this, as the parameters are entered in the current module's
    // table. For M(A,B:C) the inputs text is "A,B:C)", 4 is returned, and the outputs start at
    // position 1 + 1 + 4 = 6, the C.
    const std::size_t afterInputs = ParseModuleInputs(*module, text.substr(open + 1));
    if (ErrorCode <= 0 && module->HeaderHasColon && afterInputs != std::string::npos)
        ParseModuleOutputs(*module, text.substr(open + 1 + afterInputs));
}

void CloseModule() {
    TCompileContext& compile = CurrentCompile();
    TModuleRecord& module = *CurrentModule;
    compile.CompilingModule = 0;
    // Disposes of the module's equations that were not reused. This must come before the next
    // line, which puts the main program's chain in the same field.
    DisposeEquationChain(compile.ReusableEquations);
    compile.ReusableEquations = compile.SavedReusableEquations;
    compile.SavedReusableEquations = nullptr;
    // The hook runs before the loop below, which reads the integrals' variables.
    if (CompileHooks.AssignIntegrationVariables) CompileHooks.AssignIntegrationVariables(&module);
    for (int32_t k = 0; k < module.NumIntegrals && k < static_cast<int32_t>(module.Integrals.size()); ++k)
        RemoveFromSolveList(module.Integrals[static_cast<std::size_t>(k)].Variable);
    module.LastLine = compile.EquationTextStart;
    module.NumEquations = static_cast<int16_t>(CountEquations(&module));
    const int32_t equations = module.NumEquations;
    const int32_t integrals = module.NumIntegrals;
    // $COMMON variables take their values from the main program: those on the used
    // list are no unknowns of the module.
    int32_t used = module.NumUsed;
    for (int32_t i = 1; i <= module.NumUsed && i < static_cast<int32_t>(module.UsedList.size()); ++i) {
        const TVariableRecord* v = VariableAt(module, module.UsedList[static_cast<std::size_t>(i)]);
        if (v && v->MainVar > 0) --used;
    }
    if (!module.HeaderHasColon) {
        // Inputs are the variables the equations do not determine; the parameters
        // after them are the outputs.
        const int32_t inputs = used - equations - integrals;
        // Until now a header without a colon has all its parameters counted as inputs. Example:
        // M(A,B,C) with 5 used variables, 3 equations and no integrals has 5 - 3 = 2 inputs, so C
        // becomes OutputVars[1]. A result outside 0 to 3 leaves no outputs, which the check below
        // reports.
        const int32_t all = module.NumInputs;
        if (inputs >= 0 && inputs <= all) {
            module.NumOutputs = static_cast<int16_t>(all - inputs);
            module.NumInputs = static_cast<int16_t>(inputs);
            for (int32_t k = 1; k <= module.NumOutputs; ++k)
                module.OutputVars[static_cast<std::size_t>(k)] = module.ParameterVars[static_cast<std::size_t>(inputs + k)];
        }
    }
    // Each used variable must be given as an input or determined by an equation or integral.
    // QuietCheck waives only this balance, not the need for at least one input and one output.
    const bool countsDiffer = equations + module.NumInputs + integrals != used;
    if (module.NumInputs < 1 || module.NumOutputs < 1 || (countsDiffer && !QuietCheck)) {
        SetError(ErrModuleCountsDiffer);
        compile.DebugModule = &module;
        module.EndFlags[1] = 1;
    } else {
        for (int32_t k = 1; k <= module.NumInputs; ++k) {
            const int32_t index = module.ParameterVars[static_cast<std::size_t>(k)];
            RemoveFromSolveList(index);
            // Inputs are known values, not unknowns to solve for. The nonzero mark also matters to
            // a CALL: MakeVariables passes over variables with SolvePos 0 that have no main
            // variable, and LinkArguments needs an instance of every parameter.
            if (TVariableRecord* v = VariableAt(module, index)) v->SolvePos = -1;
        }
        SortUsedVariables();
    }
    module.EndFlags[0] = 1;
    CurrentModule = MainModule;
    if (MainModule) {
        MainModule->FirstLine = compile.EquationTextEnd + 1;
        MainModule->LastEquation = compile.MainLastEquation;
    }
    // Equations after the END continue from the last one before the header.
    compile.CurrentEquation = compile.MainLastEquation;
    compile.MainLastEquation = nullptr;
}

}  // namespace

// Returns true when the statement was dealt with here, even if only by reporting an error, and
// false when it is left to others. The first test works on the raw statement, so most statements
// are turned away before any trimmed or upper-case copy is made.
bool HandleModuleStatement(std::string& statement) {
    TCompileContext& compile = CurrentCompile();
    // Neither a header nor an END.
    if (!StartsWithWord(statement, "SUBPROGRAM") && !StartsWithWord(statement, "MODULE") &&
        AsciiUpper(FirstNonBlank(statement)) != 'E')
        return false;
    const std::string text = Trimmed(statement);
    const std::string upper = UpperCaseAscii(text);
    if (BeginsWithKeyword(upper, "SUBPROGRAM")) {
        SetError(ErrSubprogramKeyword);
        return true;
    }
    if (BeginsWithKeyword(upper, "MODULE")) {
        OpenModule(text);
        return true;
    }
    // While a DUPLICATE block is being recorded, an END is not taken as the module's.
    if (!IsEndStatement(upper) || DuplicateRecording()) return false;
    if (compile.CompilingModule == 0 || !CurrentModule || CurrentModule == MainModule) {
        SetError(ErrMisplacedEnd);
        return true;
    }
    AdjustNameCase(text.substr(0, 3), "END", compile.EquationTextStart, NameKindKeyword);
    CloseModule();
    return true;
}

}  // namespace qel
