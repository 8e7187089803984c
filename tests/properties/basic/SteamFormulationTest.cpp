/*
 * Holds the steam formulation to check values, from pressure and reduced properties at a given
 * density up to saturation and single-phase states, and checks the error codes of refused inputs.
 * The density-level functions and the auxiliary vapour pressure work in MPa and g/cm3, while the
 * state functions and the saturation temperature take kPa, so factors of 1000 appear between them.
 * Failures are reported through the shared ErrorCode, which a test clears after an expected
 * refusal before it checks another call.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "properties/basic/steam/SteamFormulation.h"
#include "support/QelTest.h"

namespace qel::test {
namespace {

class SteamFormulationTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // The tests call the formulation's functions directly, without making a fluid object
        // first, so the coefficients are prepared here.
        InitSteamCoefficients();
    }
};

// Published check values of the formulation at given (T, rho): P (MPa), u, h (kJ/kg),
// s (kJ/kg-K). The rows near the critical point (small dP/drho) and at 275 K and
// 1.2 g/cm3 (the low-temperature additional term) test the added terms.
TEST_F(SteamFormulationTest, TotalsAtGivenDensityMatchTheCheckValues) {
    struct Row {
        // With P in MPa and rho in g/cm3, P/rho is already in kJ/kg, so h = u + P/rho needs no
        // factor: at 300 K, 111.844 + 7.817 / 1.0 = 119.661.
        Extended t, rho, p, dpdrho, u, h, s;
    };
    const Row rows[] = {
        {273.16L, 0.999778211L, 0.0006116717277L, 1960.840039L, 2.8421599e-05L, 0.000640229019L, -3.77408007e-06L},
        {300, 1.0L, 7.817233326L, 2267.331321L, 111.843964L, 119.661197L, 0.390634721L},
        {500, 0.001L, 0.228540622L, 226.3088611L, 2694.30226L, 2922.84288L, 7.55351746L},
        {600, 0.6L, 4.259369928L, 92.06983726L, 1540.43688L, 1547.53583L, 3.61054574L},
        {645, 0.319L, 21.48710935L, 0.2220552621L, 2006.49702L, 2073.85473L, 4.39333629L},
        {647, 0.32L, 22.02100987L, 0.07056135462L, 2019.34637L, 2088.16203L, 4.41289723L},
        {700, 0.2L, 30.99302288L, 59.39646964L, 2434.35215L, 2589.31727L, 5.10739867L},
        {1000, 0.2L, 76.83720111L, 345.9800544L, 3158.16289L, 3542.34889L, 5.97598854L},
        {1500, 0.0001L, 0.06922810629L, 692.2791472L, 4527.80284L, 5220.0839L, 10.5653277L},
        {275, 1.2L, 766.2323428L, 6653.11281L, 54.4295199L, 692.956472L, 0.0253000178L},
        {400, 1.1L, 514.8265406L, 4548.050141L, 441.081367L, 909.105495L, 1.28979051L},
    };
    // The pressure tolerance is mostly its slope term for a liquid: at 300 K, 2e-9 * 7.817 adds
    // only 1.6e-8 MPa to the 2.27e-6 MPa from 1e-9 * 2267.3.
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<double>(r.t));
        Extended p, dp;
        SteamPressure(r.t, r.rho, p, dp);
        // A liquid's pressure moves with the ninth digit of its density.
        EXPECT_NEAR(p, r.p, 2e-9L * r.p + 1e-9L * r.dpdrho);
        EXPECT_NEAR(dp, r.dpdrho, 1e-8L * r.dpdrho);
        const TSteamReduced red = SteamReducedProperties(r.t, r.rho);
        // U and H come back divided by RT and S divided by R; multiplying restores kJ/kg and
        // kJ/kg-K.
        const Extended rt = SteamGasConstant * r.t;
        // The absolute 1e-8 keeps the check usable where the value is almost zero, as at 273.16 K,
        // where u is 2.8e-5 and the relative part allows only 2.8e-11.
        EXPECT_NEAR(rt * red.U, r.u, 1e-6L * std::fabs(r.u) + 1e-8L);
        EXPECT_NEAR(rt * red.H, r.h, 1e-6L * std::fabs(r.h) + 1e-8L);
        EXPECT_NEAR(SteamGasConstant * red.S, r.s, 1e-6L * std::fabs(r.s) + 1e-8L);
    }
}

TEST_F(SteamFormulationTest, AuxiliaryVapourPressureAndItsInverse) {
    EXPECT_NEAR(SteamSatPressure(373.124L), 0.1013229156L, 1e-9L);
    EXPECT_NEAR(SteamSatPressureSlope(373.124L), 1.349010042L, 1e-8L);
    // 314 K is the last temperature of the low-temperature form.
    EXPECT_NEAR(SteamSatPressure(314), 0.007722339175L, 1e-11L);
    // The two forms do not meet exactly: the pressure jumps by about 1.1e-5 MPa within 0.0001 K,
    // far more than the tolerance, so this pair fixes which form serves 314 K itself.
    EXPECT_NEAR(SteamSatPressure(314.0001L), 0.0077336493L, 1e-9L);
    struct Row {
        Extended pKPa, t;
    };
    for (const Row& r : {Row{101.325L, 373.12457653L}, Row{1000, 453.04791912L}, Row{10000, 584.18617992L},
                         Row{22000, 646.90257411L}}) {
        EXPECT_NEAR(SteamSatTemperature(r.pKPa), r.t, 1e-3L);
    }
    EXPECT_EQ(ErrorCode, 0);
    // Over ice the inverse works on the ice vapour pressure.
    const Extended tIce = SteamSatTemperature(0.1L);
    // The temperature found for 0.1 kPa goes back through the forward function, whose MPa are
    // turned into kPa for the comparison.
    EXPECT_NEAR(SteamSatPressure(tIce) * 1000, 0.1L, 1e-8L);
    EXPECT_LT(tIce, 273.15L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(SteamFormulationTest, SaturationTemperatureRefusals) {
    // The limit lies between this pressure and the 22000 kPa that the inverse test still solves. A
    // refusal returns 999 and sets the code.
    EXPECT_EQ(SteamSatTemperature(22065), 999);
    EXPECT_EQ(ErrorCode, ErrAboveCritical);
    ErrorCode = 0;
    EXPECT_EQ(SteamSatTemperature(-1), 999);
    EXPECT_EQ(ErrorCode, ErrPressureBecameNegative);
}

// Saturation from equal Gibbs energies of the two phases.
TEST_F(SteamFormulationTest, SaturationStatesMatchTheCheckValues) {
    struct Row {
        Extended t, pMPa, hf, hg, sf, sg;
    };
    // These pressures are not interchangeable with the auxiliary equation's: about 0.10132 MPa
    // belongs to 373.15 K here but to 373.124 K there.
    const Row rows[] = {{273.16L, 0.000611731671L, 0.000640L, 2500.53746L, -0.0000038L, 9.1541067L},
                        {373.15L, 0.101321997L, 419.063560L, 2675.72555L, 1.3068828L, 7.3544830L},
                        {550, 6.11385665L, 1219.696948L, 2782.64371L, 3.0379307L, 5.8796521L},
                        {620, 15.8929213L, 1645.214806L, 2583.60652L, 3.7385535L, 5.2520885L}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<double>(r.t));
        const TSteamSaturation sat = SteamSaturationState(r.t);
        EXPECT_EQ(ErrorCode, 0);
        // The state's pressure is in kPa and the row's in MPa; at 373.15 K this allows about 1e-4
        // kPa around 101.322.
        EXPECT_NEAR(sat.P, 1000 * r.pMPa, 1e-6L * 1000 * r.pMPa);
        EXPECT_NEAR(sat.hf, r.hf, 1e-3L);
        EXPECT_NEAR(sat.hg, r.hg, 1e-3L);
        EXPECT_NEAR(sat.sf, r.sf, 1e-6L);
        EXPECT_NEAR(sat.sg, r.sg, 1e-6L);
    }
    SteamSaturationState(647.2L);
    EXPECT_EQ(ErrorCode, ErrAboveCritical);
}

// States at given T and P against the formulation's published single-phase values.
TEST_F(SteamFormulationTest, StatesAtTemperatureAndPressure) {
    struct Row {
        Extended t, pKPa, v, h, s, x;
    };
    // The last column marks the phase, -100 for compressed liquid and 100 for vapour. At 550 K
    // saturation is near 6114 kPa, so 20000 kPa gives liquid; 10000 kPa saturates near 584 K, so
    // 600 K gives vapour.
    const Row rows[] = {{300, 100, 1.0034450e-03L, 112.5811L, 0.392803L, -100},
                        {550, 20000, 1.2887122e-03L, 1215.0989L, 2.996624L, -100},
                        {400, 100, 1.8259982L, 2730.0405L, 7.501045L, 100},
                        {600, 10000, 2.0068406e-02L, 2817.7678L, 5.771571L, 100},
                        // No saturation above the critical point: found from the vapour side.
                        {700, 30000, 5.4301604e-03L, 2632.7837L, 5.176889L, 100},
                        {800, 100000, 2.0739788e-03L, 2466.3332L, 4.680553L, 100}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<double>(r.t));
        const TSteamState st = SteamStateTP(r.t, r.pKPa);
        EXPECT_EQ(ErrorCode, 0);
        // The volume is checked relatively because the rows span from about 0.001 to 1.8 m3/kg.
        EXPECT_NEAR(st.v, r.v, 1e-6L * r.v);
        EXPECT_NEAR(st.h, r.h, 1e-3L);
        EXPECT_NEAR(st.s, r.s, 2e-6L);
        EXPECT_EQ(st.x, r.x);
    }
}

TEST_F(SteamFormulationTest, DensitySolverSaysWhenItDoesNotConverge) {
    Extended slope;
    // A pressure the formulation cannot reach within the density limit.
    SteamDensity(300, 1.0L, 1e6L, slope);
    EXPECT_EQ(ErrorCode, ErrPropertyNotConverged);
    ErrorCode = 0;
    // The pressure of 0.1 MPa is the 100 kPa of the 300 K state above, and 0.001 / v turns its
    // volume in m3/kg into g/cm3, about 0.99657.
    EXPECT_NEAR(SteamDensity(300, 1.0L, 0.1L, slope), 0.001L / 1.0034450e-03L, 1e-7L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(SteamFormulationTest, NegativePressureAndColdLiquidAreRefused) {
    SteamStateTP(400, -5);
    EXPECT_EQ(ErrorCode, ErrPressureBecameNegative);
    ErrorCode = 0;
    // The refusal depends on the pressure as well as the temperature: the same 260 K is accepted
    // below at 0.1 kPa.
    SteamStateTP(260, 100);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    // Without this reset the code of the refused liquid would still stand when the vapour state is
    // checked.
    ErrorCode = 0;
    // Vapour over ice exists.
    const TSteamState st = SteamStateTP(260, 0.1L);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(st.x, 100);
}

}  // namespace
}  // namespace qel::test
