// Times the accurate steam model through its property object, as an equation's
// property call reaches it: Enthalpy(Steam, T=, P=) and Temperature(Steam, P=, h=),
// each over a sweep of liquid, wet and superheated states so that no call finds
// the previous state cached. Prints calls per second (best of 3).
#include <cstdio>
#include <memory>
#include "bench/BenchTiming.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "properties/basic/steam/SteamFluid.h"

namespace {

using namespace qel;

using bench::BestCallsPerSecond;

}  // namespace

int main() {
    UnitSettings.UnitSystem = 0;           // SI
    UnitSettings.AbsoluteTemperature = 0;  // C
    UnitSettings.PressureUnit = 0;         // kPa
    std::unique_ptr<TSteamNBSFluid> steam(TSteamNBSFluid::InitSteamNBSFluid());
    steam->NumInputs = 2;
    int failures = 0;

    // T from 20 C to 600 C at pressures from 10 kPa to 20 MPa.
    auto tp = [&](int i, Extended& t, Extended& p) {
        t = 20 + (i % 580);
        p = 10 + (i * 7919 % 19990);
    };
    constexpr int enthalpyCalls = 20000;
    const double enthalpyRate = BestCallsPerSecond(enthalpyCalls, [&] {
        steam->InputKinds = {piTemperature, piPressure, 0};
        for (int i = 0; i < enthalpyCalls; ++i) {
            Extended t, p;
            tp(i, t, p);
            ErrorCode = 0;
            steam->Enthalpy({t, p, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    // h from 100 to 3500 kJ/kg at pressures from 10 kPa to 20 MPa: liquid, wet and
    // superheated states.
    constexpr int temperatureCalls = 4000;
    const double temperatureRate = BestCallsPerSecond(temperatureCalls, [&] {
        steam->InputKinds = {piPressure, piEnthalpy, 0};
        for (int i = 0; i < temperatureCalls; ++i) {
            const Extended p = 10 + (i * 7919 % 19990);
            const Extended h = 100 + (i * 104729 % 3400) + 0.001L * (i % 997);
            ErrorCode = 0;
            steam->Temperature({p, h, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    std::printf("Enthalpy(Steam, T=, P=):    %.0f calls/s\n", enthalpyRate);
    std::printf("Temperature(Steam, P=, h=): %.0f calls/s\n", temperatureRate);
    std::printf("calls that reported an error: %d\n", failures);
    return 0;
}
