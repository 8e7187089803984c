// Times the Martin-Hou model of R134a through its property object, as an equation's
// property call reaches it: Enthalpy(R134a, T=, P=), Temperature(R134a, P=, h=) and
// Temperature(R134a, h=, s=), each over a sweep of states so that no call finds the
// previous state cached. Prints calls per second (best of 3) in English units.
#include <cstdio>
#include <memory>
#include <vector>
#include "bench/BenchTiming.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFluids.h"
#include "core/settings/Settings.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"

namespace {

using namespace qel;

struct TState {
    Extended t, p, h, s;
};

}  // namespace

int main() {
    UnitSettings.UnitSystem = 1;           // English
    UnitSettings.AbsoluteTemperature = 0;  // F
    UnitSettings.PressureUnit = 0;         // psia
    UnitSettings.MolarBasis = 0;
    ConvertPropertyUnits = 1;
    std::unique_ptr<TMartinHouFluid> r134a(TMartinHouFluid::InitMartinHouFluid(fluid::R134a));
    r134a->NumInputs = 2;
    int failures = 0;

    // Liquid and superheated states: T from -40 F to 250 F, P from 5 to 400 psia.
    constexpr int calls = 4000;
    std::vector<TState> states(calls);
    r134a->InputKinds = {piTemperature, piPressure, 0};
    for (int i = 0; i < calls; ++i) {
        TState& st = states[static_cast<std::size_t>(i)];
        st.t = -40 + (i % 290) + 0.001L * (i % 997);
        st.p = 5 + (i * 7919 % 395);
        ErrorCode = 0;
        st.h = r134a->Enthalpy({st.t, st.p, 0});
        st.s = MartinHouState[5];
        if (ErrorCode > 0) st.h = BlankValue;
    }
    const double enthalpyRate = BestCallsPerSecond(calls, [&] {
        r134a->InputKinds = {piTemperature, piPressure, 0};
        for (const TState& st : states) {
            ErrorCode = 0;
            r134a->Enthalpy({st.t, st.p, 0});
            if (ErrorCode > 0) ++failures;
        }
    });
    const auto inverse = [&](TPropertyIndicator first, TPropertyIndicator second, bool withP) {
        return BestCallsPerSecond(calls, [&] {
            r134a->InputKinds = {first, second, 0};
            for (const TState& st : states) {
                if (st.h == BlankValue) continue;
                ErrorCode = 0;
                r134a->Temperature({withP ? st.p : st.h, withP ? st.h : st.s, 0});
                if (ErrorCode > 0) ++failures;
            }
        });
    };
    const double phRate = inverse(piPressure, piEnthalpy, true);
    const double hsRate = inverse(piEnthalpy, piEntropy, false);
    std::printf("Enthalpy(R134a, T=, P=):    %.0f calls/s\n", enthalpyRate);
    std::printf("Temperature(R134a, P=, h=): %.0f calls/s\n", phRate);
    std::printf("Temperature(R134a, h=, s=): %.0f calls/s\n", hsRate);
    std::printf("calls that reported an error: %d\n", failures);
    return 0;
}
