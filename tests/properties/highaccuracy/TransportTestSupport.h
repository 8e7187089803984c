// A fixture for the transport properties of the high-accuracy fluids: kelvin and
// kilopascals on a mass basis, an empty state cache, and a call that starts without
// an error.
#pragma once
#include <gtest/gtest.h>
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

// A row of a reference transport table: the state is T and P (kPa), or T on one of the
// two saturation lines.
inline constexpr Extended kTableFitSaturatedVapour = 0;
inline constexpr Extended kTableFitSaturatedLiquid = -1;

struct TTableFitRow {
    int32_t substance;
    TOperation op;
    Extended T;
    Extended P;  // kPa, or one of the two saturated states
    Extended table;  // Pa s or W/(m K)
    Extended tolerance;  // relative
};

// The fluid's property at the row's state, from an empty state cache, against the table's
// value within the row's tolerance.
inline void ExpectTableValue(TFluidObject& fluid, const TTableFitRow& r) {
    SCOPED_TRACE(testing::Message() << r.substance << " at " << static_cast<double>(r.T) << " K, "
                                    << static_cast<double>(r.P) << " kPa");
    ClearFlashStateCache();
    ClearErrorState();
    const Extended value =
        r.P > 0 ? CallProperty(fluid, r.op, piTemperature, r.T, piPressure, r.P)
                : CallProperty(fluid, r.op, piTemperature, r.T, piQuality, r.P == kTableFitSaturatedVapour ? 1 : 0);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(value / r.table), 1.0, static_cast<double>(r.tolerance));
}

}  // namespace qel::test
