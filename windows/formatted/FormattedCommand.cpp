/*
 * Compiles the equation text with QuietCheck set for the length of the call and reports whether
 * ErrorCode stayed zero.
 */
#include "windows/formatted/FormattedCommand.h"

#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"

namespace qel {

bool CheckForFormattedEquations(const std::string& equationText) {
    const uint8_t solved = SolutionAvailable;
    AbortRequested = 0;
    ErrorCode = 0;
    {
        const TRunFlagScope quiet(QuietCheck, 1);
        EnsureEquationsCompiled(equationText, 0);
    }
    if (ErrorCode != 0) return false;
    // Only success gets here; after an error the flag stays as the compile left it.
    SolutionAvailable = solved;
    return true;
}

}  // namespace qel
