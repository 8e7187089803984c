// Viscosity, conductivity, Prandtl number and surface tension of the Martin-Hou
// refrigerants: the records' transport elements against the handbook correlations,
// the dense-gas bands, the phase sides and every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/MartinHouReferenceTransportChecks.h"
#include "properties/fluids/MartinHouTransportChecks.h"
#include "properties/fluids/kernel/martinhou/MartinHouTransport.h"
#include "properties/fluids/kernel/transport/DenseGasViscosity.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using namespace martinhou;

// The handbook's correlations at the ends, quarters and middle of every stored range:
// exactly where the record re-expresses them, within 1 % where it holds a fit; just
// outside each range the record reports the range.
TEST(MartinHouTransportRecords, FollowTheHandbook) {
    for (const auto& c : MartinHouTransportChecks) {
        const TMartinHouCoefficients record = BuiltinMartinHouRecord(c.dataSet);
        const auto which = static_cast<TMartinHouCorrelation>(c.property - 1);
        // The table's temperatures are the record's doubles.
        const Real T = static_cast<double>(c.t);
        const auto r = MartinHouCorrelation(record, c.dataSet, which, T);
        SCOPED_TRACE(std::string(c.fluid) + " property " + std::to_string(c.property) + " at " +
                     std::to_string(static_cast<double>(c.t)) + " K");
        ASSERT_EQ(r.Status, mhtOk);
        EXPECT_NEAR(r.Value / c.expected, 1.0L, c.exact ? 1e-12L : 0.01L);
        const int start = MartinHouCorrelationStart(which);
        if (T == record[start]) {
            EXPECT_EQ(MartinHouCorrelation(record, c.dataSet, which, T - 0.01L).Status, mhtOutOfRange);
        }
        if (T == record[start + 1]) {
            EXPECT_EQ(MartinHouCorrelation(record, c.dataSet, which, T + 0.01L).Status, mhtOutOfRange);
        }
    }
}

// Every built-in correlation that has data names a form the program evaluates, and
// the fluids without a source say so in each of their four correlations.
TEST(MartinHouTransportRecords, FormsAndMissingData) {
    for (int set = 1; set <= MartinHouBuiltinSets; ++set) {
        const TMartinHouCoefficients record = BuiltinMartinHouRecord(set);
        if (record[mhTc] == 0) continue;  // sets no substance selects
        for (int w = mhGasViscosity; w <= mhLiquidConductivity; ++w) {
            const auto which = static_cast<TMartinHouCorrelation>(w);
            if (record[MartinHouCorrelationStart(which)] >= 0) {
                EXPECT_TRUE(MartinHouCorrelationFormValid(record, which)) << set;
            }
        }
    }
    // R141b alone has no source.
    for (int element : {67, 73, 83, 89}) EXPECT_EQ(BuiltinMartinHouRecord(20)[element], -999);
    // R14 has no liquid viscosity, R500 no gas conductivity.
    EXPECT_LT(BuiltinMartinHouRecord(4)[73], 0);
    EXPECT_LT(BuiltinMartinHouRecord(7)[83], 0);
}

// n-Butane's liquid viscosity is exp(cubic) / 1e6, any other set's the cubic / 1e6.
TEST(MartinHouTransportRecords, ExponentialLiquidViscosityOfNButaneOnly) {
    TMartinHouCoefficients record{};
    record[73] = 200;
    record[74] = 400;
    record[75] = 5.0;
    record[76] = -0.01;
    const Real T = 300;
    EXPECT_NEAR(MartinHouCorrelation(record, 18, mhLiquidViscosity, T).Value, std::exp(5.0L - 3) / 1E6L, 1e-18L);
    EXPECT_NEAR(MartinHouCorrelation(record, 9, mhLiquidViscosity, T).Value, 1E-6L * (5.0L - 3), 1e-18L);
}

// A form other than 1 or 2 is refused instead of giving the value 1.
TEST(MartinHouTransportRecords, UnknownFormIsRefused) {
    TMartinHouCoefficients record = BuiltinMartinHouRecord(9);
    record[66] = 3;
    EXPECT_FALSE(MartinHouCorrelationFormValid(record, mhGasViscosity));
    EXPECT_EQ(MartinHouCorrelation(record, 9, mhGasViscosity, 300).Status, mhtBadForm);
}

// The bands of the dense-gas term meet at 0.9 and at 2.2; up to 0.9 they are the
// published ones.
TEST(DenseGasViscosity, BandsJoin) {
    using transport::DenseGasViscosityTerm;
    EXPECT_NEAR(DenseGasViscosityTerm(0.05L), 1.656L * std::pow(0.05L, 1.111L), 1e-15L);
    EXPECT_NEAR(DenseGasViscosityTerm(0.9L), 0.0607L * std::pow(9.045L * 0.9L + 0.63L, 1.739L), 1e-14L);
    EXPECT_NEAR(DenseGasViscosityTerm(0.9L + 1e-9L) / DenseGasViscosityTerm(0.9L), 1, 1e-7L);
    EXPECT_NEAR(DenseGasViscosityTerm(2.2L + 1e-9L) / DenseGasViscosityTerm(2.2L - 1e-9L), 1, 1e-7L);
    // Rising with the density through the upper bands.
    EXPECT_LT(DenseGasViscosityTerm(1.5L), DenseGasViscosityTerm(2.0L));
    EXPECT_LT(DenseGasViscosityTerm(2.3L), DenseGasViscosityTerm(2.59L));
}

// The published upper bands: log10(4 - log10 Y) = 0.6439 - 0.1005 rr, with
// 0.000475 (rr^3 - 10.65)^2 subtracted above 2.2.
long double PublishedUpperBand(long double rr) {
    long double e = 0.6439L - 0.1005L * rr;
    if (rr > 2.2L) e -= 0.000475L * std::pow(rr * rr * rr - 10.65L, 2);
    return std::pow(10.0L, 4 - std::pow(10.0L, e));
}

// The joins at 0.9 and 2.2 leave no step at all (the published bands miss each other
// by 0.1 % at 0.9); past 2.2 the published form stands, and the correction that
// closes the gap keeps the band within that 0.1 % of it.
TEST(DenseGasViscosity, JoinsAreExactAndThePublishedFormStands) {
    using transport::DenseGasViscosityTerm;
    for (const long double at : {0.9L, 2.2L, std::cbrt(10.65L)}) {
        for (const long double h : {1e-6L, 1e-9L, 1e-12L}) {
            const long double below = DenseGasViscosityTerm(at - h), above = DenseGasViscosityTerm(at + h);
            // The band's own slope over 2h is the only difference left.
            const long double slope = (DenseGasViscosityTerm(at + 1e-4L) - DenseGasViscosityTerm(at - 1e-4L)) / 2e-4L;
            EXPECT_NEAR(above - below, 2 * h * slope, 1e-12L * below + 1e-3L * 2 * h * std::fabs(slope))
                << static_cast<double>(at) << " h " << static_cast<double>(h);
        }
    }
    for (const long double rr : {2.25L, 2.4L, 2.6L})
        EXPECT_NEAR(DenseGasViscosityTerm(rr) / PublishedUpperBand(rr), 1, 1e-14L) << static_cast<double>(rr);
    for (long double rr = 0.91L; rr < 2.2L; rr += 0.1L) {
        const long double ratio = DenseGasViscosityTerm(rr) / PublishedUpperBand(rr);
        EXPECT_NEAR(ratio, 1, 1.2e-3L) << static_cast<double>(rr);
    }
}

class MartinHouTransportTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg, m3/kg
    }
};

// R12's gas viscosity from the handbook at T (K), Pa s.
Extended R12DiluteGas(Extended T) { return 1e-6L * std::sqrt(T) / (188.969L / T + 0.75309L - 803.786L / (T * T)); }
// xi of R12: Tc 693.3 R, Pc 596.9 psia, M 120.91.
Extended R12Xi() { return std::pow(693.3L / 1.8L, 1.0L / 6) / (std::sqrt(120.91L) * std::pow(596.9L / 14.697L, 2.0L / 3)); }

// A supercritical gas of a reduced density at T (K), as the correlations take it.
TMartinHouTransportState DenseGas(const TMartinHouFluid& fluid, Extended T, Extended reducedDensity) {
    TMartinHouTransportState state;
    state.T = 1.8L * T;
    state.Psat = -1;
    state.v = (*fluid.Coefficients)[mhVc] / reducedDensity;
    state.MolarWeight = fluid.MolarWeight;
    return state;
}

TEST_F(MartinHouTransportTest, DenseGasViscosityBands) {
    auto r12 = Fluid(siR12);
    const Extended vc = r12->VCrit();
    // Superheated vapour at a reduced density of 0.05: the first band.
    const Extended mu1 = Call(*r12, &TFluidObject::Viscosity, piTemperature, 350, piVolume, vc / 0.05L);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(mu1, (R12DiluteGas(350) * 1E7L + 1.656L * std::pow(0.05L, 1.111L) / R12Xi()) / 1E7L, 1e-12L);
    // Exactly 0.9 (supercritical): the second band.
    const Extended mu2 = Call(*r12, &TFluidObject::Viscosity, piTemperature, 430, piVolume, vc / 0.9L);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(mu2, (R12DiluteGas(430) * 1E7L + 0.0607L * std::pow(9.045L * 0.9L + 0.63L, 1.739L) / R12Xi()) / 1E7L,
                1e-12L);
    // Beyond 2.2 the band of the published form, and from 2.6 on no value.
    EXPECT_NEAR(MartinHouViscosity(*r12->Coefficients, r12->DataSet, DenseGas(*r12, 430, 2.4L)).Value,
                (R12DiluteGas(430) * 1E7L + transport::DenseGasViscosityTerm(2.4L) / R12Xi()) / 1E7L, 1e-12L);
    EXPECT_EQ(MartinHouViscosity(*r12->Coefficients, r12->DataSet, DenseGas(*r12, 430, 2.6L)).Status, mhtDensityRange);
    // Such a state is no state of the equation of state (26 critical pressures at
    // twice the critical density): it is refused by its pressure first.
    Call(*r12, &TFluidObject::Viscosity, piTemperature, 430, piVolume, vc / 2.6L);
    EXPECT_EQ(ErrorCode, ErrPressureRange);
}

TEST_F(MartinHouTransportTest, ConductivityBands) {
    auto r12 = Fluid(siR12);
    const Extended vc = r12->VCrit();
    const TMartinHouCoefficients& c = *r12->Coefficients;
    const Extended T = 430;
    const Extended k0 = std::sqrt(1.8L * T) / (716749.2L / (1.8L * T) + 420.391L + 188680200 / std::pow(1.8L * T, 2));
    const Extended G = MartinHouConductivityG(c, 120.91L);
    struct Case {
        Extended rr, E;
    } cases[] = {
        {0.3L, 5.8576E-5L * (std::exp(0.535L * 0.3L) - 1)},
        {2.0L, 5.48104E-5L * (std::exp(0.67L * 2.0L) - 1.069L)},
        {2.8L, 1.2451584E-5L * (std::exp(1.155L * 2.8L) + 2.016L)},
    };
    // The first band through the property call; the denser ones lie beyond the
    // pressures the equation of state is held to and are asked of the correlation.
    const Extended k = Call(*r12, &TFluidObject::Conductivity, piTemperature, T, piVolume, vc / cases[0].rr);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(k, k0 + cases[0].E / G, 1e-9L);
    for (const auto& cs : cases)
        EXPECT_NEAR(MartinHouConductivity(c, r12->DataSet, DenseGas(*r12, T, cs.rr)).Value, k0 + cs.E / G, 1e-9L)
            << cs.rr;
    EXPECT_EQ(MartinHouConductivity(c, r12->DataSet, DenseGas(*r12, T, 2.81L)).Status, mhtConductivityRange);
}

// A saturated vapour is taken 0.001 below its pressure, a saturated liquid 0.001 above.
TEST_F(MartinHouTransportTest, SaturatedStatesStayOnTheirSide) {
    auto r134a = Fluid(siR134a);
    const Extended Psat = Call(*r134a, &TFluidObject::Pressure, piTemperature, 280, piQuality, 0);
    for (auto op : {&TFluidObject::Viscosity, &TFluidObject::Conductivity}) {
        const Extended vapour = Call(*r134a, op, piTemperature, 280, piQuality, 1);
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_NEAR(vapour / Call(*r134a, op, piTemperature, 280, piPressure, Psat - 0.001L), 1, 1e-6L);
        const Extended liquid = Call(*r134a, op, piTemperature, 280, piQuality, 0);
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_NEAR(liquid / Call(*r134a, op, piTemperature, 280, piPressure, Psat + 0.001L), 1, 1e-6L);
        EXPECT_GT(liquid, 3 * vapour);
    }
    Call(*r134a, &TFluidObject::Viscosity, piTemperature, 280, piQuality, 0.5L);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    EXPECT_EQ(MessageParams[1], "Viscosity");
}

TEST_F(MartinHouTransportTest, Refusals) {
    // No source of transport data: 215 naming the property.
    auto r141b = Fluid(siR141b);
    Call(*r141b, &TFluidObject::Viscosity, piTemperature, 400, piPressure, 100);
    EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable);
    EXPECT_EQ(MessageParams[1], "Viscosity");
    Call(*r141b, &TFluidObject::Conductivity, piTemperature, 400, piPressure, 100);
    EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable);
    EXPECT_EQ(MessageParams[1], "Conductivity");
    // A liquid below its fitted range: 137 with the range and the temperature.
    auto r12 = Fluid(siR12);
    Call(*r12, &TFluidObject::Viscosity, piTemperature, 200, piPressure, 1000);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[2], "200 K");
    // The trial call computes nothing.
    r12->Checking = 1;
    EXPECT_EQ(Call(*r12, &TFluidObject::Viscosity, piTemperature, 300, piPressure, 100), FailureValue);
    EXPECT_EQ(ErrorCode, 0);
}

// The state test between dew and bubble comes before the correlations, so that the
// missing data of R407C do not hide it.
TEST_F(MartinHouTransportTest, BlendBetweenDewAndBubbleIsTwoPhase) {
    UseUnits(true, false);
    auto r407c = Fluid(siR407C);
    Call(*r407c, &TFluidObject::Viscosity, piTemperature, 32, piQuality, 0.9995L);
    EXPECT_EQ(ErrorCode, ErrTransportTwoPhase);
}

TEST_F(MartinHouTransportTest, Prandtl) {
    auto r134a = Fluid(siR134a);
    const Extended mu = Call(*r134a, &TFluidObject::Viscosity, piTemperature, 300, piPressure, 100);
    const Extended cp = Call(*r134a, &TFluidObject::SpecHeat, piTemperature, 300, piPressure, 100);
    const Extended k = Call(*r134a, &TFluidObject::Conductivity, piTemperature, 300, piPressure, 100);
    const Extended pr = Call(*r134a, &TFluidObject::Prandtl, piTemperature, 300, piPressure, 100);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(pr, mu * cp / (k / 1000), 1e-9L);
    EXPECT_GT(pr, 0.5L);
    EXPECT_LT(pr, 1.5L);
    r134a->NumInputs = 3;
    r134a->InputKinds = {piTemperature, piPressure, piEnthalpy};
    ErrorCode = 0;
    r134a->Prandtl({300, 100, 1});
    EXPECT_EQ(ErrorCode, ErrNeedsTAndP);
    EXPECT_EQ(MessageParams[1], "Prandtl");
}

// The published values the fluids help page names, pinned so that a change of them is seen.
// R134a's saturated liquid at 273.15 K against 266.5 uPa s and 0.0921 W/(m K) (Huber et
// al. 2003, Perkins et al.) and propane gas at 300 K and 100 kPa against 0.01851 W/(m K)
// (Marsh, Perkins and Ramires): -0.2 %, -0.1 % and -0.6 % since their correlations were
// refitted to the reference tables (they were 24 %, 8 % and 22 % high).
// R407C's stand-in equation of state: the dilute vapour's cp against the reference
// table's cp0 (idealgas-R407C.csv), within 0.7 %; its denser vapour has no table.
TEST_F(MartinHouTransportTest, KnownDeviationsFromPublishedValues) {
    const struct {
        int32_t substance;
        TOperation op;
        TPropertyIndicator k2;
        Extended v2;
        Extended T, published, low, high;  // the ratio to the published value lies in [low, high]
    } cases[] = {
        {siR134a, &TFluidObject::Viscosity, piQuality, 0, 273.15L, 266.5E-6L, 0.997L, 1.001L},
        {siR134a, &TFluidObject::Conductivity, piQuality, 0, 273.15L, 0.0921L, 0.998L, 1.001L},
        {siR290, &TFluidObject::Conductivity, piPressure, 100, 300, 0.01851L, 0.993L, 0.996L},
        {siR407C, &TFluidObject::SpecHeat, piPressure, 10, 300, 0.8229962L, 0.993L, 1.007L},
        {siR407C, &TFluidObject::SpecHeat, piPressure, 10, 400, 0.9830874L, 0.993L, 1.007L},
        {siR407C, &TFluidObject::SpecHeat, piPressure, 10, 250, 0.7389588L, 0.993L, 1.007L},
    };
    for (const auto& c : cases) {
        auto fluid = Fluid(c.substance);
        const Extended value = Call(*fluid, c.op, piTemperature, c.T, c.k2, c.v2);
        ASSERT_EQ(ErrorCode, 0) << c.substance;
        EXPECT_GE(value / c.published, c.low) << c.substance;
        EXPECT_LE(value / c.published, c.high) << c.substance;
    }
}

TEST_F(MartinHouTransportTest, SurfaceTension) {
    auto r12 = Fluid(siR12);
    ErrorCode = 0;
    CallProperty(*r12, &TFluidObject::SurfaceTension, piTemperature, 400);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[1], "173.1 K < T < 383.1 K");
    EXPECT_EQ(MessageParams[2], "400 K");
    Call(*r12, &TFluidObject::SurfaceTension, piTemperature, 300, piPressure, 100);
    EXPECT_EQ(ErrorCode, ErrTemperatureOnly);
    auto r11 = Fluid(siR11);
    ErrorCode = 0;
    CallProperty(*r11, &TFluidObject::SurfaceTension, piTemperature, 300);
    EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable);
    EXPECT_EQ(MessageParams[1], "Surface tension");
    // Propane with its derived record's Tc of 665.8 R.
    auto propane = Fluid(siPropane);
    ErrorCode = 0;
    const Extended sigma = CallProperty(*propane, &TFluidObject::SurfaceTension, piTemperature, 300);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(sigma, 0.05326L * std::pow(1 - 300 / (665.8L / 1.8L), 1.2453L), 1e-15L);
    EXPECT_NEAR(sigma, 0.006687L, 5e-7L);
}

class MartinHouTransportTextTest : public PropertyTextTest {};

TEST_F(MartinHouTransportTextTest, InEquations) {
    Solve(Text({"$UNITS SI K KPA MASS", "sigma = SurfaceTension(R134a, T=273.15)", "mu = Viscosity(R134a, T=300, P=100)",
                "k = Conductivity(Propane, T=300, P=100)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("sigma"), 0.01157, 0.000005);
    // The reference correlations give 1.1892E-5 Pa s and 0.018513 W/(m K); the fits are
    // 1.8 % and 0.6 % low there.
    EXPECT_NEAR(Value("mu"), 1.1892E-5, 0.022E-5);
    EXPECT_NEAR(Value("k"), 0.018513, 0.00012);
}

// The largest deviation from the reference transport tables that each fitted fluid is
// held to, by property and kind of state (0 saturated liquid, 1 saturated vapour, 2
// vapour isobars of 100 kPa and 1 MPa), over the tables' states between the fitted
// rows. The vapour combines the fitted dilute-gas part with the generic dense-gas
// term, which falls short near the critical point: the saturated vapour's figure is
// set by its last rows. The fluids help page quotes these figures.
struct TReferenceBound {
    const char* substance;
    int kind;
    double viscosity, conductivity;
};
constexpr TReferenceBound ReferenceBounds[] = {
    {"R123", 0, 0.015, 0.007},  {"R123", 1, 0.025, 0.003},  {"R123", 2, 0.021, 0.003},
    {"R407C", 0, 0.005, 0.005}, {"R407C", 1, 0.06, 0.08},   {"R407C", 2, 0.01, 0.026},
    {"R410A", 0, 0.005, 0.005}, {"R410A", 1, 0.025, 0.01},  {"R410A", 2, 0.005, 0.005},
    {"R404A", 0, 0.005, 0.005}, {"R404A", 1, 0.07, 0.07},   {"R404A", 2, 0.01, 0.025},
    // Ammonia's liquid correlations replace the handbook's, which were 11 % off.
    {"Ammonia", 0, 0.012, 0.002},
    // R134a's and propane's replace the published record's and the handbook's.
    {"R134a", 0, 0.014, 0.001},  {"R134a", 1, 0.029, 0.105},  {"R134a", 2, 0.025, 0.03},
    {"Propane", 0, 0.015, 0.004}, {"Propane", 1, 0.041, 0.146}, {"Propane", 2, 0.014, 0.019},
};

int32_t SubstanceOf(const std::string& name) {
    if (name == "R123") return siR123;
    if (name == "R407C") return siR407C;
    if (name == "R410A") return siR410A;
    if (name == "Ammonia") return siAmmonia;
    if (name == "R134a") return siR134a;
    if (name == "Propane") return siPropane;
    return siR404A;
}

class MartinHouReferenceTransport : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa; Pa s and W/(m K)
    }
    // The property at the check's state: a saturated liquid or vapour by its quality,
    // an isobar point by T and P. A temperature outside the stored range gives the
    // range message, never a value.
    Extended At(TMartinHouFluid& fluid, TOperation op, const TMartinHouReferenceTransportCheck& c) {
        if (c.kind == 2) return Call(fluid, op, piTemperature, c.t, piPressure, c.p / 1000);
        return Call(fluid, op, piTemperature, c.t, piQuality, c.kind == 0 ? 0 : 1);
    }
};

TEST_F(MartinHouReferenceTransport, FittedFluidsFollowTheReferenceTables) {
    for (const TReferenceBound& bound : ReferenceBounds) {
        auto fluid = Fluid(SubstanceOf(bound.substance));
        double worst[2] = {0, 0};
        int counted[2] = {0, 0};
        for (const auto& c : MartinHouReferenceTransportChecks) {
            if (std::string(c.substance) != bound.substance || c.kind != bound.kind) continue;
            int which = 0;
            for (auto op : {&TFluidObject::Viscosity, &TFluidObject::Conductivity}) {
                const int start = MartinHouCorrelationStart(
                    bound.kind == 0 ? (which == 0 ? mhLiquidViscosity : mhLiquidConductivity)
                                    : (which == 0 ? mhGasViscosity : mhGasConductivity));
                const Extended value = At(*fluid, op, c);
                const TMartinHouCoefficients& record = *fluid->Coefficients;
                SCOPED_TRACE(std::string(bound.substance) + " kind " + std::to_string(bound.kind) + " at " +
                             std::to_string(static_cast<double>(c.t)) + " K");
                if (c.t < record[start] || c.t > record[start + 1]) {
                    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
                } else {
                    EXPECT_EQ(ErrorCode, 0);
                    const Extended expected = which == 0 ? c.viscosity : c.conductivity;
                    worst[which] = std::max(worst[which], static_cast<double>(std::fabs(value / expected - 1)));
                    ++counted[which];
                }
                ++which;
            }
        }
        EXPECT_GT(counted[0], 2) << bound.substance;
        EXPECT_GT(counted[1], 2) << bound.substance;
        EXPECT_LE(worst[0], bound.viscosity) << bound.substance << " kind " << bound.kind;
        EXPECT_LE(worst[1], bound.conductivity) << bound.substance << " kind " << bound.kind;
        std::printf("%s kind %d: viscosity %.2f %%, conductivity %.2f %%\n", bound.substance, bound.kind,
                    100 * worst[0], 100 * worst[1]);
    }
}

// R141b has no table and still says so.
TEST_F(MartinHouReferenceTransport, R141bStillHasNoData) {
    auto fluid = Fluid(siR141b);
    Call(*fluid, &TFluidObject::Viscosity, piTemperature, 300, piPressure, 10);
    EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable);
}

}  // namespace
}  // namespace qel::test
