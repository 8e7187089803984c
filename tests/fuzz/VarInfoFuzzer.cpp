// Fuzz target: any bytes as a variable-information file (.VAR) are read into the
// variables of a small compiled model (numbers, a string, a module's variables) and
// must end in values or a message, never in a crash, a hang, an overrun or a leak.
// Built with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/varinfo_fuzzer -max_total_time=600 corpus/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/text/StringPool.h"
#include "windows/EquationTextBuffer.h"
#include "FuzzSession.h"

namespace {

const char* const Model =
    "MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\n"
    "CALL Pipe(2, Q : dP1)\r\nx = 2*y + 1\r\ny^2 = 4\r\nname$ = 'steel'\r\nz[1] = 1\r\nz[2] = x\r\n";

}  // namespace

QEL_FUZZ_SESSION("varinfo_fuzzer")

namespace {

// The model is compiled once per process, before the first input: compiling it for
// every input cost most of the target's time. Each input changes only the guesses,
// bounds, formats and units the file gives; the strings it pools are dropped again.
std::size_t CompiledPoolSize() {
    using namespace qel;
    session->Editor().SetRawText(Model);
    ClearErrorState();
    AbortRequested = 0;
    EquationsCompiled = 0;
    CompileEquations(session->Editor().Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    ClearErrorState();
    // Freed before the list of modules goes at exit, where the leak check would
    // otherwise find the module's record held by nothing.
    std::atexit([] { ResetModel(); });
    return StringPool.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    static const std::size_t poolSize = CompiledPoolSize();
    const std::vector<uint8_t> bytes(data, data + size);
    // Each module's lines: the main program's (the list's first), then the module's.
    for (TModuleRecord* module : ModuleList) {
        if (!module) continue;
        CurrentModule = module;
        ApplyVarInfoText(bytes, true, true, "fuzz.QEL");
        ClearErrorState();
    }
    CurrentModule = MainModule;
    StringPool.resize(poolSize);
    return 0;
}
