// The Martin-Hou fluids next to and above their critical point against the published
// equations of state of 15 of them (MartinHouNearCriticalReference.h, SI units): every
// state answered is within the figures the fluids help states (v, and h's rise along
// its isobar), the rest refused with a
// message; h, s and v rise with T along every isobar across the states refused; and every
// inverse from an answered state's own h, u, s and v lands on the reference state's T
// and P, or is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include "core/errors/MessageIds.h"
#include "core/functions/BuiltinFluids.h"
#include "core/functions/FluidFactory.h"
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/MartinHouKernelSupport.h"
#include "properties/fluids/MartinHouNearCriticalReference.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

int32_t SubstanceOf(const std::string& name) {
    static const std::map<std::string, int32_t> substances = {
        {"R11", siR11},   {"R12", siR12},         {"R13", siR13},         {"R14", siR14},       {"R22", siR22},
        {"R114", siR114}, {"R500", siR500}, {"R502", siR502}, {"R134a", siR134a},     {"Ammonia", siAmmonia}, {"R123", siR123},     {"Propane", siPropane},
        {"n-Butane", siButane}, {"R141b", siR141b}, {"R404A", siR404A},   {"R407C", siR407C}, {"R410A", siR410A}};
    return substances.at(name);
}

// The figures of the fluids help: the compressed liquid's volume within 2.7 % (ammonia
// 3.4 %), the equation of state's above Pc within 3.5 %.
Extended VolumeFigure(const std::string& fluid, bool liquid) {
    if (!liquid) return 0.035L;
    return fluid == "Ammonia" ? 0.034L : 0.027L;
}

// The rise of h along an isobar above Pc from its first state answered (0.85 Tc), kJ/kg:
// the compressed liquid's within 1.2 (propane 2.5, R410A 2.7, ammonia 7.1), across the
// states refused to the equation of state's within 8 (R407C 9.4, ammonia 43, 4.4 % of
// its rise).
Extended EnthalpyFigure(const std::string& fluid, bool liquid) {
    static const std::map<std::string, Extended> liquids = {{"Propane", 2.5L}, {"R410A", 2.7L}, {"Ammonia", 7.1L}};
    static const std::map<std::string, Extended> equations = {{"R407C", 9.4L}, {"Ammonia", 43}};
    const auto& wider = liquid ? liquids : equations;
    const auto it = wider.find(fluid);
    return it != wider.end() ? it->second : liquid ? 1.2L : 8;
}

class MartinHouNearCriticalTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
    }
    TMartinHouFluid& FluidNamed(const std::string& name) {
        auto& fluid = fluids_[name];
        if (!fluid) fluid = Fluid(SubstanceOf(name));
        return *fluid;
    }
    // The (T, P) state, kPa; false with the message checked where it is refused.
    bool State(TFluidObject& fluid, Extended T, Extended P, const std::string& key) {
        BlankMartinHouState();
        Call(fluid, &TF::Enthalpy, piTemperature, T, piPressure, P);
        if (ErrorCode == 0) return true;
        EXPECT_TRUE(NearCriticalRefusal(ErrorCode) || (ErrorCode == ErrPressureRange && P > 3 * fluid.PCrit()))
            << key << ": " << ErrorCode;
        return false;
    }

    std::map<std::string, std::unique_ptr<TMartinHouFluid>> fluids_;
    std::map<std::string, std::pair<Extended, Extended>> anchors_;
};

TEST_F(MartinHouNearCriticalTest, EveryReferenceStateIsWithinItsFigureOrRefused) {
    int liquids = 0, equations = 0;
    for (const TNearCriticalReference& r : kNearCriticalReference) {
        TMartinHouFluid& fluid = FluidNamed(r.fluid);
        const std::string key = std::string(r.fluid) + " at " + std::to_string(double(r.T)) + " K, " +
                                std::to_string(double(r.P / 1000)) + " kPa";
        if (!State(fluid, r.T, r.P / 1000, key)) continue;
        const bool liquid = MartinHouState[piQuality] < 0;
        (liquid ? liquids : equations) += 1;
        EXPECT_NEAR(MartinHouState[piVolume] * r.rho, 1, VolumeFigure(r.fluid, liquid)) << key;
        // h from the isobar's first state answered, against the reference's own rise.
        const std::string isobar = std::string(r.fluid) + std::to_string(double(r.P));
        const auto anchor = anchors_.find(isobar);
        if (anchor == anchors_.end()) {
            anchors_[isobar] = {MartinHouState[piEnthalpy], r.h / 1000};
            continue;
        }
        const Extended rise = MartinHouState[piEnthalpy] - anchor->second.first;
        const Extended reference = r.h / 1000 - anchor->second.second;
        EXPECT_NEAR(rise, reference, EnthalpyFigure(r.fluid, liquid)) << key;
    }
    // Most states are answered: the compressed liquid of every fluid up to 0.94 Tc and 3 Pc
    // (196 of 210 rows), the equation's states where dense and steep enough (R410A has
    // none): 179 of 330 rows from 1.01 Tc.
    EXPECT_GE(liquids, 240);
    EXPECT_GE(equations, 175);
    // The compressed liquid of R134a, propane and ammonia on their isobars, from the
    // triple point's neighbourhood up to next to Tc.
    int isobarLiquids = 0;
    for (const TLiquidIsobarReference& r : kLiquidIsobarReference) {
        TMartinHouFluid& fluid = FluidNamed(r.fluid);
        const std::string key = std::string(r.fluid) + " liquid at " + std::to_string(double(r.T)) + " K, " +
                                std::to_string(double(r.P / 1000)) + " kPa";
        BlankMartinHouState();
        Call(fluid, &TF::Volume, piTemperature, r.T, piPressure, r.P / 1000);
        if (ErrorCode == ErrTemperatureRange) continue;  // below the fluid's range
        if (ErrorCode != 0) {
            EXPECT_TRUE(NearCriticalRefusal(ErrorCode)) << key << ": " << ErrorCode;
            continue;
        }
        ++isobarLiquids;
        EXPECT_EQ(MartinHouState[piQuality], -100) << key;
        EXPECT_NEAR(MartinHouState[piVolume] * r.rho, 1, VolumeFigure(r.fluid, true)) << key;
    }
    EXPECT_GE(isobarLiquids, 150);
}

// The rise of a compressed liquid's h along an isobar, against the published equations
// of R134a (Tillner-Roth and Baehr), ammonia and propane through the program's own
// Helmholtz fluids R134a_ha, Ammonia_ha and Propane_ha: within 1.6 kJ/kg over each 5 K
// step, but over the whole isobar from the fluid's lowest temperature to the liquid's
// end up to 19 kJ/kg (R134a; ammonia 14, propane 5): the saturated liquid's own h'(T)
// drifts from the published one (R134a's rise from 170 K to 350 K at 5 MPa 17.8 kJ/kg
// short; from 0.85 Tc on within the 1.2 kJ/kg of the test above).
TEST_F(MartinHouNearCriticalTest, HRisesAlongTheLiquidIsobarsWithinItsFigure) {
    const struct {
        const char* fluid;
        int32_t twin;
        Extended TMin, whole;
    } fluids[] = {{"R134a", fluid::R134aHa, 170, 19}, {"Ammonia", fluid::AmmoniaHa, 200, 14},
                  {"Propane", fluid::PropaneHa, 180, 5}};
    for (const auto& f : fluids) {
        TMartinHouFluid& mh = FluidNamed(f.fluid);
        const std::unique_ptr<TFluidObject> twin = Twin(f.twin);
        const Extended end = 0.945L * mh.TCrit();
        for (const Extended P : {1000.0L, 5000.0L, 10000.0L, 20000.0L}) {
            if (P > 3 * mh.PCrit()) continue;
            bool first = true;
            Extended h0 = 0, r0 = 0, previous = 0, whole = 0;
            int steps = 0;
            for (Extended T = f.TMin; T < end; T += 5) {
                const Extended h = Call(mh, &TF::Enthalpy, piTemperature, T, piPressure, P);
                if (ErrorCode != 0 || MartinHouState[piQuality] > 0) continue;  // the vapour above Tsat
                const Extended r = Call(*twin, &TF::Enthalpy, piTemperature, T, piPressure, P);
                ASSERT_EQ(ErrorCode, 0) << f.fluid << " twin at " << T << " K, " << P << " kPa";
                if (first) {
                    h0 = h, r0 = r, first = false;
                    continue;
                }
                const Extended deviation = (h - h0) - (r - r0);
                EXPECT_LE(std::fabs(deviation - previous), 1.6L) << f.fluid << " at " << T << " K, " << P << " kPa";
                whole = std::max(whole, std::fabs(deviation));
                previous = deviation;
                ++steps;
            }
            EXPECT_LE(whole, f.whole) << f.fluid << " at " << P << " kPa";
            EXPECT_GT(steps, 10) << f.fluid << " at " << P << " kPa";
            std::printf("%s %.0f kPa: the rise of h %.1f kJ/kg from the published equation's\n", f.fluid, double(P),
                        double(whole));
        }
    }
}

// Between the liquid's end (0.945 Tc) and Tc a compressed liquid is answered only up
// to 10 (1 - T/Tc)^1.5 Pc above its saturation pressure: there its volume is within
// 2.5 % of the published equation's, against the program's own Helmholtz fluids of
// R134a, ammonia, propane, R22 and n-butane, up to 0.995 Tc (where the twin's own
// saturation pressure does not put the state in its vapour).
TEST_F(MartinHouNearCriticalTest, NextToTcTheLiquidHoldsCloseToItsSaturationPressure) {
    const struct {
        const char* fluid;
        int32_t twin;
    } fluids[] = {{"R134a", fluid::R134aHa}, {"Ammonia", fluid::AmmoniaHa}, {"Propane", fluid::PropaneHa},
                  {"R22", fluid::R22Ha}, {"n-Butane", fluid::NButaneHa}};
    for (const auto& f : fluids) {
        TMartinHouFluid& mh = FluidNamed(f.fluid);
        const std::unique_ptr<TFluidObject> twin = Twin(f.twin);
        const Extended Tc = mh.TCrit(), Pc = mh.PCrit();
        int compared = 0;
        for (int i = 0; i <= 50; ++i) {
            const Extended T = Tc * (0.945L + 0.001L * i);
            const Extended Ps = Call(mh, &TF::Pressure, piTemperature, T, piQuality, 0);
            ASSERT_EQ(ErrorCode, 0) << f.fluid << " at " << T << " K";
            const Extended top = 10 * std::pow(1 - T / Tc, 1.5L) * Pc;
            for (int j = 1; j <= 10; ++j) {
                const Extended P = Ps + 0.999L * top * j / 10;
                const std::string key = std::string(f.fluid) + " at " + std::to_string(double(T)) + " K, " +
                                        std::to_string(double(P)) + " kPa";
                const Extended v = Call(mh, &TF::Volume, piTemperature, T, piPressure, P);
                ASSERT_EQ(ErrorCode, 0) << key;
                const Extended x = Call(*twin, &TF::Quality, piTemperature, T, piPressure, P);
                if (ErrorCode != 0 || x > 0) continue;
                const Extended reference = Call(*twin, &TF::Volume, piTemperature, T, piPressure, P);
                ASSERT_EQ(ErrorCode, 0) << key;
                EXPECT_NEAR(v / reference, 1, 0.025L) << key;
                ++compared;
            }
            // Just beyond the top, refused with it.
            Call(mh, &TF::Volume, piTemperature, T, piPressure, Ps + top * 1.01L + 0.01L);
            EXPECT_EQ(ErrorCode, T > 0.9451L * Tc ? ErrNearCriticalLiquid : 0) << f.fluid << " at " << T << " K";
        }
        EXPECT_GT(compared, 400) << f.fluid;
    }
}

// Along each isobar above Pc of every fluid, every state answered
// between 0.9 and 1.3 Tc has a higher h, s and v than the one before: no inverse can find
// a state on the wrong side of the states refused.
TEST_F(MartinHouNearCriticalTest, HAndSRiseWithTAlongEveryIsobar) {
    for (const int32_t substance : {siR11, siR12, siR13, siR14, siR22, siR114, siR500, siR502, siR134a, siAmmonia,
                                    siR123, siPropane, siButane, siR141b, siR407C, siR410A, siR404A}) {
        auto fluid = Fluid(substance);
        const Extended Tc = fluid->TCrit(), Pc = fluid->PCrit();
        for (const Extended Pr : {1.02L, 1.1L, 1.6L, 2.2L, 2.8L}) {
            bool have = false;
            Extended h0 = 0, s0 = 0, v0 = 0, T0 = 0;
            for (int i = 0; i <= 100; ++i) {
                const Extended T = Tc * (0.9L + 0.004L * i);
                const std::string key = "substance " + std::to_string(substance) + " at " + std::to_string(double(T)) +
                                        " K, " + std::to_string(double(Pr)) + " Pc";
                BlankMartinHouState();
                Call(*fluid, &TF::Enthalpy, piTemperature, T, piPressure, Pr * Pc);
                if (ErrorCode != 0) {
                    EXPECT_TRUE(NearCriticalRefusal(ErrorCode) || ErrorCode == ErrTemperatureRange)
                        << key << ": " << ErrorCode;
                    continue;
                }
                const Extended h = MartinHouState[piEnthalpy], s = MartinHouState[piEntropy],
                               v = MartinHouState[piVolume];
                const bool wet = MartinHouState[piQuality] >= 0 && MartinHouState[piQuality] <= 1;
                if (have && !wet) {
                    EXPECT_GT(h, h0) << key << " after " << T0 << " K";
                    EXPECT_GT(s, s0) << key << " after " << T0 << " K";
                    EXPECT_GT(v, v0) << key << " after " << T0 << " K";
                }
                have = !wet;
                h0 = h, s0 = s, v0 = v, T0 = T;
            }
        }
    }
}

// The states of the issue that were answered far off (v 33 % low for R12 just above its
// critical point, cp 66 % high for R22's liquid next to 0.95 Tc and 21 % at 0.94 Tc) are
// refused, and each refusal names temperatures of its isobar that are true: the state
// just outside them is answered, the one just inside refused.
TEST_F(MartinHouNearCriticalTest, EachRefusalNamesTheTemperaturesBetweenWhichThereIsNone) {
    const struct {
        const char* fluid;
        TOperation op;
        Extended T, P;  // K, kPa
    } cases[] = {
        {"R12", &TF::Volume, 385.359L, 4134.74L},       // 1.0005 Tc, 1.005 Pc: v was -33 %
        {"R12", &TF::Volume, 386.0L, 4000},             // below Pc, just above Tc
        {"R13", &TF::Volume, 302.1215L, 3886.758L},     // 1.0008 Tc, 1.002 Pc: -34 %
        {"R14", &TF::Volume, 227.578L, 3757.5L},        // 1.0003 Tc, 1.002 Pc: -33 %
        {"R123", &TF::Volume, 456.968L, 3669.1L},       // +15 %
        {"R407C", &TF::Volume, 360.06L, 4770.7L},       // 1.002 Tc, 1.03 Pc: +14 %
        {"R22", &TF::SpecHeat, 350.6L, 14429.6L},       // 0.9497 Tc, 2.9 Pc: cp was +66 %
        {"R22", &TF::SpecHeat, 347.0L, 14429.6L},       // 0.94 Tc, 2.9 Pc: +21 %
        {"R22", &TF::SpecHeat, 380.0L, 6000},           // 1.03 Tc, 1.2 Pc: +13 %
        {"Propane", &TF::IsentropicIndex, 372.5L, 4550},// 1.007 Tc, 1.07 Pc
    };
    for (const auto& c : cases) {
        TMartinHouFluid& fluid = FluidNamed(c.fluid);
        const std::string key = std::string(c.fluid) + " at " + std::to_string(double(c.T)) + " K, " +
                                std::to_string(double(c.P)) + " kPa";
        BlankMartinHouState();
        Call(fluid, c.op, piTemperature, c.T, piPressure, c.P);
        ASSERT_TRUE(NearCriticalRefusal(ErrorCode) || ErrorCode == ErrNearCriticalSpecHeat) << key << ": " << ErrorCode;
        const bool specHeat = ErrorCode == ErrNearCriticalSpecHeat;
        // The state's message: "%%3 K to %%4 K" of cp, or %%3 and %%4 of a state.
        Extended T1 = 0, T2 = 0;
        if (specHeat) {
            ASSERT_EQ(std::sscanf(MessageParams[4].c_str(), "%Lf K to %Lf K", &T1, &T2), 2) << MessageParams[4];
        } else {
            ASSERT_NE(ErrorCode, ErrTwoStates) << key;
            T1 = std::stold(MessageParams[3]);
            T2 = std::stold(MessageParams[4]);
        }
        EXPECT_LT(T1, c.T) << key;
        EXPECT_GT(T2, c.T) << key;
        // cp's interval bounds IsentropicIndex too (whose liquid is refused apart).
        const TOperation probe = specHeat ? &TF::SpecHeat : &TF::Enthalpy;
        for (const auto& [T, answered] : {std::pair{T1 - 0.02L, true}, std::pair{T1 + 0.02L, false},
                                          std::pair{T2 - 0.02L, false}, std::pair{T2 + 0.02L, true}}) {
            BlankMartinHouState();
            Call(fluid, probe, piTemperature, T, piPressure, c.P);
            EXPECT_EQ(ErrorCode == 0, answered) << key << ": at " << T << " K " << ErrorCode;
        }
    }
}

// Inputs of a state the fluid has no longer are refused for the reason it has none:
// R14's h and s of its equation's state at 1.0005 Tc and 2.995 Pc (beyond its density
// limit) named a second state at 8.56 K, below the triple point and the range.
TEST_F(MartinHouNearCriticalTest, InputsOfAStateRefusedAreRefusedForItsReason) {
    TMartinHouFluid& r14 = FluidNamed("R14");
    TKernelFluid model(4);
    const Extended T = 1.0005L * r14.TCrit(), P = 2.995L * r14.PCrit();
    const Extended TR = T * 1.8L, Ppsia = P * 0.145084L;
    const Extended v = martinhou::MartinHouLargestRootVolume(model.k, TR, Ppsia);
    const Extended h = martinhou::MartinHouEnthalpy(model.k, TR, v, Ppsia) * 2.326L;
    const Extended s = martinhou::MartinHouEntropy(model.k, TR, v) * 4.18689L;
    BlankMartinHouState();
    Call(r14, &TF::Enthalpy, piTemperature, T, piPressure, P);
    EXPECT_EQ(ErrorCode, ErrNearCriticalState);
    for (const auto& [k1, v1, k2, v2] : {std::tuple{piEnthalpy, h, piEntropy, s},
                                        std::tuple{piPressure, P, piEntropy, s}, std::tuple{piPressure, P, piEnthalpy, h}}) {
        BlankMartinHouState();
        Call(r14, &TF::Temperature, k1, v1, k2, v2);
        EXPECT_EQ(ErrorCode, ErrNearCriticalState) << PropertyIndicatorLetters[k1 - 1] << PropertyIndicatorLetters[k2 - 1];
        // The temperatures between which it has no state at its pressure.
        EXPECT_LT(std::stold(MessageParams[3]), T);
        EXPECT_GT(std::stold(MessageParams[4]), T);
    }
}

// From each answered reference state's own h, u, s and v, every pair of inputs finds
// the reference state's T and P again, or is refused next to the critical point.
TEST_F(MartinHouNearCriticalTest, EveryInverseLandsOnItsReferenceState) {
    int landed = 0, refused = 0;
    std::vector<TNearCriticalReference> rows(std::begin(kNearCriticalReference), std::end(kNearCriticalReference));
    for (const TNearCriticalRegionReference& r : kNearCriticalRegionReference)
        if (r.above) rows.push_back({r.fluid, r.Tc, r.Pc, r.T, r.P, r.rho, r.h, r.s, r.cp});
    for (const TNearCriticalReference& r : rows) {
        TMartinHouFluid& fluid = FluidNamed(r.fluid);
        const std::string name = std::string(r.fluid) + " at " + std::to_string(double(r.T)) + " K, " +
                                 std::to_string(double(r.P / 1000)) + " kPa";
        BlankMartinHouState();
        Call(fluid, &TF::Enthalpy, piTemperature, r.T, piPressure, r.P / 1000);
        if (ErrorCode != 0) continue;
        Extended values[8];
        for (TPropertyIndicator k = piTemperature; k <= piQuality; ++k) values[k] = MartinHouState[k];
        values[piTemperature] = r.T;
        values[piPressure] = r.P / 1000;
        for (const auto& pair : kSinglePhasePairs) {
            const std::string key =
                name + " from " + PropertyIndicatorLetters[pair[0] - 1] + "," + PropertyIndicatorLetters[pair[1] - 1];
            BlankMartinHouState();
            const TPropertyIndicator wanted = pair[0] == piTemperature ? piPressure : piTemperature;
            Call(fluid, OperationOf(wanted), pair[0], values[pair[0]], pair[1], values[pair[1]]);
            if (ErrorCode != 0) {
                EXPECT_TRUE(NearCriticalRefusal(ErrorCode)) << key << ": " << ErrorCode;
                ++refused;
                continue;
            }
            ++landed;
            EXPECT_NEAR(MartinHouState[piTemperature], r.T, 1e-5L * r.T) << key;
            EXPECT_NEAR(MartinHouState[piPressure], r.P / 1000, 2e-4L * r.P / 1000) << key;
        }
    }
    EXPECT_GT(landed, 20 * refused) << landed << " landed, " << refused << " refused";
}

// At exactly Tc the state is its neighbours' at Tc -+ 1e-9 K: below Pc the gas (the
// critical isotherm was taken for a liquid of about the critical volume and quality
// -100, R22's v at 0.3 Pc 91 % low), above it whatever the fluid answers next to it.
// The inputs (T, v), (T, h) and (T, s) of the gas at Tc land on its pressure.
class MartinHouAtTcTest : public MartinHouNearCriticalTest {};

TEST_F(MartinHouAtTcTest, TheCriticalIsothermIsContinuous) {
    struct TState {
        int32_t code;
        Extended v, h, s, x;
    };
    const auto state = [&](TMartinHouFluid& fluid, Extended T, Extended P) {
        BlankMartinHouState();
        Call(fluid, &TF::Volume, piTemperature, T, piPressure, P);
        return TState{ErrorCode, MartinHouState[piVolume], MartinHouState[piEnthalpy], MartinHouState[piEntropy],
                      MartinHouState[piQuality]};
    };
    const auto same = [](const TState& a, const TState& b) {
        if (a.code != b.code) return false;
        if (a.code != 0) return true;
        return std::fabs(a.v - b.v) <= 1e-5L * std::fabs(b.v) && std::fabs(a.h - b.h) <= 1e-3L &&
               std::fabs(a.s - b.s) <= 1e-5L && a.x == b.x;
    };
    for (const char* name : {"R11", "R12", "R13", "R14", "R22", "R114", "R134a", "Ammonia", "R123", "Propane",
                             "n-Butane", "R141b", "R500", "R502", "R404A", "R407C", "R410A"}) {
        TMartinHouFluid& fluid = FluidNamed(name);
        const Extended Tc = fluid.TCrit(), Pc = fluid.PCrit();
        for (const Extended Pr : {0.1L, 0.3L, 0.6L, 0.9L, 0.99L, 1.02L, 1.1L, 1.6L, 2.5L}) {
            const std::string key = std::string(name) + " at Tc, " + std::to_string(double(Pr)) + " Pc";
            const TState below = state(fluid, Tc - 1e-9L, Pr * Pc), at = state(fluid, Tc, Pr * Pc),
                         above = state(fluid, Tc + 1e-9L, Pr * Pc);
            EXPECT_TRUE(same(at, below) || same(at, above))
                << key << ": code " << at.code << " v " << at.v << " x " << at.x << "; below code " << below.code
                << " v " << below.v << "; above code " << above.code << " v " << above.v;
            if (Pr > 1 || above.code != 0) continue;
            EXPECT_TRUE(same(at, below) && same(at, above)) << key;
            for (const auto& [kind, value] : {std::pair{piVolume, above.v}, std::pair{piEnthalpy, above.h},
                                              std::pair{piEntropy, above.s}}) {
                const std::string from = key + " from T," + PropertyIndicatorLetters[kind - 1];
                BlankMartinHouState();
                const Extended Pabove = Call(fluid, &TF::Pressure, piTemperature, Tc + 1e-9L, kind, value);
                const int32_t codeAbove = ErrorCode;
                BlankMartinHouState();
                const Extended P = Call(fluid, &TF::Pressure, piTemperature, Tc, kind, value);
                EXPECT_EQ(ErrorCode, codeAbove) << from;
                if (ErrorCode != 0 || codeAbove != 0) continue;
                EXPECT_NEAR(P, Pr * Pc, 1e-5L * Pc) << from;
                EXPECT_NEAR(P, Pabove, 1e-5L * Pc) << from;
                EXPECT_EQ(MartinHouState[piQuality], above.x) << from;
            }
        }
    }
}

}  // namespace
}  // namespace qel::test
