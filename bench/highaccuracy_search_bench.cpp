// Times the two slowest roads of the high-accuracy flash solver through the property
// objects: Temperature(R134a_ha, h=, s=), whose h-s search nests an h-v search in every
// step, and Enthalpy(CarbonDioxide, T=, P=) within a few kelvin and a few hundred
// kilopascals of the critical point, where the density search is least well behaved.
// Prints calls per second (best of 3) and the number of calls that failed.
#include <cstdio>
#include <memory>
#include <vector>
#include "bench/BenchTiming.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace {

using namespace qel;

std::unique_ptr<THighAccuracyFluid> Fluid(int32_t index) {
    std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
    std::unique_ptr<THighAccuracyFluid> fluid(dynamic_cast<THighAccuracyFluid*>(object.get()));
    if (fluid) object.release();
    return fluid;
}

}  // namespace

int main() {
    UnitSettings.UnitSystem = 0;           // SI
    UnitSettings.AbsoluteTemperature = 1;  // K
    UnitSettings.PressureUnit = 0;         // kPa
    ConvertPropertyUnits = 1;
    int failures = 0;

    // R134a_ha: h and s of single-phase and wet states from 200 to 440 K, made first
    // by T-P and T-x calls, then searched back.
    std::unique_ptr<THighAccuracyFluid> r134a = Fluid(47);
    std::unique_ptr<THighAccuracyFluid> co2 = Fluid(29);
    if (!r134a || !co2) {
        std::printf("the fluids are not available\n");
        return 1;
    }
    struct HS {
        Extended h, s;
    };
    std::vector<HS> states;
    r134a->NumInputs = 2;
    for (int i = 0; i < 40; ++i) {
        const Extended T = 200 + 6 * i;
        const bool wet = i % 3 == 0 && T < 370;
        r134a->InputKinds = {piTemperature, wet ? piQuality : piPressure, 0};
        const Extended second = wet ? 0.3L + 0.01L * i : 50 + 60 * i;
        ErrorCode = 0;
        const Extended h = r134a->Enthalpy({T, second, 0});
        const Extended s = r134a->Entropy({T, second, 0});
        if (ErrorCode == 0) states.push_back({h, s});
    }
    constexpr int searchCalls = 200;
    const double searchRate = BestCallsPerSecond(searchCalls, [&] {
        r134a->InputKinds = {piEnthalpy, piEntropy, 0};
        for (int i = 0; i < searchCalls; ++i) {
            const HS& state = states[static_cast<std::size_t>(i * 7) % states.size()];
            ErrorCode = 0;
            r134a->Temperature({state.h, state.s, 0});
            if (ErrorCode > 0) ++failures;
        }
    });

    // CarbonDioxide: 300 to 310 K at 7000 to 7800 kPa (critical point 304.128 K, 7377.3 kPa).
    co2->NumInputs = 2;
    constexpr int enthalpyCalls = 2000;
    const double criticalRate = BestCallsPerSecond(enthalpyCalls, [&] {
        co2->InputKinds = {piTemperature, piPressure, 0};
        for (int i = 0; i < enthalpyCalls; ++i) {
            const Extended T = 300 + 10.0L * (i % 577) / 577;
            const Extended P = 7000 + 800.0L * (i * 7919 % 9973) / 9973;
            ErrorCode = 0;
            co2->Enthalpy({T, P, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    std::printf("Temperature(R134a_ha, h=, s=):                    %.0f calls/s\n", searchRate);
    std::printf("Enthalpy(CarbonDioxide, T=, P=) near critical:   %.0f calls/s\n", criticalRate);
    std::printf("calls that reported an error: %d\n", failures);
    return 0;
}
