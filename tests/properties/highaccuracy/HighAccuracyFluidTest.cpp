// The property objects of Nitrogen and Steam_IAPWS: the shared state cache, the
// derived properties and the messages a user is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/NitrogenFluid.h"
#include "properties/fluids/highaccuracy/SteamIAPWSFluid.h"

namespace qel::test {
namespace {

constexpr Extended kN2Molar = 28.0134L;

// Both fluids write to the same FlashStateCache, which belongs to neither object, so every test
// starts from a cleared cache, mass-based units and two fresh fluids. The N2 and Water helpers run
// one property through CallProperty, and the tests then look at ErrorCode, MessageParams and the
// cache that the call left behind.
class HighAccuracyFluidTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        // Without this, a state left by an earlier test could answer a call here that is meant to
        // be computed.
        ClearFlashStateCache();
        n2.reset(TNitrogenFluid::InitNitrogenFluid());
        steam.reset(TSteamIAPWSFluid::InitSteamIAPWSFluid());
    }
    void TearDown() override {
        // Some tests switch to molar units, so the mass-based setting is put back before the base
        // class cleans up.
        UseUnits(false, true);
        QelTest::TearDown();
    }
    // ErrorCode is cleared first, so a code read afterwards comes from this call alone. Tests that
    // need a pending code to survive into the call use CallProperty directly.
    Extended N2(TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2, Extended v2) {
        ErrorCode = 0;
        return CallProperty(*n2, op, k1, v1, k2, v2);
    }
    Extended Water(TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2, Extended v2) {
        ErrorCode = 0;
        return CallProperty(*steam, op, k1, v1, k2, v2);
    }
    std::unique_ptr<TNitrogenFluid> n2;
    std::unique_ptr<TSteamIAPWSFluid> steam;
};

TEST_F(HighAccuracyFluidTest, TemperatureAndPressureAreComputedEveryTime) {
    N2(&TFluidObject::Enthalpy, piTemperature, 300, piPressure, 100);
    const Extended h = FlashStateCache[piEnthalpy];
    // 12345 is a marker no real entropy would match: reading it back would show that the cached
    // entry was used instead of a new computation.
    FlashStateCache[piEntropy] = 12345;
    EXPECT_NE(N2(&TFluidObject::Entropy, piTemperature, 300, piPressure, 100), 12345);
    // The second computation of the same state must leave exactly the same enthalpy, with no
    // tolerance.
    EXPECT_EQ(FlashStateCache[piEnthalpy], h);
}

TEST_F(HighAccuracyFluidTest, OtherPairsOfTheSameStateAreAnsweredFromTheCache) {
    N2(&TFluidObject::Enthalpy, piTemperature, 100, piQuality, 0.5L);
    FlashStateCache[piEntropy] = 12345;
    // The inputs come in the opposite order from the call that filled the cache, and the marker
    // must still be returned: a state is matched by its inputs, not by their order.
    EXPECT_EQ(N2(&TFluidObject::Entropy, piQuality, 0.5L, piTemperature, 100), 12345);
    // Another fluid with the same inputs is computed anew.
    EXPECT_NE(Water(&TFluidObject::Entropy, piTemperature, 400, piQuality, 0.5L), 12345);
    // So are the same inputs in other units.
    N2(&TFluidObject::Enthalpy, piTemperature, 100, piQuality, 0.5L);
    // Read before the units change. The entry still holds the per-kilogram number, so a cache that
    // overlooked the units would return it unscaled, 28.0134 times too small.
    const Extended massH = FlashStateCache[piEnthalpy];
    UseUnits(false, true, true);
    EXPECT_NEAR(N2(&TFluidObject::Enthalpy, piTemperature, 100, piQuality, 0.5L), massH * kN2Molar, 1e-9L);
}

TEST_F(HighAccuracyFluidTest, AFailedStateFillsTheCacheARefusedInputKeepsIt) {
    N2(&TFluidObject::Enthalpy, piTemperature, 300, piPressure, 100);
    // A full copy of a good state. Refused inputs must leave the cache equal to it, and the
    // failing states further down are each started from it.
    const auto kept = FlashStateCache;
    struct Case {
        TPropertyIndicator k1;
        Extended v1;
        TPropertyIndicator k2;
        Extended v2;
        int32_t message;
    };
    // These inputs are turned down before any state is worked out. Enthalpy is the property asked
    // for in each case, which is why giving it as an input yields ErrInputIsWanted.
    const Case refused[] = {
        {piTemperature, 300, piTemperature, 310, ErrSameInputs},
        {piTemperature, 300, piEnthalpy, 310, ErrInputIsWanted},
        {piTemperature, 60, piPressure, 100, ErrTemperatureRange},
        {piTemperature, 300, piPressure, 2E6L, ErrPressureRange},
        {piTemperature, 300, piPressure, -1, ErrNegativeAbsolutePressure},
        {piTemperature, -1, piPressure, 100, ErrNegativeAbsoluteTemperature},
        {piTemperature, NAN, piPressure, 100, ErrParameterOutOfRange},
        {piVolume, INFINITY, piPressure, 100, ErrParameterOutOfRange},
        // No state has a volume at or below zero.
        {piPressure, 100, piVolume, -1, ErrParameterOutOfRange},
        {piVolume, 0, piEntropy, 5, ErrParameterOutOfRange},
        {piTemperature, 300, piWetBulb, 290, ErrNoCorrelation},
    };
    for (const Case& c : refused) {
        N2(&TFluidObject::Enthalpy, c.k1, c.v1, c.k2, c.v2);
        EXPECT_EQ(ErrorCode, c.message) << c.k1 << "-" << c.k2;
        EXPECT_EQ(FlashStateCache, kept) << c.k1 << "-" << c.k2;
    }
    // Enthalpy is called on the object itself, with the count set by hand, to present a single
    // input to a property that needs two.
    n2->NumInputs = 1;
    ErrorCode = 0;
    n2->Enthalpy({300, 0, 0});
    EXPECT_EQ(ErrorCode, ErrTwoInputs);
    EXPECT_EQ(FlashStateCache, kept);

    const struct {
        TPropertyIndicator k1;
        Extended v1;
        TPropertyIndicator k2;
        Extended v2;
        int32_t message;
    } failed[] = {
        {piTemperature, 130, piQuality, 0.5L, ErrAboveCritical},
        {piPressure, 100, piQuality, 1.2L, ErrQualityRange},
        {piEnthalpy, 100, piIntEnergy, 50, ErrEnthalpyAndEnergy},
    };
    // Here the inputs are acceptable but lead to no state, as with a quality at 130 K, above
    // nitrogen's critical 126.193 K. Entries 1 to 10 must then all hold the failure value, so that
    // nothing of the previous state can be read as a result.
    for (const auto& c : failed) {
        N2(&TFluidObject::Volume, c.k1, c.v1, c.k2, c.v2);
        EXPECT_EQ(ErrorCode, c.message);
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(FlashStateCache[k], FlashFailureValue) << k;
        // An accessor that ignored the error would read 999.
        FlashStateCache = kept;
    }
}

TEST_F(HighAccuracyFluidTest, RangeMessagesNameTheRange) {
    N2(&TFluidObject::Enthalpy, piTemperature, 60, piPressure, 100);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[1], "63.15 < T [K] < 2000");
    EXPECT_EQ(MessageParams[2], "60 K");
    N2(&TFluidObject::Enthalpy, piTemperature, 300, piPressure, 1.5E6L);
    EXPECT_EQ(ErrorCode, ErrPressureRange);
    // Searching backwards from position 0 can only match at the start of the text, so this tests
    // the prefix and leaves the upper limit's formatting open.
    EXPECT_EQ(MessageParams[1].rfind("0 < P [kPa] < ", 0), 0u);
    EXPECT_NE(MessageParams[1].find("1"), std::string::npos);
}

TEST_F(HighAccuracyFluidTest, MolarResultsAreMolarMassTimesMassResults) {
    // All three mass-based values are taken before the units change, because they are the
    // reference for the molar results.
    const Extended h = N2(&TFluidObject::Enthalpy, piTemperature, 200, piPressure, 500);
    const Extended v = N2(&TFluidObject::Volume, piTemperature, 200, piPressure, 500);
    const Extended s = N2(&TFluidObject::Entropy, piTemperature, 200, piPressure, 500);
    UseUnits(false, true, true);
    EXPECT_NEAR(N2(&TFluidObject::Enthalpy, piTemperature, 200, piPressure, 500), h * kN2Molar, 1e-9L);
    EXPECT_NEAR(N2(&TFluidObject::Entropy, piTemperature, 200, piPressure, 500), s * kN2Molar, 1e-12L);
    // h-v on a molar basis finds the state of the mass-based h / M and v / M.
    EXPECT_NEAR(N2(&TFluidObject::Temperature, piEnthalpy, h * kN2Molar, piVolume, v * kN2Molar), 200, 1e-6L);
    EXPECT_NEAR(N2(&TFluidObject::Pressure, piVolume, v * kN2Molar, piEnthalpy, h * kN2Molar), 500, 1e-4L);
}

TEST_F(HighAccuracyFluidTest, SpecHeatOfSaturatedStatesIsTakenJustInsideTheirPhase) {
    // Quality 0 at 90 K gives the saturation pressure, from which the two single-phase pressures
    // below are derived.
    const Extended p0 = N2(&TFluidObject::Pressure, piTemperature, 90, piQuality, 0);
    struct Case {
        Extended x, factor;
    };
    // Saturated liquid (x = 0) is compared at 1.01 p0, just on the liquid side, and saturated
    // vapour (x = 1) at 0.99 p0, just on the vapour side. On p0 itself temperature and pressure do
    // not settle the phase.
    for (const Case c : {Case{0, 1.01L}, Case{1, 0.99L}}) {
        const Extended cp = N2(&TFluidObject::SpecHeat, piTemperature, 90, piQuality, c.x);
        ASSERT_EQ(ErrorCode, 0);
        const Extended h1 = N2(&TFluidObject::Enthalpy, piTemperature, 90, piPressure, p0 * c.factor);
        // The expected cp is a backward difference over 0.001 K at constant pressure, (h(90) -
        // h(89.999)) / 0.001. The 1e-9 tolerance holds only if SpecHeat uses the same step and
        // pressure factor, so changing either there means changing it here.
        const Extended h2 = N2(&TFluidObject::Enthalpy, piTemperature, 90 - 0.001L, piPressure, p0 * c.factor);
        EXPECT_NEAR(cp, (h1 - h2) / 0.001L, 1e-9L) << c.x;
    }
    // Between the phases cp has no value, and the message must name the property and the quality.
    N2(&TFluidObject::SpecHeat, piTemperature, 90, piQuality, 0.5L);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    EXPECT_EQ(MessageParams[1], "SpecHeat");
    EXPECT_EQ(MessageParams[2], "0.5");
}

TEST_F(HighAccuracyFluidTest, DerivedPropertiesLeaveCacheInputsAndKindsAsTheyFoundThem) {
    using TCall = Extended (*)(THighAccuracyFluid&, const TPropertyInputs&);
    // Captureless lambdas convert to plain function pointers, which lets one loop run three
    // accessors that are called directly on the object.
    const TCall calls[] = {
        [](THighAccuracyFluid& f, const TPropertyInputs& in) { return f.SpecHeat(in); },
        [](THighAccuracyFluid& f, const TPropertyInputs& in) { return f.VolExpCoef(in); },
        [](THighAccuracyFluid& f, const TPropertyInputs& in) { return f.Cv(in); },
    };
    for (const TCall call : calls) {
        // Pressure comes first on purpose: an accessor that rearranged the kinds to temperature
        // and pressure and left them so would be caught below.
        N2(&TFluidObject::Enthalpy, piPressure, 500, piTemperature, 200);
        const auto cache = FlashStateCache;
        const TPropertyInputs inputs{500, 200, 0};
        // The kinds must stand in the same order as the values: 500 is the pressure, 200 the
        // temperature, and the third place is unused.
        n2->InputKinds = {piPressure, piTemperature, 0};
        const Extended value = call(*n2, inputs);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_GT(value, 0);
        EXPECT_EQ(FlashStateCache, cache);
        EXPECT_EQ(n2->InputKinds, (std::array<TPropertyIndicator, 3>{piPressure, piTemperature, 0}));
        EXPECT_EQ(n2->NumInputs, 2);
    }
}

TEST_F(HighAccuracyFluidTest, NitrogenNearTheIdealGasAtRoomTemperature) {
    // At 300 K and 100 kPa nitrogen is nearly ideal: cp 1.041 and cv 0.744 kJ/kg-K
    // (the gas tables), and the expansion coefficient 1/T.
    EXPECT_NEAR(N2(&TFluidObject::SpecHeat, piTemperature, 300, piPressure, 100), 1.041L, 0.002L);
    EXPECT_NEAR(N2(&TFluidObject::VolExpCoef, piTemperature, 300, piPressure, 100), 1 / 300.0L, 2e-5L);
    // Cv works from the state of the preceding flash, so that state has to be computed right
    // before it.
    N2(&TFluidObject::Enthalpy, piTemperature, 300, piPressure, 100);
    EXPECT_NEAR(n2->Cv({300, 100, 0}), 0.744L, 0.002L);
    // The ratio of the two heats above: 1.041 / 0.744 = 1.399.
    EXPECT_NEAR(N2(&TFluidObject::IsentropicIndex, piTemperature, 300, piPressure, 100), 1.40L, 0.003L);
}

TEST_F(HighAccuracyFluidTest, SharedCvAgreesWithTheAnalyticCvOfWater) {
    Water(&TFluidObject::SpecHeat, piTemperature, 500, piPressure, 1000);
    // Copied at once, since it reflects the latest SpecHeat evaluation and later calls may replace
    // it.
    const Extended analytic = steam->LastCv;
    // Only the preceding flash's state counts for Cv.
    Water(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 1000);
    // The qualified name calls the base class's Cv even if the steam class overrides it. The two
    // ways of getting cv need to agree within 0.2 %.
    EXPECT_NEAR(steam->THighAccuracyFluid::Cv({500, 1000, 0}), analytic, analytic * 2e-3L);
    EXPECT_NEAR(analytic, 1.669910245L, 0.03L);  // near the 500 K, 4.532 kg/m3 row
}

TEST_F(HighAccuracyFluidTest, QualityOfTemperatureAndPressure) {
    // The compiler's trial call accepts the pair; only a P at the vapour pressure
    // itself has no phase.
    n2->Checking = 1;
    // 1 K lies far below nitrogen's range, yet with Checking set the call must raise no error.
    N2(&TFluidObject::Quality, piTemperature, 1, piPressure, 1);
    EXPECT_EQ(ErrorCode, 0);
    n2->Checking = 0;
    // Superheated or supercritical states answer 100 and compressed liquid answers -100, rather
    // than a fraction between 0 and 1.
    EXPECT_EQ(N2(&TFluidObject::Quality, piTemperature, 300, piPressure, 100), 100);
    EXPECT_EQ(N2(&TFluidObject::Quality, piTemperature, 80, piPressure, 1000), -100);
    // Taking the pressure from the fluid's own SatPressure puts the next call on the saturation
    // line, where T and P cannot tell liquid from vapour.
    const Extended ps = n2->SatPressure(100);
    N2(&TFluidObject::Quality, piTemperature, 100, piPressure, ps);
    EXPECT_EQ(ErrorCode, ErrAtSaturation);
}

TEST_F(HighAccuracyFluidTest, APendingWarningStaysThroughACallUnlessTheCallFails) {
    const struct {
        const char* what;
        TPropertyIndicator k1;
        Extended v1;
        TPropertyIndicator k2;
        Extended v2;
        int32_t after;
    } cases[] = {
        {"a state from the cache", piTemperature, 100, piQuality, 0.5L, WarnComposed},
        {"a state computed", piTemperature, 300, piPressure, 100, WarnComposed},
        {"a state out of range", piTemperature, 50, piPressure, 100, ErrTemperatureRange},
        {"a state at the vapour pressure", piTemperature, 100, piPressure, n2->SatPressure(100), ErrAtSaturation},
    };
    // Fills the cache for the first case, which therefore has to stay first: the second case
    // computes another state.
    N2(&TFluidObject::Enthalpy, piTemperature, 100, piQuality, 0.5L);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The warning is set by hand and CallProperty used directly, because N2 would clear it. A
        // successful call must keep both code and text; a failing one replaces the code with its
        // own error.
        ErrorCode = WarnComposed;
        MessageText = "Steam property correlations may not be accurate";
        CallProperty(*n2, &TFluidObject::Enthalpy, c.k1, c.v1, c.k2, c.v2);
        EXPECT_EQ(ErrorCode, c.after);
        if (c.after == WarnComposed) {
            EXPECT_EQ(MessageText, "Steam property correlations may not be accurate");
        }
    }
}

TEST_F(HighAccuracyFluidTest, SurfaceTensionOfNitrogen) {
    N2(&TFluidObject::SurfaceTension, piPressure, 100, piTemperature, 80);
    EXPECT_EQ(ErrorCode, ErrTemperatureOnly);
    EXPECT_EQ(MessageParams[1], "SurfaceTension");
    // The one-input call below does not go through N2, so the error just provoked has to be
    // cleared here.
    ErrorCode = 0;
    const Extended at125 = CallProperty(*n2, &TFluidObject::SurfaceTension, piTemperature, 125);
    EXPECT_EQ(ErrorCode, 0);
    // At 125 K the bracket is 1 - 125 / 126.193 = 0.00945, giving about 8.3e-5, so the tolerance
    // of 1e-12 is still tight at this small value.
    EXPECT_NEAR(at125, 0.029107L * std::pow(1 - 125 / 126.193L, 1.2572L), 1e-12L);
    // 126 K is still below the critical temperature, but past the 125 K where the correlation's
    // range ends.
    CallProperty(*n2, &TFluidObject::SurfaceTension, piTemperature, 126);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[1], "64 K < T < 125 K");
    EXPECT_EQ(MessageParams[2], "126 K");
}

TEST_F(HighAccuracyFluidTest, WaterPrandtlNumberIsDimensionless) {
    const Extended mu = Water(&TFluidObject::Viscosity, piTemperature, 300, piPressure, 100);
    const Extended cp = Water(&TFluidObject::SpecHeat, piTemperature, 300, piPressure, 100);
    const Extended k = Water(&TFluidObject::Conductivity, piTemperature, 300, piPressure, 100);
    const Extended pr = Water(&TFluidObject::Prandtl, piTemperature, 300, piPressure, 100);
    ASSERT_EQ(ErrorCode, 0);
    // The factor 1000 turns cp from kJ to J so that the units cancel. Roughly, 8.5e-4 * 4.18 *
    // 1000 / 0.61 gives 5.8.
    EXPECT_NEAR(pr, mu * cp * 1000 / k, 1e-9L);
    EXPECT_NEAR(pr, 5.85L, 0.1L);  // liquid water at 300 K
}

TEST_F(HighAccuracyFluidTest, WaterSpecHeatAndIsentropicIndexFromOneEvaluation) {
    // The volume is given as the reciprocal of a density of 838.025 kg/m3.
    const Extended cp = Water(&TFluidObject::SpecHeat, piTemperature, 500, piVolume, 1 / 838.025L);
    EXPECT_NEAR(cp, 4.602224481L, 4.602224481L * 1e-5L);
    const Extended cv = steam->LastCv;
    EXPECT_NEAR(Water(&TFluidObject::IsentropicIndex, piTemperature, 500, piVolume, 1 / 838.025L), cp / cv, 1e-12L);
    // The trial call computes no cv and divides by none.
    steam->Checking = 1;
    // With LastCv at zero, a trial call that still formed cp / cv would divide by zero instead of
    // returning FailureValue.
    steam->LastCv = 0;
    EXPECT_EQ(Water(&TFluidObject::IsentropicIndex, piTemperature, 1, piVolume, 1), FailureValue);
    EXPECT_EQ(Water(&TFluidObject::Viscosity, piTemperature, 1, piVolume, 1), FailureValue);
    EXPECT_EQ(Water(&TFluidObject::Conductivity, piTemperature, 1, piVolume, 1), FailureValue);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(HighAccuracyFluidTest, WaterSurfaceTension) {
    EXPECT_NEAR(CallProperty(*steam, &TFluidObject::SurfaceTension, piTemperature, 298.15L), 0.07197L, 0.000005L);
    // Still inside the accepted range, which ends at 647.09 K, but the tension has already reached
    // exactly zero and no error is raised.
    EXPECT_EQ(CallProperty(*steam, &TFluidObject::SurfaceTension, piTemperature, 647.08L), 0);
    EXPECT_EQ(ErrorCode, 0);
    CallProperty(*steam, &TFluidObject::SurfaceTension, piTemperature, 647.1L);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[1], "273.15 K < T < 647.09 K");
}

// Such a state lies beyond the equation's own highest pressure, 1000 MPa: the state is
// refused with that range before its transport properties are tried.
TEST_F(HighAccuracyFluidTest, WaterTransportAboveTenThousandMegapascalsIsRefused) {
    // Temperature and volume are given, so the excessive pressure is not an input and shows only
    // once the state is evaluated. The limit of 1000 MPa appears in the message as 1000000 kPa.
    Water(&TFluidObject::Viscosity, piTemperature, 5000, piVolume, 1 / 2000.0L);
    EXPECT_EQ(ErrorCode, ErrPressureRange);
    EXPECT_EQ(MessageParams[1], "0 < P [kPa] < 1000000");
}

TEST_F(HighAccuracyFluidTest, EscEndsASearchWithTheCancelMessage) {
    AbortRequested = 1;
    LastEscapePollTick = EscapePollNever;
    N2(&TFluidObject::Temperature, piPressure, 100, piEnthalpy, 50);
    // Reset before the check, so that the request cannot cancel searches in later tests.
    AbortRequested = 0;
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

}  // namespace
}  // namespace qel::test
