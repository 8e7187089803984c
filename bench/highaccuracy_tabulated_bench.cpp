// Times the two slowest kinds of call of the tabulated high-accuracy fluids as an
// equation's property call reaches them: Temperature(R134a_ha, h=, s=), whose h-s search
// nests the h-v search, over liquid, wet and vapour states, and Enthalpy(CarbonDioxide,
// T=, P=) within a few kelvin and a megapascal of the critical point. Prints calls per
// second (best of 3) and the number of calls that failed; a fluid the factory does not
// offer yet (no saturation ancillaries) is named and skipped.
#include <cstdio>
#include <memory>
#include "bench/BenchTiming.h"
#include "bench/BenchUnits.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFluids.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace {

using namespace qel;

std::unique_ptr<TFluidObject> Offered(int32_t index, const char* name) {
    std::unique_ptr<TFluidObject> fluid = BuildFluidObject(index);
    if (!dynamic_cast<THighAccuracyFluid*>(fluid.get())) {
        std::printf("%s: not offered yet (no saturation ancillaries)\n", name);
        return nullptr;
    }
    fluid->NumInputs = 2;
    return fluid;
}

}  // namespace

int main() {
    UseKelvinAndKilopascal();
    int failures = 0;
    if (auto r134a = Offered(fluid::R134aHa, "R134a_ha")) {
        // h 180 to 440 kJ/kg and s 0.9 to 1.9 kJ/kg-K: liquid, wet and vapour around 0 to 60 C.
        constexpr int calls = 200;
        const double rate = BestCallsPerSecond(calls, [&] {
            r134a->InputKinds = {piEnthalpy, piEntropy, 0};
            for (int i = 0; i < calls; ++i) {
                const Extended h = 180 + 260.0L * (i * 7919 % 9973) / 9973;
                const Extended s = 0.9L + 1.0L * (i * 104729 % 9967) / 9967;
                ErrorCode = 0;
                r134a->Temperature({h, s, 0});
                if (ErrorCode > 0) ++failures;
            }
        });
        std::printf("Temperature(R134a_ha, h=, s=):    %.0f calls/s\n", rate);
    }
    if (auto co2 = Offered(fluid::CarbonDioxide, "CarbonDioxide")) {
        // 300 to 310 K at 7000 to 8000 kPa, about the critical point 304.13 K, 7377 kPa.
        constexpr int calls = 2000;
        const double rate = BestCallsPerSecond(calls, [&] {
            co2->InputKinds = {piTemperature, piPressure, 0};
            for (int i = 0; i < calls; ++i) {
                const Extended t = 300 + 10.0L * (i % 577) / 577;
                const Extended p = 7000 + 1000.0L * (i * 7919 % 9973) / 9973;
                ErrorCode = 0;
                co2->Enthalpy({t, p, 0});
                if (ErrorCode > 0) ++failures;
            }
        });
        std::printf("Enthalpy(CarbonDioxide, T=, P=) near critical: %.0f calls/s\n", rate);
    }
    std::printf("calls that reported an error: %d\n", failures);
    return 0;
}
