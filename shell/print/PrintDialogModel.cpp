/*
 * Decides which windows the Print dialog offers and proposes, and turns the user's choice into a
 * print request. Activate sets the boxes from the present windows and then lets PrintStates
 * override the proposal; Request writes the final choice back to PrintStates, which the next
 * Activate reads. The order of the boxes carries through to the request's kinds, and so to the
 * pages.
 */
#include "shell/print/PrintDialogModel.h"

#include "core/base/RunState.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "diagram/model/DiagramModel.h"
#include "plots/model/PlotWindowModel.h"
#include "tables/TableForm.h"
#include "windows/ChildWindow.h"

namespace qel {

TPrintDialogModel::TPrintDialogModel() {
    // The order of creation, which is the order of printing.
    boxes_ = {{wkDiagram, "Diagram"},
              {wkEquations, "Equations"},
              {wkFormatted, "Formatted Equations"},
              {wkSolution, "Solution"},
              {wkArrays, "Arrays"},
              {wkResiduals, "Residuals"},
              {wkParametric, "Parametric Table"},
              {wkLookup, "Lookup Table/Files"}};
    // The caption of a plot box is the bare window number. The last three values are Enabled,
    // Checked and Built.
    for (int32_t n = 1; n <= 10; ++n) boxes_.push_back({PlotWindowKind(n), std::to_string(n), false, false, true});
    boxes_.push_back({wkIntegral, "Integral Table"});
}

TPrintBox* TPrintDialogModel::Box(int32_t kind) {
    for (TPrintBox& box : boxes_)
        if (box.Kind == kind) return &box;
    return nullptr;
}

void TPrintDialogModel::Activate() {
    for (TPrintBox& box : boxes_) {
        const int16_t remembered = PrintStates[static_cast<std::size_t>(box.Kind)];
        // Cleared first, so each continue below leaves its box disabled and unchecked.
        box.Enabled = box.Checked = false;
        if (!box.Built) continue;
        if (box.Kind == wkIntegral) {
            TTableForm* table = TableFormOf(IntegralTableKind);
            // Put back before the table is looked up, or a run number from an earlier showing
            // would remain.
            box.Caption = "Integral Table";
            if (!table) continue;
            if (table->RunSelector.Visible) box.Caption = "Integral Table (Run " + std::to_string(table->RunSelector.Value) + ")";
            box.Enabled = box.Checked = true;
        } else if (box.Kind == wkLookup) {
            const bool table = TableFormOf(LookupTableKind) != nullptr;
            if (!table && LookupFiles == nullptr) continue;
            box.Enabled = true;
            // With lookup files but no table the box can be chosen but is not proposed.
            box.Checked = table && !Distributable;
            // Skips the override at the end of the loop, so a remembered choice does not check the
            // box in this mode.
            if (remembered == 1 && Distributable) continue;
        } else if (IsPlotKind(box.Kind)) {
            // A plot window prints while it holds a plot; a shown one is proposed.
            const TPlotWindow* plot = PlotWindow(box.Kind - PlotWindowKind(0));
            if (!plot || !plot->HasPlot()) continue;
            box.Enabled = true;
            box.Checked = plot->Shown();
        } else {
            ChildWindow* w = WindowOfKind(box.Kind);
            if (!w) continue;
            // A hidden Solution or Residuals window is offered only when there is a solution or
            // computed values; a shown one is offered regardless.
            if ((box.Kind == wkSolution || box.Kind == wkResiduals) && !SolutionAvailable && !ValuesComputed &&
                !w->Shown())
                continue;
            box.Enabled = true;
            box.Checked = w->Shown();
        }
        // Only 0 and 1 override; another value keeps the proposal made from the windows.
        if (remembered == 0) box.Checked = false;
        if (remembered == 1) box.Checked = true;
    }
}

bool TPrintDialogModel::Chosen(int32_t kind) const {
    for (const TPrintBox& box : boxes_)
        if (box.Kind == kind) return box.Enabled && box.Checked;
    return false;
}

bool TPrintDialogModel::DiagramWindowsToAsk() const {
    return !diagramAsked_ && Chosen(wkDiagram) && !diagram::Diagram().HotAreas.empty();
}

TPrintRequest TPrintDialogModel::Request(bool pageBreaks, int32_t copies, const std::string& documentFile) {
    // Its only window, whatever an earlier choice among windows since gone said.
    if (Chosen(wkDiagram) && diagram::Diagram().HotAreas.empty()) diagram::Diagram().Main.PrintChosen = true;
    TPrintRequest request;
    request.PageBreaks = pageBreaks;
    // Held to 1 to 999: 0 becomes 1 and 5000 becomes 999.
    request.Copies = copies < 1 ? 1 : copies > 999 ? 999 : copies;
    request.DocumentFile = documentFile;
    request.Title = documentFile.empty() ? "(Untitled)" : documentFile;
    for (const TPrintBox& box : boxes_) {
        const bool chosen = Chosen(box.Kind);
        // Each box is written, a disabled one as 0, so the next Activate starts with it unchecked.
        PrintStates[static_cast<std::size_t>(box.Kind)] = chosen ? 1 : 0;
        if (chosen) request.Kinds.push_back(box.Kind);
    }
    return request;
}

}  // namespace qel
