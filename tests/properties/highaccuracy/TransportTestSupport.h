// A fixture for the transport properties of the high-accuracy fluids: kelvin and
// kilopascals on a mass basis, an empty state cache, and a call that starts without
// an error.
#pragma once
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/fluids/highaccuracy/FlashState.h"

namespace qel::test {

class HighAccuracyTransportTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        ClearFlashStateCache();
    }
    void TearDown() override {
        UseUnits(false, true);
        QelTest::TearDown();
    }
    static Extended Call(TFluidObject& fluid, TOperation op, TPropertyIndicator k1, Extended v1,
                         TPropertyIndicator k2, Extended v2) {
        ClearErrorState();
        return CallProperty(fluid, op, k1, v1, k2, v2);
    }
};

inline constexpr TOperation kViscosity = &TFluidObject::Viscosity;
inline constexpr TOperation kConductivity = &TFluidObject::Conductivity;

}  // namespace qel::test
