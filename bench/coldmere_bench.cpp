// Times the refrigerant library's HGTP('R22', T, P) and the procedure
// TVHP('R22', H, P : T, V), in calls per second (best of 3): called directly at the
// library's exports as the program loaded them, and through the program's external
// call path in a solved model of many such calls (compiling included). Superheated
// R22 states from 260 K to 360 K and 1 to 3 bar.
#include <cstdio>
#include <string>
#include <vector>
#include "bench/BenchSession.h"
#include "bench/BenchTiming.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr int kCalls = 2000;
// The library's error value is a double widened at the export.
constexpr long double kError = -1.1E38;

long double Temperature(int i) { return 260 + 100.0L * i / kCalls; }
long double Pressure(int i) { return 1e5L + 2e5L * i / kCalls; }

struct TText {
    unsigned char bytes[256] = {};
    TText() {
        bytes[0] = 3;
        bytes[1] = 'R', bytes[2] = '2', bytes[3] = '2';
    }
};

// Seconds of the best of three solves of the model text.
double BestSolveSeconds(HeadlessSession& session, const std::string& text) {
    double best = -1;
    for (int round = 0; round < 3; ++round) {
        session.Editor().SetText(text);
        ClearErrorState();
        const double t0 = BenchCpuSeconds();
        CompileEquations(session.Editor().Text(), TCompileOptions{.Intent = TCompileIntent::Solve});
        const double seconds = (BenchCpuSeconds() - t0);
        if (ErrorCode != 0) {
            std::fprintf(stderr, "coldmere_bench: the model stopped with error %d: %s\n", ErrorCode,
                         (ErrorCode == ErrComposedText ? MessageText : LoadMessageText(ErrorCode)).c_str());
            return -1;
        }
        if (best < 0 || seconds < best) best = seconds;
    }
    return best;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "coldmere_bench")) return 1;
    TExternalFunction* hgtp = FindExternalFunction("HGTP");
    TExternalProcedure* tvhp = FindExternalProcedure("TVHP");
    // The library loads when a routine of it is first wanted.
    if (!hgtp || !tvhp || !BindExternalRoutine(*hgtp) || !BindExternalRoutine(*tvhp)) {
        std::fprintf(stderr, "coldmere_bench: the refrigerant library is not in USERLIB beside the program\n");
        return 1;
    }

    // Directly at the exports.
    std::vector<long double> enthalpies(kCalls);
    int failures = 0;
    const double directFunction = BestCallsPerSecond(kCalls, [&] {
        for (int i = 0; i < kCalls; ++i) {
            TText text;
            TExternalArgNode p{Pressure(i), nullptr}, t{Temperature(i), &p};
            enthalpies[i] = hgtp->EntryPoint(text.bytes, 255, 1, &t);
        }
    });
    for (long double h : enthalpies) failures += h == kError;
    const double directProcedure = BestCallsPerSecond(kCalls, [&] {
        for (int i = 0; i < kCalls; ++i) {
            TText text;
            TExternalArgNode p{Pressure(i), nullptr}, h{enthalpies[i], &p};
            TExternalArgNode v{-999, nullptr}, t{-999, &v};
            tvhp->EntryPoint(text.bytes, 255, 1, &h, &t);
            failures += t.Value == kError;
        }
    });

    // Through a solved model.
    const std::string n = std::to_string(kCalls);
    const std::string functionModel = "DUPLICATE i=1," + n + "\r\n  h[i] = HGTP('R22', 260 + 100*i/" + n +
                                      ", 1E5 + 2E5*i/" + n + ")\r\nEND\r\n";
    std::string procedureModel = "DUPLICATE i=1," + n + "\r\n  CALL TVHP('R22', H[i], P[i] : T[i], V[i])\r\nEND\r\n";
    for (int i = 0; i < kCalls; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "H[%d] = %.10Lg\r\nP[%d] = %.10Lg\r\n", i + 1, enthalpies[i], i + 1,
                      Pressure(i));
        procedureModel += line;
    }
    const double functionSeconds = BestSolveSeconds(session, functionModel);
    const double procedureSeconds = BestSolveSeconds(session, procedureModel);

    std::printf("coldmere_bench: R22, %d superheated states\n", kCalls);
    std::printf("  HGTP, at the export:        %10.0f calls/s\n", directFunction);
    std::printf("  TVHP, at the export:        %10.0f calls/s\n", directProcedure);
    if (functionSeconds > 0)
        std::printf("  HGTP, in a solved model:    %10.0f calls/s (compiling included)\n", kCalls / functionSeconds);
    if (procedureSeconds > 0)
        std::printf("  TVHP, in a solved model:    %10.0f calls/s (compiling included)\n", kCalls / procedureSeconds);
    std::printf("  calls that gave the error value: %d\n", failures);
    return functionSeconds > 0 && procedureSeconds > 0 ? 0 : 1;
}
