// Martin-Hou property objects called as a compiled property call calls them, in
// English units (F, psia, Btu/lbm) on a mass basis unless a test says otherwise.
#pragma once
#include <memory>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/FluidFactory.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"

namespace qel::test {

// Substance indexes of the table the factory builds from.
inline constexpr int32_t siAmmonia = 3, siR11 = 15, siR12 = 16, siR123 = 17, siR13 = 18, siR134a = 19, siR14 = 20,
                         siR22 = 21, siR114 = 22, siR500 = 23, siR502 = 24, siPropane = 32, siButane = 35,
                         siR141b = 38, siR290 = 39, siR600 = 40, siR717 = 41, siR407C = 44, siR410A = 45,
                         siR404A = 46;

// The refusals of a state next to the critical point: between the liquid's end and
// where the equation of state holds above Pc, where the equation's isotherm is too
// flat to hold, a liquid next to Tc beyond its highest pressure, inputs that belong
// to two states, a root of the equation's loop that (T, P) does not answer.
inline bool NearCriticalRefusal(int32_t code) {
    return code == ErrNearCriticalState || code == ErrNearCriticalEquation || code == ErrNearCriticalLiquid ||
           code == ErrTwoStates || code == ErrNearCriticalStateToTop || code == ErrNearCriticalEquationToTop ||
           code == ErrOtherEquationRoot;
}

// The pairs of inputs that fix a single-phase state, each looked for from a state's own
// values by the inverse tests.
inline constexpr TPropertyIndicator kSinglePhasePairs[][2] = {
    {piTemperature, piEnthalpy}, {piTemperature, piIntEnergy}, {piTemperature, piEntropy},
    {piTemperature, piVolume},   {piPressure, piEnthalpy},     {piPressure, piIntEnergy},
    {piPressure, piEntropy},     {piPressure, piVolume},       {piEnthalpy, piEntropy},
    {piIntEnergy, piEntropy},    {piEnthalpy, piVolume},       {piIntEnergy, piVolume},
    {piEntropy, piVolume}};

class MartinHouFluidTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(true, false);
        BlankMartinHouState();
        LastStateDataSet = 0;
    }
    void TearDown() override {
        FreeMartinHouCoefficients();
        QelTest::TearDown();
    }
    static std::unique_ptr<TMartinHouFluid> Fluid(int32_t substance) {
        return std::unique_ptr<TMartinHouFluid>(TMartinHouFluid::InitMartinHouFluid(substance));
    }
    // The program's Helmholtz fluid of a substance, the published equation it stands for.
    static std::unique_ptr<TFluidObject> Twin(int32_t substance) {
        TFluidObject* object = nullptr;
        CreateFluidObject(substance, object);
        std::unique_ptr<TFluidObject> twin(object);
        twin->NumInputs = 2;
        return twin;
    }
    // One call; ErrorCode cleared first.
    static Extended Call(TFluidObject& fluid, TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2,
                         Extended v2) {
        ErrorCode = 0;
        return CallProperty(fluid, op, k1, v1, k2, v2);
    }
    // One call from a fresh start: no state kept from the call before.
    static Extended Fresh(TFluidObject& fluid, TOperation op, TPropertyIndicator k1, Extended v1,
                          TPropertyIndicator k2, Extended v2) {
        BlankMartinHouState();
        return Call(fluid, op, k1, v1, k2, v2);
    }
};

}  // namespace qel::test
