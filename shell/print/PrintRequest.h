// A print request and its job: one print job of chosen windows, as the Print dialog and the macro PRINT command
// run it: each window through its own print routine, one after the other on the same
// pages (or each on a new page), a table never starting in the last 6 lines of a page.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/base/ShellServices.h"
#include "platform/PrintDevice.h"

namespace qel {

class TPrintJob;

struct TPrintRequest {
    std::vector<int32_t> Kinds;  // window kinds in the dialog's order
    bool PageBreaks = false;     // each window after the first on a new page
    int32_t Copies = 1;
    std::string Title;
    std::string DocumentFile;    // for the page headers
    bool Preview = false;        // the job goes to the preview
};

// The macro word of a window kind: " Equ", " Sol", ... (empty for none).
std::string PrintMacroWord(int32_t kind);

// The check before File Print: the compiled model brought up to date for what prints,
// the solution and the note that property functions were used kept; an error found
// waits, unshown, for the next command. Nothing while a calculation runs.
void CheckBeforePrinting(EquationWindowServices& editor);

// Opens the job on the device, prints the request's windows and ends the job.
// aborted is asked before each window (the progress box's Abort and keys). Returns
// false when the job could not begin or end (its message is shown); printed gets the
// recorded words of what was printed.
bool RunPrintJob(platform::PrintDevice& device, const TPrintRequest& request, EquationWindowServices& editor,
                 const std::function<bool()>& aborted, std::string& printed);
// Prints one window into the open job (no job handling).
void PrintWindowKind(TPrintJob& job, int32_t kind, EquationWindowServices& editor);

}  // namespace qel
