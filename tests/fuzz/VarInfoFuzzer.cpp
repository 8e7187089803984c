// Fuzz target: any bytes as a variable-information file (.VAR) are read into the
// variables of a small compiled model (numbers, a string, a module's variables) and
// must end in values or a message, never in a crash, a hang, an overrun or a leak.
// Built with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/varinfo_fuzzer -max_total_time=600 corpus/
#include <cstddef>
#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    session->Editor().SetRawText(Model);
    ClearErrorState();
    AbortRequested = 0;
    EquationsCompiled = 0;
    CompileEquations(session->Editor().Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    ClearErrorState();
    // Each module's lines: the main program's, then the module's.
    std::vector<TModuleRecord*> modules = ModuleList;
    modules.insert(modules.begin(), MainModule);
    for (TModuleRecord* module : modules) {
        if (!module) continue;
        CurrentModule = module;
        ApplyVarInfoText(std::vector<uint8_t>(data, data + size), true, true, "fuzz.QEL");
        ClearErrorState();
    }
    CurrentModule = MainModule;
    ResetModel();
    ClearStringPool();
    return 0;
}
