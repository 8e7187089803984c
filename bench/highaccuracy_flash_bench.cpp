// Times the flash solver of the high-accuracy fluids through their property objects,
// as an equation's property call reaches it: Enthalpy(F, T=, P=) and
// Temperature(F, P=, h=) for Nitrogen and Steam_IAPWS, over sweeps of liquid, wet,
// vapour and supercritical states so that no call finds the previous state cached,
// and Enthalpy(F, T=, P=) beside the saturation line (0.02 to 1 % above and below the
// vapour pressure, 0.55 to 0.95 Tc) for Nitrogen and Propane_ha.
// Prints calls per second (best of 3) and the number of calls that failed.
#include <cstdio>
#include <memory>
#include <vector>
#include "bench/BenchTiming.h"
#include "bench/BenchUnits.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFluids.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/NitrogenFluid.h"
#include "properties/fluids/highaccuracy/SteamIAPWSFluid.h"

namespace {

using namespace qel;

struct Sweep {
    Extended tLow, tSpan, pLow, pSpan, hLow, hSpan;
};

void TimeFluid(const char* name, THighAccuracyFluid& fluid, const Sweep& sweep, int& failures) {
    fluid.NumInputs = 2;
    constexpr int enthalpyCalls = 2000;
    const double enthalpyRate = BestCallsPerSecond(enthalpyCalls, [&] {
        fluid.InputKinds = {piTemperature, piPressure, 0};
        for (int i = 0; i < enthalpyCalls; ++i) {
            const Extended t = sweep.tLow + sweep.tSpan * (i % 577) / 577;
            const Extended p = sweep.pLow + sweep.pSpan * (i * 7919 % 9973) / 9973;
            ErrorCode = 0;
            fluid.Enthalpy({t, p, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    constexpr int temperatureCalls = 500;
    const double temperatureRate = BestCallsPerSecond(temperatureCalls, [&] {
        fluid.InputKinds = {piPressure, piEnthalpy, 0};
        for (int i = 0; i < temperatureCalls; ++i) {
            const Extended p = sweep.pLow + sweep.pSpan * (i * 7919 % 9973) / 9973;
            const Extended h = sweep.hLow + sweep.hSpan * (i * 104729 % 9967) / 9967;
            ErrorCode = 0;
            fluid.Temperature({p, h, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    std::printf("Enthalpy(%s, T=, P=):    %.0f calls/s\n", name, enthalpyRate);
    std::printf("Temperature(%s, P=, h=): %.0f calls/s\n", name, temperatureRate);
}

void TimeBesideSaturation(const char* name, THighAccuracyFluid& fluid, int& failures) {
    constexpr int calls = 2000;
    constexpr Extended fractions[] = {0.0002L, 0.001L, 0.003L, 0.01L};
    // The vapour pressures first, so that only the states are timed.
    std::vector<Extended> temperatures, pressures;
    for (int i = 0; i < calls; ++i) {
        const Extended t = (0.55L + 0.4L * (i * 7919 % 997) / 997) * fluid.TCritical;
        const Extended side = i % 2 ? 1 : -1;
        temperatures.push_back(t);
        pressures.push_back(fluid.SatPressure(t) * (1 + side * fractions[i / 2 % 4]));
    }
    fluid.NumInputs = 2;
    const double rate = BestCallsPerSecond(calls, [&] {
        fluid.InputKinds = {piTemperature, piPressure, 0};
        for (int i = 0; i < calls; ++i) {
            ErrorCode = 0;
            fluid.Enthalpy({temperatures[i], pressures[i], 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    std::printf("Enthalpy(%s, T=, P=) beside Psat: %.0f calls/s\n", name, rate);
}

}  // namespace

int main() {
    UseKelvinAndKilopascal();
    int failures = 0;
    std::unique_ptr<TNitrogenFluid> n2(TNitrogenFluid::InitNitrogenFluid());
    // 70 to 400 K at 10 kPa to 10 MPa; h from the liquid at -120 to vapour at 400 kJ/kg.
    TimeFluid("Nitrogen", *n2, Sweep{70, 330, 10, 9990, -120, 520}, failures);
    std::unique_ptr<TSteamIAPWSFluid> steam(TSteamIAPWSFluid::InitSteamIAPWSFluid());
    // 280 to 1000 K at 10 kPa to 30 MPa; h from 100 to 3500 kJ/kg.
    TimeFluid("Steam_IAPWS", *steam, Sweep{280, 720, 10, 29990, 100, 3400}, failures);
    TimeBesideSaturation("Nitrogen", *n2, failures);
    std::unique_ptr<TFluidObject> propane = BuildFluidObject(fluid::PropaneHa);
    TimeBesideSaturation("Propane_ha", dynamic_cast<THighAccuracyFluid&>(*propane), failures);
    std::printf("calls that reported an error: %d\n", failures);
    return 0;
}
