// Fuzz target: any bytes as the Equations text are compiled (twice, the second time
// through the re-use of unchanged statements) and must end in a message, never in
// a crash, a hang, an overrun or a leak. The first byte 0x01 selects the decimal
// comma. $INCLUDE names resolve against the current folder: run it from an empty
// one. Built with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/compile_fuzzer -max_len=60001 -max_total_time=300 corpus/
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CharacterSets.h"
#include "core/text/DisplayNames.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "windows/EquationTextBuffer.h"
#include "FuzzSession.h"

namespace {

// The Equations window holds at most 60,000 characters; one more tests the edge.
constexpr std::size_t kMaxText = 60001;

}  // namespace

QEL_FUZZ_SESSION("compile_fuzzer")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    bool comma = false;
    if (size > 0 && data[0] == 0x01) {
        comma = true;
        ++data;
        --size;
    }
    if (size > kMaxText) size = kMaxText;
    DecimalSeparator = comma ? ',' : '.';
    FileDecimalChar = DecimalSeparator;
    BuildCharacterSets(DecimalSeparator);

    session->Editor().SetRawText(std::string(reinterpret_cast<const char*>(data), size));
    for (int pass = 0; pass < 2; ++pass) {
        ClearErrorState();
        AbortRequested = 0;
        EquationsCompiled = 0;
        CompileEquations(session->Editor().Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    }
    ClearErrorState();
    ResetModel();
    return 0;
}
