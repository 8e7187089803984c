#include "solver/CalculationProgress.h"

#include <algorithm>
#include <utility>
#include "core/base/LocaleSettings.h"
#include "core/errors/NotSolvingMessages.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "core/model/ModelRecords.h"
#include "core/model/ModelStore.h"
#include "core/text/NumberFormat.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "solver/CalculationGlobals.h"
#include "solver/MinMaxSettings.h"
#include "solver/eval/FloatingPointFaults.h"
#include "solver/newton/BlockSolver.h"

namespace qel {

using platform::ProgressItem;

TProgressDlg* ProgressDlg = nullptr;

namespace {

constexpr TNumberFormat FigureFormat{FormatExponential, 4};
constexpr TNumberFormat IntegrationValueFormat{FormatAutomatic, 4};
constexpr int32_t MaxIntegrationEntries = 6;

uint32_t Now() { return platform::Ticks().TickCount(); }

// Milliseconds from then to now, right across a wrap of the tick count.
int32_t TicksSince(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

const TVariableRecord* MainVariable(int32_t index) {
    if (!MainModule || index < 1 || index >= static_cast<int32_t>(MainModule->Variables.size()))
        return nullptr;
    return MainModule->Variables[index];
}

std::string ObjectiveName() {
    const TVariableRecord* v = MainVariable(MinMaxSettings.ObjectiveVar);
    return v ? v->Name : std::string();
}

int32_t IndependentCount() { return std::clamp<int32_t>(MinMaxSettings.NumIndependent, 0, MaxIndependentVariables); }

int32_t IntegrationCount() {
    return MainModule ? std::clamp<int32_t>(MainModule->NumIntegrals, 0, MaxIntegrationEntries) : 0;
}

}  // namespace

std::string ElapsedTimeText(int32_t tenths) {
    if (tenths < 0) tenths = 0;  // a clock that went back shows no time rather than garbage
    const std::string digits = std::to_string(tenths);
    return digits.substr(0, digits.size() - 1) + DecimalSeparator + digits.back() + " sec";
}

std::string ProgressSummaryText(const TModuleRecord* module) {
    int32_t equations = 0;
    int32_t blocks = 0;
    if (module) {
        bool settledBefore = false;  // equations solved before blocking count as one more block
        for (const TEquationRecord* e = module->FirstEquation; e; e = e->Next) {
            ++equations;
            if (e->BlockNumber <= 0) settledBefore = true;
        }
        blocks = module->BlockCount + (settledBefore ? 1 : 0);
    }
    return std::to_string(equations) + (equations == 1 ? " equation in " : " equations in ") +
           std::to_string(blocks) + " block" + (blocks >= 2 ? "s" : " ");
}

TProgressDlg::TProgressDlg(std::unique_ptr<platform::ProgressWindow> window) : window_(std::move(window)) {
    if (!window_) window_ = std::make_unique<platform::HeadlessProgressWindow>();
    FormCreate();
}

TProgressDlg::~TProgressDlg() {
    window_->SetBusyCursor(false);
    window_->Hide();
}

void TProgressDlg::SetText(ProgressItem item, const std::string& text) { window_->SetText(item, text); }
void TProgressDlg::SetVisible(ProgressItem item, bool visible) { window_->SetItemVisible(item, visible); }

void TProgressDlg::FormCreate() {
    window_->SetCaption("Calculation Progress");
    SetText(ProgressItem::SubProgram, "");
    SetText(ProgressItem::BlockL, "Block ");
    SetText(ProgressItem::IterLabel, "Iteration");
    SetText(ProgressItem::TimeV, "Elapsed time = ");
    SetText(ProgressItem::Residual, "Maximum residual = ");
    SetText(ProgressItem::VarChange, "Maximum variable change = ");
    SetText(ProgressItem::FuncCalls, "Function calls = ");
    SetText(ProgressItem::Abort, "Abort");
    SetText(ProgressItem::Continue, "Continue");
    SetVisible(ProgressItem::Summary, false);
    SetVisible(ProgressItem::Continue, false);

    // The integration variables are counted by the caller before the dialog is made
    // (the dispatcher and Solve Table assign them first).
    if (MinMaxMode) {
        gridKind_ = GridKind::MinMax;
        gridRows_ = IndependentCount();
        SetText(ProgressItem::GridLabel1, "Independent Variable");
    } else if (IntegrationCount() > 0) {
        gridKind_ = GridKind::Integration;
        gridRows_ = IntegrationCount();
        SetText(ProgressItem::GridLabel1, "Integration Variable");
    } else {
        gridKind_ = GridKind::None;
        gridRows_ = 0;
    }
    const bool grid = gridKind_ != GridKind::None;
    if (grid) SetText(ProgressItem::GridLabel2, "Value");
    SetVisible(ProgressItem::Grid, grid);
    SetVisible(ProgressItem::GridLabel1, grid);
    SetVisible(ProgressItem::GridLabel2, grid);
    if (grid) RedrawGrid();
}

void TProgressDlg::Show() {
    if (AutomationRun) return;
    window_->Show();
    FormActivate();
}

void TProgressDlg::FormActivate() {
    if (AutomationRun) window_->Hide();
    Activated = 1;
    ContinuePressed = 0;
    SetVisible(ProgressItem::Continue, false);
    SetVisible(ProgressItem::Abort, true);
    window_->SetBusyCursor(true);
    ForceDraw = 0;
    Finished = 0;
    CalcStartTick = Now();
    if (CurrentModule) {
        CurrentModule->Iteration = 1;
        CurrentModule->CurrentBlock = 0;
        CurrentModule->MaxResidual = 0;
        CurrentModule->MaxChange = 0;
    }
    SetVisible(ProgressItem::Summary, false);
    SetVisible(ProgressItem::FuncCalls, false);
    SetVisible(ProgressItem::FuncCallsV, false);
    Title.clear();
    const bool minMax = MinMaxMode != 0;
    for (ProgressItem item : {ProgressItem::IterLabel, ProgressItem::Residual, ProgressItem::ResidualV,
                              ProgressItem::VarChange, ProgressItem::VarChangeV})
        SetVisible(item, !minMax);
    for (ProgressItem item : {ProgressItem::BlockL, ProgressItem::BlockV, ProgressItem::LabelRight})
        SetVisible(item, !minMax);
    SetVisible(ProgressItem::MinMaxVar, minMax);
    SetVisible(ProgressItem::MinMaxVal, minMax);
    if (minMax) {
        const std::string name = ObjectiveName();
        SetText(ProgressItem::MinMaxVar, name + " = ");
        Title = (MinMaxRun.Sign >= 0 ? "Minimization of " : "Maximization of ") + name;
        window_->SetCaption(Title);
        SetVisible(ProgressItem::FuncCalls, true);
        SetVisible(ProgressItem::FuncCallsV, true);
    }
}

void TProgressDlg::FormDeactivate() { Activated = 0; }

void TProgressDlg::FormPaint() { Draw(); }

void TProgressDlg::AbortClick() { AbortRequested = 1; }

void TProgressDlg::ContinueClick() { ContinuePressed = 1; }

void TProgressDlg::HandleEvents() {
    const platform::ProgressEvents e = window_->TakeEvents();
    if (e.deactivated) FormDeactivate();
    // Coming back to the front only marks the form active: the clock and the block
    // figures were reset when it was shown and must not restart mid-calculation.
    if (e.activated) Activated = 1;
    if (e.abortClicked) AbortClick();
    if (e.continueClicked) ContinueClick();
}

void TProgressDlg::ProcessMessages() {
    {
        // The desktop's event loop may leave a floating-point flag raised; a redraw
        // while a MODULE is solved inside an equation's evaluation must not pass for a
        // fault of that equation.
        TFloatingPointFlagsKept kept;
        window_->ProcessMessages();
    }
    HandleEvents();
}

void TProgressDlg::RedrawGrid() {
    std::vector<platform::ProgressGridRow> rows;
    rows.reserve(gridRows_);
    for (int32_t r = 0; r < gridRows_; ++r) rows.push_back({GridDrawCell(0, r), GridDrawCell(1, r)});
    window_->SetGridRows(rows);
}

std::string TProgressDlg::GridDrawCell(int32_t column, int32_t row) const {
    if (row < 0 || row >= gridRows_ || column < 0 || column > 1) return {};
    const TVariableRecord* v = nullptr;
    TNumberFormat format = IntegrationValueFormat;
    if (gridKind_ == GridKind::MinMax) {
        if (row >= IndependentCount()) return {};
        v = MainVariable(MinMaxSettings.Independent[row]);
        if (v) format = v->Format;
    } else if (gridKind_ == GridKind::Integration) {
        if (row >= IntegrationCount()) return {};
        // The integration variable's value is the loop's current point while it steps.
        v = MainVariable(MainModule->Integrals[row].Variable);
    }
    if (!v) return {};
    return column == 0 ? v->Name : FormatNumber(v->Value, format);
}

void TProgressDlg::ShowFigures(const TModuleRecord& module) {
    SetText(ProgressItem::BlockV, std::to_string(module.CurrentBlock) + "   ");
    SetText(ProgressItem::LabelRight, std::to_string(module.Iteration));
    SetText(ProgressItem::ResidualV, FormatNumberStrict(module.MaxResidual, FigureFormat) + " ");
    SetText(ProgressItem::VarChangeV, FormatNumberStrict(module.MaxChange, FigureFormat) + " ");
}

void TProgressDlg::Draw() {
    if (AutomationRun) return;
    NowTick = Now();
    if (!(TicksSince(NowTick, ProgressTick) > ProgressRedrawIntervalMs || ForceDraw ||
          CalcStartTick == ProgressTick))
        return;
    if (!Activated) {
        window_->BringToFront(false);
        Activated = 1;
        window_->SetBusyCursor(true);
    }
    // Abort clicks arrive here.
    ProcessMessages();

    const bool minMax = MinMaxMode != 0;
    if (CurrentRun > 0)
        window_->SetCaption((minMax ? Title : std::string("Calculation progress")) + " in Run " +
                            std::to_string(CurrentRun));
    const bool ctrl = IsCtrlDown();
    if (ModuleList.size() < 2)
        SetText(ProgressItem::SubProgram, "");
    else if (CurrentModule == MainModule || ctrl || !CurrentModule)
        SetText(ProgressItem::SubProgram, "Main program");
    else
        SetText(ProgressItem::SubProgram, CurrentModule->Name);

    if (Finished) NowTick = CalcStopTick;
    ProgressTick = NowTick;

    if (minMax) {
        SetText(ProgressItem::FuncCallsV, std::to_string(MinMaxRun.FunctionCalls) + " ");
        RedrawGrid();
        std::string best;
        if (MinMaxRun.BestValue != BlankValue) {
            const TVariableRecord* objective = MainVariable(MinMaxSettings.ObjectiveVar);
            best = FormatNumber(MinMaxRun.BestValue * MinMaxRun.Sign, objective ? objective->Format : TNumberFormat{});
        }
        SetText(ProgressItem::MinMaxVal, best + " ");
    } else {
        if (IntegrationCount() > 0) RedrawGrid();
        const TModuleRecord* module = ctrl ? MainModule : CurrentModule;
        if (!module) module = MainModule;
        if (module) ShowFigures(*module);
    }
    SetText(ProgressItem::Seconds, ElapsedTimeText(TicksSince(NowTick, CalcStartTick) / 100));
    if (Finished) window_->SetCaption("Calculations Completed");
}

void TProgressDlg::WaitEvent() {
    ForceDraw = 1;
    CalcStopTick = Now();
    Draw();

    // Automatic runs (command-line macros, DDE, diagram buttons, the Macro window)
    // go straight on: nobody is there to press Continue.
    bool summaryShown = false;
    if (!AutomationRun && !MacroExecuting && !CalcFromDiagram) {
        SetVisible(ProgressItem::Abort, false);
        SetVisible(ProgressItem::Continue, true);
        for (ProgressItem item : {ProgressItem::FuncCalls, ProgressItem::FuncCallsV, ProgressItem::LabelRight,
                                  ProgressItem::SubProgram, ProgressItem::IterLabel, ProgressItem::BlockL,
                                  ProgressItem::BlockV})
            SetVisible(item, false);
        std::string summary = ProgressSummaryText(CurrentModule);
        if (MinMaxMode) summary += " - " + std::to_string(MinMaxRun.FunctionCalls) + " iterations";
        SetText(ProgressItem::Summary, summary);
        SetVisible(ProgressItem::Summary, true);
        window_->BringToFront(true);
        window_->SetBusyCursor(false);
        ProcessMessages();
        ContinuePressed = 0;
        summaryShown = window_->Displays();
    }

    // Wait for Continue only where the summary and its button can be seen.
    if (summaryShown && !UncertaintyMode) {
        const uint32_t waitStart = Now();
        while (!ContinuePressed && !AbortRequested) {
            const int32_t waited = TicksSince(Now(), waitStart);
            if (waited > ProgressContinueWaitMs) break;
            window_->WaitForMessages(static_cast<uint32_t>(ProgressContinueWaitMs - std::max(waited, 0) + 1));
            HandleEvents();
        }
    }
    ForceDraw = 0;
}

TProgressObserver::~TProgressObserver() {
    if (owns_) Release(false);
}

void TProgressObserver::Progress(const TSolveProgress& p) {
    if (p.Event == TSolveEvent::Started) {
        // The top solve of the main program makes the dialog unless a table keeps one.
        if (!p.Nested && !ProgressDlg && p.Run <= 0 && p.Module == MainModule) {
            CreateProgressDialog()->Show();
            owns_ = true;
            // The uncertainty propagation shows its figures from the start.
            if (UncertaintyMode) ProgressDlg->ForceDraw = 1;
        }
        return;
    }
    TProgressDlg* dlg = ProgressDlg;
    if (!dlg) return;
    dlg->Integrating = p.Integrating ? 1 : 0;
    switch (p.Event) {
        case TSolveEvent::BlocksStarting:
            if (!p.Integrating && !MinMaxMode && p.Module == MainModule) {
                dlg->ForceDraw = 1;
                dlg->Draw();
            }
            break;
        case TSolveEvent::BlockStarted:
            dlg->ForceDraw = 0;
            break;
        case TSolveEvent::Step:
            dlg->Draw();
            break;
        case TSolveEvent::NoBlocks:
            dlg->ForceDraw = 0;
            dlg->Draw();
            break;
        default:
            break;
    }
}

void TProgressObserver::Release(bool succeeded) {
    owns_ = false;
    if (succeeded && ProgressDlg) {
        ProgressDlg->ForceDraw = 1;
        ProgressDlg->Finished = 1;
        // The solution's largest residual is what the summary shows.
        if (!MinMaxMode) FindLargestResidual();
        ProgressDlg->Draw();
        ProgressDlg->WaitEvent();
    } else {
        // No Continue wait follows a failed or stopped calculation: it ends here, and
        // the time the user then spends on the error message is not part of it.
        CalcStopTick = Now();
    }
    ReleaseProgressDialog();
}

namespace {

std::string TrimmedQuestion(std::string question) {
    question.erase(0, question.find_first_not_of(' '));
    return question;
}

}  // namespace

bool TProgressObserver::ContinueAfterNotConverged(const TSolveSummary& attempt) {
    // The dialog of a solve that failed to converge goes; one kept over a table or a
    // search only steps aside while the question is up.
    if (owns_ && !attempt.Nested) Release(false);
    std::string text = LoadMessageText(ErrNotConverged);
    if (attempt.Run > 0)
        text = "Run " + std::to_string(attempt.Run % 100000) + text.substr(std::min<std::size_t>(11, text.size()));
    // The block that did not converge is named before the question.
    if (const std::string block = ErrorDetailOf(ErrNotConverged); !block.empty()) {
        const std::string statement = WithoutClosingQuestion(text);
        text = statement + "\n" + block + "\n" + TrimmedQuestion(text.substr(statement.size()));
    }
    if (ProgressDlg) ProgressDlg->Window().Hide();
    // The box stands alone (the progress window has stepped aside): F1 opens what to try.
    const bool goOn = ShowMessageDialogFor(ErrNotConverged, text, mkWarningOKCancel, true,
                                           HelpTopicName(HelpTopic::SolverMessages)) == platform::mrOK;
    if (goOn && ProgressDlg) ProgressDlg->Window().Show();
    return goOn;
}

void TProgressObserver::Finished(const TSolveSummary& summary) {
    if (!owns_ || summary.Nested) return;
    // Uncertainty propagation has no closing summary to wait on.
    Release(summary.Converged() && !UncertaintyMode);
}

void TProgressObserver::MemoryShort() {
    // A search keeps its dialog: it shows the best point so far.
    if (MinMaxMode) return;
    owns_ = false;
    ReleaseProgressDialog();
}

TProgressDlg* CreateProgressDialog() {
    ReleaseProgressDialog();
    ProgressDlg = new TProgressDlg(platform::CreateProgressWindow());
    return ProgressDlg;
}

void ReleaseProgressDialog() {
    delete ProgressDlg;
    ProgressDlg = nullptr;
}

}  // namespace qel
