// Nitrogen and argon transport by the correlations of Lemmon and Jacobsen (2004): the
// check values the paper prints for verifying an implementation (T, molar density ->
// viscosity in micropascal-seconds, conductivity in milliwatts per metre-kelvin), the
// correlations alone and, with the critical enhancement from the program's equation of
// state, through the Argon fluid.
#include <gtest/gtest.h>

#include <memory>
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/fluids/kernel/transport/LemmonJacobsenTransport.h"
#include "properties/highaccuracy/TransportTestSupport.h"

namespace qel::test {
namespace {

using transport::LemmonJacobsenFluid;

struct PaperCheck {
    LemmonJacobsenFluid fluid;
    long double T, rhoM;       // K, mol/L
    long double eta, lambda;   // the paper's values
    long double enhancement;   // share of lambda the critical enhancement makes, roughly
};

const PaperCheck kPaperChecks[] = {
    {LemmonJacobsenFluid::Nitrogen, 100, 0, 6.90349L, 9.27749L, 0},
    {LemmonJacobsenFluid::Nitrogen, 100, 25, 79.7418L, 103.834L, 0.004L},
    {LemmonJacobsenFluid::Nitrogen, 200, 10, 21.0810L, 36.0099L, 0.03L},
    {LemmonJacobsenFluid::Nitrogen, 300, 5, 20.7430L, 32.7694L, 0},
    {LemmonJacobsenFluid::Argon, 100, 0, 8.18940L, 6.36587L, 0},
    {LemmonJacobsenFluid::Argon, 300, 0, 22.7241L, 17.8042L, 0},
    {LemmonJacobsenFluid::Argon, 100, 33, 184.232L, 111.266L, 0.001L},
    {LemmonJacobsenFluid::Argon, 200, 10, 25.5662L, 26.1377L, 0.07L},
    {LemmonJacobsenFluid::Argon, 300, 5, 26.3706L, 23.2302L, 0.002L},
};

// The viscosity to every printed digit; the conductivity without its enhancement falls
// short by no more than the enhancement's share.
TEST(LemmonJacobsenTransportTest, TheCorrelationsGiveThePapersCheckValues) {
    for (const PaperCheck& c : kPaperChecks) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fluid) << " at " << static_cast<double>(c.T) << " K, "
                                        << static_cast<double>(c.rhoM) << " mol/L");
        EXPECT_NEAR(static_cast<double>(transport::LemmonJacobsenViscosity(c.fluid, c.T, c.rhoM) / c.eta), 1, 3E-6);
        const long double background = transport::LemmonJacobsenBackgroundConductivity(c.fluid, c.T, c.rhoM);
        EXPECT_LE(static_cast<double>(background / c.lambda), 1 + 3E-6);
        EXPECT_GE(static_cast<double>(background / c.lambda), static_cast<double>(1 - c.enhancement - 3E-6));
    }
}

class ArgonTransportTest : public HighAccuracyTransportTest {};

// Through the fluid at T and v, the enhancement from the program's own equation of state
// (Tegeler, Span and Wagner, the paper's own): the check values, the near-critical one
// (where the conductivity is 30 times its background) to 1 %.
TEST_F(ArgonTransportTest, TheFluidGivesThePapersCheckValues) {
    const struct {
        long double T, rhoM, eta, lambda, tolerance;
    } checks[] = {
        {100, 33, 184.232L, 111.266L, 1E-4L},
        {200, 10, 25.5662L, 26.1377L, 1E-4L},
        {300, 5, 26.3706L, 23.2302L, 1E-4L},
        {150.69L, 13.4L, 27.6101L, 856.793L, 1E-2L},
    };
    std::unique_ptr<THighAccuracyFluid> argon(InitTabulatedFluid(59));
    for (const auto& c : checks) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.T) << " K");
        const Extended v = 1 / (c.rhoM * argon->MolarWeight);
        const Extended eta = Call(*argon, kViscosity, piTemperature, c.T, piVolume, v);
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_NEAR(static_cast<double>(eta * 1E6L / c.eta), 1, 3E-6);
        const Extended lambda = Call(*argon, kConductivity, piTemperature, c.T, piVolume, v);
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_NEAR(static_cast<double>(lambda * 1E3L / c.lambda), 1, static_cast<double>(c.tolerance));
    }
}

}  // namespace
}  // namespace qel::test
