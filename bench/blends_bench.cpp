// Times two blend calls of the refrigerant library at its exports, as the program
// loaded them, in calls per second (best of 3): the two-phase flash
// TXPH('R407C', P, h : T, x), whose every call runs the bubble and dew searches and
// the phase Newton, and HGTP('R410A', T, P), one cubic root and its enthalpy.
// R407C at 2 to 8 bar, a third of the way from its bubble to its dew enthalpy;
// R410A vapour from 280 K to 380 K at 1 to 5 bar.
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/BenchSession.h"
#include "bench/BenchTiming.h"
#include "core/libraries/ExternalRoutines.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr int kCalls = 500;
constexpr long double kError = -1.1E38;

// The library's text argument: a length byte, then the name.
struct TName {
    unsigned char bytes[256] = {};
    explicit TName(const char* name) {
        bytes[0] = static_cast<unsigned char>(std::strlen(name));
        std::memcpy(bytes + 1, name, bytes[0]);
    }
};

long double Call(TExternalFunction* f, const char* fluid, long double a, long double b) {
    TName text(fluid);
    TExternalArgNode second{b, nullptr}, first{a, &second};
    return f->EntryPoint(text.bytes, 255, 1, &first);
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "blends_bench")) return 1;
    TExternalFunction* hgtp = FindExternalFunction("HGTP");
    TExternalFunction* hbubp = FindExternalFunction("HBUBP");
    TExternalFunction* hdewp = FindExternalFunction("HDEWP");
    TExternalProcedure* txph = FindExternalProcedure("TXPH");
    // The library loads when a routine of it is first wanted.
    if (!hgtp || !hbubp || !hdewp || !txph || !BindExternalRoutine(*hgtp) || !BindExternalRoutine(*txph)) {
        std::fprintf(stderr, "blends_bench: the refrigerant library is not in USERLIB beside the program\n");
        return 1;
    }
    int failures = 0;
    // Two-phase enthalpies of R407C, found once before the timing.
    std::vector<long double> pressures(kCalls), enthalpies(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        pressures[i] = 2e5L + 6e5L * i / kCalls;
        TName text("R407C");
        TExternalArgNode p{pressures[i], nullptr};
        const long double hb = hbubp->EntryPoint(text.bytes, 255, 1, &p);
        const long double hd = hdewp->EntryPoint(text.bytes, 255, 1, &p);
        enthalpies[i] = (2 * hb + hd) / 3;
        failures += hb == kError || hd == kError;
    }
    const double flash = BestCallsPerSecond(kCalls, [&] {
        for (int i = 0; i < kCalls; ++i) {
            TName text("R407C");
            TExternalArgNode h{enthalpies[i], nullptr}, p{pressures[i], &h};
            TExternalArgNode x{-999, nullptr}, t{-999, &x};
            txph->EntryPoint(text.bytes, 255, 1, &p, &t);
            failures += t.Value == kError || x.Value == kError;
        }
    });
    std::vector<long double> vapour(kCalls);
    const double enthalpy = BestCallsPerSecond(kCalls, [&] {
        for (int i = 0; i < kCalls; ++i) vapour[i] = Call(hgtp, "R410A", 280 + 100.0L * i / kCalls, 1e5L + 4e5L * i / kCalls);
    });
    for (long double h : vapour) failures += h == kError;
    std::printf("blends_bench: %d states each\n", kCalls);
    std::printf("  TXPH('R407C', P, h : T, x), two-phase: %10.0f calls/s\n", flash);
    std::printf("  HGTP('R410A', T, P), vapour:           %10.0f calls/s\n", enthalpy);
    std::printf("  calls that gave the error value: %d\n", failures);
    return failures == 0 ? 0 : 1;
}
