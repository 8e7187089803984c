// Fuzz target: any bytes as a macro file are read into lines and run as the Macro
// window runs them (the first error ends the run), with two parameters for "%%n",
// and must end in a message or at the last line, never in a crash, a hang, an
// overrun or a leak. A line naming a folder ("/" or "\") is left blank, so that every
// file a command reads or writes lies in the empty folder the target runs in, and so
// is a line with a number of six digits or more: a table of millions of cells is a
// size the program allows and the fuzzer's memory limit does not. Built
// with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/macro_fuzzer -max_total_time=600 corpus/
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"
#include "shell/macros/MacroHost.h"
#include "shell/macros/MacroRun.h"
#include "shell/macros/MacroText.h"
#include "solver/CalculationGlobals.h"
#include "FuzzSession.h"

namespace {

// Few lines are enough to reach every command; a long run of SOLVE lines only costs time.
constexpr std::size_t MaxLines = 40;

bool HasLongNumber(const std::string& line) {
    int digits = 0;
    for (const char c : line) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits >= 6) return true;
    }
    return false;
}

}  // namespace

QEL_FUZZ_SESSION("macro_fuzzer")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    TMacroRequest request;
    request.name = MacroWindowName;
    request.windowLines = MacroFileLines(std::vector<uint8_t>(data, data + size));
    if (request.windowLines.size() > MaxLines) request.windowLines.resize(MaxLines);
    for (std::string& line : request.windowLines)
        if (line.find_first_of("/\\") != std::string::npos || HasLongNumber(line)) line = " ";
    request.parameters = {"2", "x"};
    {
        MacroHost host(session->Editor());
        RunMacro(host, request);
    }
    MacroExecuting = 0;
    AbortRequested = 0;
    ClearErrorState();
    ResetModel();
    ClearStringPool();
    return 0;
}
