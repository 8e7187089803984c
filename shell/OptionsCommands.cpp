#include "shell/OptionsCommands.h"

#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "shell/MainFrameState.h"
#include "solver/minmax/MinMaxSetup.h"
#include "tables/ArraysTable.h"
#include "windows/VariableInfo.h"

namespace qel {

bool VariableInfoCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    ErrorCode = 0;
    // The check does not make the last solution stale: the variables keep their values.
    const uint8_t solved = SolutionAvailable;
    {
        CalculationScope running;
        EnsureEquationsCompiled(editor.Text(), 1);
    }
    // The main program's variables, or those of the modules.
    if (ErrorCode > 0 || !MainModule || (MainModule->NumUsed <= 0 && ModuleList.size() <= 1) || !VariableInfoDialog)
        return true;
    SolutionAvailable = solved;
    bool accepted = false;
    {
        TCurrentModuleScope main(MainModule);
        const TRunFlagScope everyModule(VarInfoMainOnly, 0);
        accepted = VariableInfoDialog();
    }
    if (!accepted) return true;
    windows.CloseResults();
    // The Arrays table shows the formats and units just set; without a solution it
    // would show guesses as results.
    if (solved) MakeArraysTable(0);
    return true;
}

void RecompileQuietly(CalculateWindows& windows, EquationWindowServices& editor) {
    EquationsCompiled = 0;
    windows.CloseFormatted();
    ClearCompiledCode();
    ErrorCode = 0;
    CalculationScope running;
    EnsureEquationsCompiled(editor.Text(), 1);
}

CompileSettings CurrentCompileSettings() {
    const TPreferences& p = Preferences;
    return CompileSettings{.allowEqual = p.AllowEqualInFunctions,
                           .complex = p.ComplexMode,
                           .imaginaryJ = p.ImaginaryJ,
                           .uniformCase = p.UniformVariableCase,
                           .radians = UnitSettings.Radians,
                           .functionCase = p.FunctionNameCase,
                           .keywordCase = p.KeywordCase};
}

bool RecompileAfterPreferences(const CompileSettings& before, CalculateWindows& windows,
                               EquationWindowServices& editor) {
    if (EquationsCompiled && before == CurrentCompileSettings()) return false;
    RecompileQuietly(windows, editor);
    return true;
}

}  // namespace qel
