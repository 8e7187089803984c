// Times the costliest transport call of the high-accuracy fluids as an equation's
// property call reaches it: Conductivity(CarbonDioxide, T=, P=) within a few kelvin
// and a megapascal of the critical point, where the critical enhancement flashes up to
// ten neighbouring states, and Viscosity(Propane_ha, T=, P=) over gas and liquid.
// Prints calls per second (best of 3) and the number of calls that failed.
#include <cstdio>
#include <memory>
#include "bench/BenchTiming.h"
#include "bench/BenchUnits.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFluids.h"
#include "properties/factory/FluidObjectFactory.h"

namespace {

using namespace qel;
using TOperation = Extended (TFluidObject::*)(const TPropertyInputs&);

int Time(int32_t index, const char* label, TOperation op, Extended t0, Extended dt, Extended p0, Extended dp, int calls) {
    std::unique_ptr<TFluidObject> fluid = BuildFluidObject(index);
    if (!fluid) {
        std::printf("%s: not offered\n", label);
        return 0;
    }
    fluid->NumInputs = 2;
    fluid->InputKinds = {piTemperature, piPressure, 0};
    int failures = 0;
    const double rate = BestCallsPerSecond(calls, [&] {
        for (int i = 0; i < calls; ++i) {
            const Extended t = t0 + dt * (i % 577) / 577;
            const Extended p = p0 + dp * (i * 7919 % 9973) / 9973;
            ErrorCode = 0;
            ((*fluid).*op)({t, p, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    std::printf("%s: %.0f calls/s\n", label, rate);
    return failures;
}

}  // namespace

int main() {
    UseKelvinAndKilopascal();
    int failures = 0;
    // 300 to 310 K at 7000 to 8000 kPa, about the critical point 304.13 K, 7377 kPa.
    failures += Time(fluid::CarbonDioxide, "Conductivity(CarbonDioxide, T=, P=) near critical",
                     &TFluidObject::Conductivity, 300, 10, 7000, 1000, 500);
    // 250 to 350 K at 100 to 3000 kPa: gas and compressed liquid.
    failures +=
        Time(fluid::PropaneHa, "Viscosity(Propane_ha, T=, P=)", &TFluidObject::Viscosity, 250, 100, 100, 2900, 2000);
    std::printf("calls that reported an error: %d\n", failures);
    return 0;
}
