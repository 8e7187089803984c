// Base fixture for models compiled from their text and solved as the Solve command
// does: the program started from its data files, the Equations text in a plain buffer.
#pragma once
#include <initializer_list>
#include <string>
#include "core/settings/Settings.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/VariableTable.h"
#include "shell/MainWindowState.h"
#include "solver/SolveDispatcher.h"
#include "support/QelTest.h"
#include "windows/EquationTextBuffer.h"

namespace qel::test {

class SolvedTextTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Directives of a solved text ($UNITS, $WARN, ...) change these for the run.
        savedUnits_ = UnitSettings;
        savedPreferences_ = Preferences;
        platform_.programFolder = StartFolder();
        ResetCompileDriver();
        ResetStatementState();
        ResetSolveDispatcher();
        ASSERT_TRUE(CreateMainWindowState());
        InstallEquationWindowServices(&editor_);
    }
    void TearDown() override {
        DisposeEquationChain(CurrentCompile().ReusableEquations);
        DestroyMainWindowState();
        ResetCompileDriver();
        ResetSolveDispatcher();
        InstallEquationWindowServices(nullptr);
        UnitSettings = savedUnits_;
        Preferences = savedPreferences_;
        QelTest::TearDown();
    }

    // Lines joined with CR LF.
    static std::string Text(std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

    // The program folder the program starts from.
    virtual std::string StartFolder() { return ProgramDataFolder(); }

    // The Solve command: compile, and the dispatch that follows a compile (for Min/Max
    // and Uncertainty Propagation the intent says so), with its summary.
    TDispatchSummary Solve(const std::string& text, TCompileIntent intent = TCompileIntent::Solve) {
        editor_.SetText(text);
        ClearErrorState();
        return CompileAndSolve(editor_.Text(), TCompileOptions{.Intent = intent, .SetUpIntegralTable = true});
    }
    TVariableRecord* Var(const std::string& name) {
        const int32_t index = FindVariable(name);
        return index > 0 ? MainModule->Variables[static_cast<std::size_t>(index)] : nullptr;
    }
    Extended ValueOf(const std::string& name) {
        TVariableRecord* v = Var(name);
        return v ? v->Value : BlankValue;
    }

    EquationTextBuffer editor_;
    TUnitSettings savedUnits_;
    TPreferences savedPreferences_;
};

}  // namespace qel::test
