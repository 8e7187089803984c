/*
 * Prints windows, one kind at a time, into an open print job, and runs a whole job for a request.
 * RunPrintJob opens the job, passes each requested kind to PrintWindowKind and collects the words
 * from PrintMacroWord for the macro line; the PRINT macro command calls PrintWindowKind with a job
 * of its own. An abort state of 2 or more in the job stops the work between windows, lookup files
 * and lines. CheckBeforePrinting compiles the equations quietly without leaving an error behind.
 */
#include "shell/print/PrintRequest.h"

#include <functional>
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "diagram/view/DiagramButtons.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/view/PlotPrint.h"
#include "shell/MainFrameState.h"
#include "tables/TablePrint.h"
#include "windows/formatted/FormattedCommand.h"
#include "windows/formatted/FormattedPrint.h"
#include "windows/ChildWindow.h"
#include "windows/print/EquationPrint.h"
#include "windows/print/PrintJob.h"
#include "windows/print/ReportPrint.h"

namespace qel {

namespace {

// A table never starts in the last 6 lines of a page.
void KeepTableOffPageEnd(TPrintJob& job) {
    while (job.PrintJobOpen && job.PrintLine >= job.PrintLinesPerPage - 6 && job.PrintAbortState < 2) job.AdvancePrintLines(1);
}

}  // namespace

// Upper-cased, these words begin as MacroPrintCommand expects, so a recorded line can be played.
// The leading blank lets them be strung together; plot kinds start after 8, so kind 10 gives "
// PLOT2".
std::string PrintMacroWord(int32_t kind) {
    switch (kind) {
        case wkEquations: return " Equ";
        case wkSolution: return " Sol";
        case wkResiduals: return " Res";
        case wkFormatted: return " For";
        case wkParametric: return " Par";
        case wkArrays: return " Arr";
        case wkIntegral: return " Int";
        case wkLookup: return " Look";
        case wkDiagram: return " Diag";
        default: return IsPlotKind(kind) ? " PLOT" + std::to_string(kind - 8) : std::string();
    }
}

// A kind whose table or plot is absent prints nothing and raises no error; callers that want a
// message must check beforehand.
void PrintWindowKind(TPrintJob& job, int32_t kind, EquationWindowServices& editor) {
    switch (kind) {
        case wkEquations: PrintEquationText(job, editor.Text()); break;
        case wkSolution: PrintSolution(job); break;
        case wkResiduals: PrintResiduals(job); break;
        case wkFormatted:
            if (CheckForFormattedEquations(editor.Text())) PrintFormattedEquations(job);
            break;
        case wkParametric:
        case wkArrays:
        case wkIntegral:
            KeepTableOffPageEnd(job);
            if (TTableForm* table = TableFormOf(TagToTableKind(kind))) PrintTable(job, *table);
            break;
        case wkDiagram:
            diagram::PrintDiagramForJob(job);
            job.AdvancePrintLines(1);
            break;
        case wkLookup:
            job.AdvancePrintLines(1);
            KeepTableOffPageEnd(job);
            if (TTableForm* table = TableFormOf(LookupTableKind)) PrintTable(job, *table);
            // The abort state is asked before each file, so a long list ends soon after Abort.
            for (TLookupFile* file = LookupFiles; file && job.PrintAbortState < 2; file = file->Next) {
                if (!file->Selected) continue;
                job.AdvancePrintLines(1);
                KeepTableOffPageEnd(job);
                PrintLookupFile(job, *file);
            }
            break;
        default:
            if (TPlotWindow* plot = IsPlotKind(kind) ? PlotWindow(kind - 8) : nullptr; plot && plot->HasPlot()) {
                // Lines that follow their tables are brought up to date first (the
                // update itself stands still while a job prints).
                {
                    // The inner block ends this scope before the plot is drawn, so Printing has
                    // its former value again by then.
                    const TRunFlagScope updating(Printing, 0);
                    CheckHotWire(*plot);
                }
                PrintPlotWindow(job, *plot);
            }
            break;
    }
}

void CheckBeforePrinting(EquationWindowServices& editor) {
    if (DoingCalcs) return;
    // Kept aside and put back below, whatever the compile does to them: a check before printing
    // must not cost the user a solution.
    const uint8_t solved = SolutionAvailable, properties = PropertyFunctionsUsed;
    {
        const CalculationScope running;
        const TRunFlagScope quiet(QuietCheck, 1);
        ErrorCode = 0;
        EnsureEquationsCompiled(editor.Text(), 0);
    }
    // Cleared again because equations that do not compile may still be printed.
    ErrorCode = 0;
    SolutionAvailable = solved;
    PropertyFunctionsUsed = properties;
}

bool RunPrintJob(platform::PrintDevice& device, const TPrintRequest& request, EquationWindowServices& editor,
                 const std::function<bool()>& aborted, std::string& printed) {
    // Emptied first, so a job that never opens leaves no words for the macro line.
    printed.clear();
    TPrintJob job;
    // The job's Abort is asked between the lines and pages of every window too.
    job.PrintAbortPoll = aborted;
    job.PrintDocumentFile = request.DocumentFile;
    job.PrintPreviewMode = request.Preview ? 1 : 0;
    Printing = 1;
    bool open = false;
    try {
        // Only an exception is announced here; a plain false returns without a message from this
        // function.
        open = job.BeginPrintJob(device, request.Title, request.Copies);
    } catch (...) {
        ShowMessageDialog(LoadMessageText(ErrPrinterException), mkError, true);
    }
    if (!open) {
        Printing = 0;
        return false;
    }
    bool anything = false;
    for (int32_t kind : request.Kinds) {
        if (job.PrintStopped()) break;
        // Breaks fall between windows only: three windows get two, with none before the first.
        if (anything && request.PageBreaks) job.NewPrintPage();
        // Asked again because starting a page can itself take up an Abort.
        if (job.PrintAbortState >= 2) break;
        PrintWindowKind(job, kind, editor);
        // These kinds end without a spacing line of their own here, unlike the diagram, which
        // advances inside PrintWindowKind.
        if (kind == wkEquations || kind == wkSolution || kind == wkResiduals) job.AdvancePrintLines(1);
        // Added once the window's printing returns, so windows never reached after an Abort are
        // not recorded.
        printed += PrintMacroWord(kind);
        anything = true;
    }
    // Tells the job whether it was aborted. Printing is reset before the failure message is shown,
    // so the dialog does not run with it set.
    const bool ended = job.EndPrintJob(job.PrintAbortState >= 2);
    Printing = 0;
    if (!ended) {
        const std::string failure = device.FailureText();
        ShowMessageDialog(LoadMessageText(ErrPrinterException) + (failure.empty() ? "" : "\n\n" + failure), mkError,
                          true);
        return false;
    }
    return true;
}

}  // namespace qel
