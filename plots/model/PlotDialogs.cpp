/*
 * Keeps one shared set of dialog callbacks and passes each request to the matching one; with none
 * installed the answer is false, as for a dialog not ended with OK.
 */
#include "plots/model/PlotDialogs.h"

#include "core/base/SingletonResets.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

namespace {

TPlotDialogEntries& Entries() {
    static TPlotDialogEntries entries;
    // Being static, this registers the reset once, on the first call.
    [[maybe_unused]] static const bool reset = RegisterSingletonReset("PlotDialogEntries", [] { entries = {}; });
    return entries;
}

}  // namespace

void SetPlotDialogEntries(TPlotDialogEntries entries) { Entries() = std::move(entries); }
const TPlotDialogEntries& PlotDialogEntries() { return Entries(); }

bool OpenModifyAxisDialog(int32_t window, int32_t axis) {
    return Entries().OpenModifyAxisDialog ? Entries().OpenModifyAxisDialog(window, axis) : false;
}

bool OpenModifyPlotDialog(int32_t window) {
    return Entries().OpenModifyPlotDialog ? Entries().OpenModifyPlotDialog(window) : false;
}

}  // namespace qel
