#include "tables/SolveTable.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/errors/Fault.h"
#include "core/help/HelpTopics.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/model/LookupFiles.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "solver/CalculationGlobals.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveModel.h"
#include "solver/integrals/Integrals.h"
#include "solver/minmax/Optimiser.h"
#include "solver/CalculationProgress.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/uncertainty/UncertaintyPropagation.h"
#include "tables/ArraysTable.h"
#include "tables/IntegralTableSetup.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

constexpr int16_t kFixedByEquation = -1;
constexpr int16_t kTableInput = -2;
constexpr int16_t kIntegrationVariable = -3;

// The main program's solve state once its constant equations are solved; every run
// starts from it, so that one run's inputs do not leak into the next.
struct TSavedSolveState {
    int16_t NumSolve = 0;
    int16_t NumEquations = 0;
    std::vector<int16_t> SolveList;       // 1..NumSolve
    std::vector<uint8_t> IsConstant;      // one per equation of the chain, in order

    void Take(const TModuleRecord& m) {
        NumSolve = m.NumSolve;
        NumEquations = m.NumEquations;
        SolveList.assign(m.SolveList.begin(), m.SolveList.begin() + std::min<std::size_t>(m.SolveList.size(),
                                                                                        static_cast<std::size_t>(NumSolve) + 1));
        IsConstant.clear();
        for (const TEquationRecord* e = m.FirstEquation; e; e = e->Next) IsConstant.push_back(e->IsConstant);
    }
    void Restore(TModuleRecord& m) const {
        m.NumSolve = NumSolve;
        m.NumEquations = NumEquations;
        for (std::size_t i = 1; i < SolveList.size() && i < m.SolveList.size(); ++i) {
            m.SolveList[i] = SolveList[i];
            if (TVariableRecord* v = VariableAt(m, SolveList[i])) v->SolvePos = static_cast<int16_t>(i);
        }
        std::size_t i = 0;
        for (TEquationRecord* e = m.FirstEquation; e && i < IsConstant.size(); e = e->Next) e->IsConstant = IsConstant[i++];
    }
};

// The guesses of every variable of every module, put back after the runs whatever
// the option to update guesses between runs says.
class TSavedGuesses {
public:
    void Take() {
        guesses_.clear();
        for (const TModuleRecord* m : ModuleList) {
            std::vector<Extended> g;
            if (m)
                for (int32_t i = 1; i <= m->NumVariables; ++i) g.push_back(VariableAt(*m, i) ? VariableAt(*m, i)->Guess : 1);
            guesses_.push_back(std::move(g));
        }
    }
    void Restore() const {
        for (std::size_t n = 0; n < guesses_.size() && n < ModuleList.size(); ++n) {
            TModuleRecord* m = ModuleList[n];
            if (!m) continue;
            for (std::size_t i = 0; i < guesses_[n].size(); ++i)
                if (TVariableRecord* v = VariableAt(*m, static_cast<int32_t>(i) + 1)) v->Guess = guesses_[n][i];
        }
    }

private:
    std::vector<std::vector<Extended>> guesses_;
};

// What the runs leave for the report at the end.
struct TRunOutcome {
    std::string WarningRuns;    // run numbers, each followed by a blank
    std::string ToleranceRuns;
    bool CountsDiffer = false;  // MessageText holds the run and the check summary
    bool Reported = false;      // the compile driver has shown its error
};

// The entered cells of a run as fixed inputs; the count of inputs, or the fault of a
// cell that is no number or a variable that cannot be an input.
TOutcome<int32_t> SetTableInputs(TTableForm& table, int32_t run) {
    TModuleRecord* m = MainModule;
    for (int32_t e = 1; e <= m->NumIntegrals && e <= static_cast<int32_t>(m->Integrals.size()); ++e)
        if (TVariableRecord* v = VariableAt(*m, m->Integrals[static_cast<std::size_t>(e - 1)].Variable))
            v->SolvePos = kIntegrationVariable;
    int32_t inputs = 0;
    int32_t position = 0;
    for (const TTableColumn& c : table.Columns) {
        ++position;
        uint8_t entered = 0;
        Extended value = table.GetMyCell(run, c.Number, CellWantsEither, nullptr, &entered);
        if (!entered) continue;
        if (!CheckFiniteNumber(value)) return TFault(ErrIllegalTableEntry, {std::to_string(run), std::to_string(position)});
        TVariableRecord* v = VariableAt(*m, c.VarIndex);
        if (!v) continue;
        if (v->SolvePos == kIntegrationVariable || v->SolvePos == kFixedByEquation) {
            m->LastEquation = nullptr;
            if (v->SolvePos == kIntegrationVariable) return TFault(ErrIntegrationVariableFixed, {v->Name});
            return TFault(ErrSetInWorksheet, {"Run " + std::to_string(run) + ": " + v->Name});
        }
        v->Value = value;
        RemoveFromSolveList(c.VarIndex);
        v->SolvePos = kTableInput;
        ++inputs;
    }
    return inputs;
}

// Whether the entered cells of a later run differ from the first run's in any column:
// then the block structure of the first run does not serve every run.
bool EnteredPatternVaries(TTableForm& table, int32_t first, int32_t last) {
    for (const TTableColumn& c : table.Columns) {
        const auto f = static_cast<std::size_t>(first);
        for (int32_t r = first + 1; r <= last; ++r) {
            const auto rr = static_cast<std::size_t>(r);
            if (rr < c.Entered.size() && f < c.Entered.size() && (c.Entered[rr] != 0) != (c.Entered[f] != 0)) return true;
        }
    }
    return false;
}

// The solve of one run from the guesses, repeated from the values reached while the
// user agrees to go on after a failure to converge; a Min/Max Table run is a search,
// an Uncertainty Propagation Table run's solve is followed by the run's propagation.
// The structure is analysed when the run asks for it and stays for the next run. False
// when the run loop must end at once.
bool SolveRun(int32_t run, bool analyse, TSolveObserver& observer) {
    TSolveOptions options = TSolveOptions::FromSettings();
    options.Mode = MinMaxMode ? TCalculationMode::MinMax
                              : (UncertaintyTableMode ? TCalculationMode::UncertaintyTable : TCalculationMode::Plain);
    options.Run = run;
    options.AnalyseStructure = analyse;
    options.KeepStructure = true;
    return !SolveModel(*MainModule, options, observer).NothingIterated();
}

void WriteRunValues(TTableForm& table, int32_t run) {
    for (const TTableColumn& c : table.Columns) {
        const TVariableRecord* v = VariableAt(*MainModule, c.VarIndex);
        if (v && v->SolvePos != 0) table.SetmyCell(-1, run, c.Number, v->Value, 0);
    }
}

// The lookup file and the export lines that directives ask for after each run; a run
// that failed has no values worth writing. A file that cannot be written stops the
// table after this run with its error, which belongs to no equation.
void WriteRunFiles(int32_t run) {
    const TSolveDispatchHooks& hooks = SolveDispatchHooks;
    const int32_t saved = ErrorCode;
    ErrorCode = 0;
    if (hooks.LookupSavePending && hooks.SaveLookupTableFile && !LookupFileName.empty() && hooks.LookupSavePending())
        hooks.SaveLookupTableFile();
    if (ErrorCode <= 0 && hooks.ExportPending && hooks.WriteExportFiles && hooks.ExportPending())
        hooks.WriteExportFiles(run);
    if (ErrorCode > 0) {
        MainModule->LastEquation = nullptr;
        return;
    }
    ErrorCode = saved;
}

// Every integral over the runs reads the entered cells of its variable's column and
// starts afresh. The fault of a variable that has no column, the integral's equation
// left as the module's last.
std::optional<TFault> PlaceTableIntegrals(const TTableForm& table) {
    TModuleRecord* m = MainModule;
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next) {
        for (TIntegralCall* call = e->IntegralCalls; call; call = call->Next) {
            if (!call->TableBased) continue;
            call->Column = 0;
            for (const TTableColumn& c : table.Columns)
                if (c.VarIndex == call->Variable) {
                    call->Column = c.Number;
                    break;
                }
            ClearIntegralCall(*call);
            if (call->Column == 0) {
                const TVariableRecord* v = VariableAt(*m, call->Variable);
                m->LastEquation = e;
                return TFault(ErrTableIntegralColumn, {v ? v->Name : std::string()});
            }
        }
    }
    return std::nullopt;
}

void RunLoop(TTableForm& table, const std::string& text, TRunOutcome& outcome, TRunNumberScope& currentRun) {
    ErrorEquation = nullptr;
    CompileEquations(text, TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    if (ErrorCode != 0 || !MainModule) {
        if (MainModule) MainModule->LastEquation = nullptr;
        outcome.Reported = true;
        if (ErrorCode == 0) ErrorCode = ErrCancelled;
        return;
    }
    TModuleRecord* m = MainModule;
    TCurrentModuleScope main(m);
    if (!RaiseIfFault(PlaceTableIntegrals(table))) return;
    if (!UncertaintyTableMode) StartIntegralTableRuns(FirstRun);
    if (ErrorCode > 0) {
        outcome.Reported = true;  // the set-up has shown its message
        return;
    }

    TSavedGuesses guesses;
    guesses.Take();
    SolveSingleUnknowns();
    if (ErrorCode > 0) {
        guesses.Restore();
        return;
    }
    TSavedSolveState state;
    state.Take(*m);

    AbortRequested = 0;
    // Runs solved without propagation leave the table with no uncertainties to show.
    if (!UncertaintyTableMode) {
        table.RunUncertainties.clear();
        table.UncertaintyColumn = 0;
    }
    for (int32_t r = FirstRun; r <= LastRun; ++r) table.ClearTableRun(r);
    CalcStartTick = platform::Ticks().TickCount();
    bool analyse = true;
    m->BlockCount = 0;
    DocumentSaved = 0;

    // The progress dialog stays up over all runs; the solver sees CurrentRun and
    // leaves it open between them.
    CreateProgressDialog()->Window().SetCaption(MinMaxMode ? "Table Optimization Progress" : "Table Solution Progress");
    ProgressDlg->Show();
    TProgressObserver progress;

    int32_t lastDone = FirstRun - 1;
    while (lastDone < LastRun && !AbortRequested && ErrorCode <= 0) {
        const int32_t run = lastDone + 1;
        const TLookupDateCheckRound lookupDates;
        currentRun.Set(run);
        PollAbort(progress);
        if (ErrorCode > 0) break;
        state.Restore(*m);
        // A warning of the run before is not this run's.
        ErrorCode = 0;
        TOutcome<int32_t> entered = SetTableInputs(table, run);
        const int32_t inputs = std::move(entered).ValueOrRaise(-1);
        for (int32_t i = 1; i <= m->NumSolve; ++i) ResetVariableToGuess(m->SolveList[static_cast<std::size_t>(i)]);
        if (ErrorCode <= 0) {
            AssignModuleIntegrationVariables(m);
            for (int32_t e = 1; e <= m->NumIntegrals && e <= static_cast<int32_t>(m->Integrals.size()); ++e)
                RemoveFromSolveList(m->Integrals[static_cast<std::size_t>(e - 1)].Variable);
            if (!MinMaxMode && m->NumEquations != m->NumSolve) {
                MessageText = CutCopy("Error in Run " + std::to_string(run) + ": " + BuildCheckSummary(m, inputs), 255);
                ErrorCode = ErrComposedText;
                outcome.CountsDiffer = true;
                m->LastEquation = nullptr;
            }
            if (ErrorCode <= 0) SolveSingleUnknowns();
        }
        if (ErrorCode <= 0 && m->NumSolve > 0 && !SolveRun(run, analyse, progress)) break;
        // A warning that stops the table still leaves its run's values in the row.
        const bool stopsOnWarning = ErrorCode < 0 && SolveTableOptions.StopOnWarning;
        if (stopsOnWarning) {
            AbortRequested = 1;
            ErrorCode = -ErrorCode;
        }
        if ((!AbortRequested && ErrorCode <= 0) || stopsOnWarning) {
            if (ErrorCode < 0) {
                outcome.WarningRuns += std::to_string(run) + " ";
            } else if (!stopsOnWarning) {
                CheckResidualTolerance(1);
                if (ErrorCode != 0) {
                    outcome.ToleranceRuns += std::to_string(run) + " ";
                    ErrorCode = 0;
                }
            }
            WriteRunValues(table, run);
            CompleteTableIntegralSteps();
            KeepIntegralTableRun();
            if (SolveTableOptions.UpdateGuesses) UpdateGuesses(-1);
        }
        if (ErrorCode > 0) AbortRequested = 1;
        if (ErrorCode <= 0) WriteRunFiles(run);
        if (run == FirstRun) analyse = EnteredPatternVaries(table, FirstRun, LastRun) || IsCtrlDown();
        lastDone = run;
    }
    if (!UncertaintyTableMode) FinishIntegralTableRuns(FirstRun, lastDone);
    guesses.Restore();
    for (const TTableColumn& c : table.Columns) table.FillSumAvg(c.Number);
}

}  // namespace

TRunRange ClampedRunRange() {
    const int32_t runs = std::max(TableRows[ParametricTableKind], 1);
    TRunRange range;
    range.First = std::clamp(FirstRun, 1, runs);
    range.Last = LastRun == 0 ? runs : std::clamp(LastRun, range.First, runs);
    return range;
}

void ClampRunRange() {
    const TRunRange range = ClampedRunRange();
    FirstRun = range.First;
    LastRun = range.Last;
}

void RunSolveTable(const std::string& text) {
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (!table || !MainModule) return;
    ClampRunRange();
    if (TableRows[ParametricTableKind] < 1) return;

    ResultWindowKind = ParametricTableKind + 3;
    TRunOutcome outcome;
    // CurrentRun is the run being solved while the runs go on, 0 again afterwards.
    TRunNumberScope currentRun(CurrentRun, FirstRun);
    RunLoop(*table, text, outcome, currentRun);
    RaiseModelEvent(ModelEvent::TableCellsChanged, ParametricTableKind);
    currentRun.Set(0);
    FreeIncidenceLists();
    CalcStopTick = platform::Ticks().TickCount();
    ReleaseProgressDialog();

    if (!outcome.WarningRuns.empty() && Preferences.ShowWarnings && ErrorCode <= 0) {
        SetMessageParam(1, outcome.WarningRuns);
        SetError(ErrTableRunWarnings);
    } else if (ErrorCode == 0 && !outcome.ToleranceRuns.empty()) {
        SetMessageParam(1, outcome.ToleranceRuns);
        ErrorCode = ErrTableRunsConstrained;
        ReportSolveError();
        ErrorCode = 0;
    }

    if (ErrorCode != 0 && !outcome.Reported) {
        if (outcome.CountsDiffer) {
            if (AutomationRun) return;
            const int32_t answer =
                ShowMessageDialog(CutCopy(MessageText + LoadMessageText(MsgShowDebugQuestion), 255), mkErrorYesNo, true,
                                  HelpTopicName(HelpTopic::DebugWindow));
            ErrorCode = 0;
            if (answer == platform::mrYes) {
                AnalyzeStructure();
                if (ErrorCode > 0) return;
                ResidualsAvailable = 1;
                MainWindow().ShowDebugWindow(0, 0);
            }
        } else {
            ReportSolveError();
        }
    }
    SolutionAvailable = 1;
    ValuesComputed = 1;
    table->Repaint();
    // The arrays of the last run, hidden until the user asks for them.
    MakeArraysTable(0);
}

}  // namespace qel
