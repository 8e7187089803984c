// Nitrogen and argon transport by the correlations of Lemmon and Jacobsen (2004): the
// check values the paper prints for verifying an implementation (T, molar density ->
// viscosity in micropascal-seconds, conductivity in milliwatts per metre-kelvin), the
// correlations alone and, with the critical enhancement from the program's equations of
// state, through the Nitrogen and Argon fluids.
#include <gtest/gtest.h>

#include <memory>
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/transport/LemmonJacobsenTransport.h"
#include "properties/highaccuracy/TransportTestSupport.h"

namespace qel::test {
namespace {

using transport::LemmonJacobsenFluid;

struct TLemmonJacobsenPaperCheck {
    LemmonJacobsenFluid fluid;
    long double T, rhoM;       // K, mol/L
    long double eta, lambda;   // the paper's values
    long double enhancement;   // share of lambda the critical enhancement makes, roughly
};

const TLemmonJacobsenPaperCheck kLemmonJacobsenPaperChecks[] = {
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
    for (const TLemmonJacobsenPaperCheck& c : kLemmonJacobsenPaperChecks) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fluid) << " at " << static_cast<double>(c.T) << " K, "
                                        << static_cast<double>(c.rhoM) << " mol/L");
        EXPECT_NEAR(static_cast<double>(transport::LemmonJacobsenViscosity(c.fluid, c.T, c.rhoM) / c.eta), 1, 3E-6);
        const long double background = transport::LemmonJacobsenBackgroundConductivity(c.fluid, c.T, c.rhoM);
        EXPECT_LE(static_cast<double>(background / c.lambda), 1 + 3E-6);
        EXPECT_GE(static_cast<double>(background / c.lambda), static_cast<double>(1 - c.enhancement - 3E-6));
    }
}

class LemmonJacobsenFluidTest : public HighAccuracyTransportTest {};

// Through the fluids at T and v, the enhancement from the program's own equations of
// state: the check values; the near-critical ones (where the conductivity is 20 to 30
// times its background) to 1 % for argon, whose equation is the paper's, and 4.2 % for
// nitrogen, whose equation puts its critical point at 126.193 K and 11.177 mol/L
// instead of the paper's 126.192 K and 11.1839 mol/L.
TEST_F(LemmonJacobsenFluidTest, TheFluidsGiveThePapersCheckValues) {
    const struct {
        int32_t substance;
        long double T, rhoM, eta, lambda, tolerance;
    } checks[] = {
        {28, 100, 25, 79.7418L, 103.834L, 1E-4L},
        {28, 200, 10, 21.0810L, 36.0099L, 1E-4L},
        {28, 300, 5, 20.7430L, 32.7694L, 1E-4L},
        {28, 126.195L, 11.18L, 18.2978L, 675.800L, 4.2E-2L},
        {59, 100, 33, 184.232L, 111.266L, 1E-4L},
        {59, 200, 10, 25.5662L, 26.1377L, 1E-4L},
        {59, 300, 5, 26.3706L, 23.2302L, 1E-4L},
        {59, 150.69L, 13.4L, 27.6101L, 856.793L, 1E-2L},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(testing::Message() << c.substance << " at " << static_cast<double>(c.T) << " K");
        std::unique_ptr<TFluidObject> fluid = BuildFluidObject(c.substance);
        auto* highAccuracy = dynamic_cast<THighAccuracyFluid*>(fluid.get());
        ASSERT_NE(highAccuracy, nullptr);
        const Extended v = 1 / (c.rhoM * highAccuracy->MolarWeight);
        const Extended eta = Call(*fluid, kViscosity, piTemperature, c.T, piVolume, v);
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_NEAR(static_cast<double>(eta * 1E6L / c.eta), 1, 3E-6);
        const Extended lambda = Call(*fluid, kConductivity, piTemperature, c.T, piVolume, v);
        ASSERT_EQ(ErrorCode, 0);
        EXPECT_NEAR(static_cast<double>(lambda * 1E3L / c.lambda), 1, static_cast<double>(c.tolerance));
    }
}

}  // namespace
}  // namespace qel::test
