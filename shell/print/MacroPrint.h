// The macro lines PRINT and PRINTSETUP: PRINT prints the named windows into one job
// (to the current printer, or to a PDF named after the document when no printer is
// installed); PRINTSETUP chooses the printer, orientation and copies.
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// U: the line upper-cased. Errors are left in ErrorCode (367 for a window that
// cannot be printed yet).
void MacroPrintCommand(TMacroRun& run, const std::string& U);
// line: the line as written (the printer's name keeps its case).
void MacroPrintSetupCommand(TMacroRun& run, const std::string& line);
// The line File Print Setup records.
std::string PrintSetupMacroLine(const std::string& printer, bool landscape, int32_t copies);

}  // namespace qel
