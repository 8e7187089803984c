/*
 * Checks what the base fluid type answers when no derived type supplies a property: 1 for ideal
 * gas, 0 for the others, and an error as well for surface tension and the expansion coefficient.
 * The operations are called through pointers to members, so one loop can cover many of them.
 * Failures are read from the global error state, and the last test shows that an override is
 * reached through a base pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using FluidObjectTest = test::QelTest;

using InputOperation = Extended (TFluidObject::*)(const TPropertyInputs&);

TEST_F(FluidObjectTest, DeferObjectStartsAsPlaceholder) {
    std::unique_ptr<TFluidObject> object(TFluidObject::InitFluidObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->FluidIndex, 0);
    EXPECT_EQ(object->FluidNameIndex, 0);
    EXPECT_EQ(object->Next, nullptr);
}

TEST_F(FluidObjectTest, DeferObjectIsIdealGasWithEveryOtherPropertyZero) {
    std::unique_ptr<TFluidObject> object(TFluidObject::InitFluidObject());
    const TPropertyInputs inputs{300.0L, 100.0L, 0.5L};
    EXPECT_EQ(object->IsIdealGas(), 1.0L);
    for (Extended value : {object->MolarMass(), object->TCrit(), object->PCrit(), object->VCrit()})
        EXPECT_EQ(value, 0.0L);
    // SurfaceTension and VolExpCoef are left out because they set an error, which would fail the
    // check of ErrorCode after the loop.
    const InputOperation operations[] = {
        &TFluidObject::Temperature, &TFluidObject::Pressure,   &TFluidObject::Enthalpy,
        &TFluidObject::IntEnergy,   &TFluidObject::Entropy,    &TFluidObject::Volume,
        &TFluidObject::Quality,     &TFluidObject::SpecHeat,   &TFluidObject::Viscosity,
        &TFluidObject::Conductivity, &TFluidObject::WetBulb,   &TFluidObject::DewPoint,
        &TFluidObject::HumRat,      &TFluidObject::RelHum,     &TFluidObject::Prandtl,
        &TFluidObject::IsentropicIndex};
    for (InputOperation op : operations) EXPECT_EQ((object.get()->*op)(inputs), 0.0L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(FluidObjectTest, MissingSurfaceTensionAndExpansionDataReportTheProperty) {
    struct Case { InputOperation op; const char* text; };
    const Case cases[] = {{&TFluidObject::SurfaceTension, "Surface tension data are not available for this substance."},
                          {&TFluidObject::VolExpCoef, "VolExpCoef data are not available for this substance."}};
    TFluidObject object;
    for (const Case& c : cases) {
        // Cleared for each case, so the second cannot pass on the error the first one set.
        ClearErrorState();
        EXPECT_EQ((object.*c.op)(TPropertyInputs{1, 1, 1}), 0.0L);
        EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable);
        EXPECT_EQ(LoadMessageText(ErrorCode), c.text);
    }
}

TEST_F(FluidObjectTest, PlotDataZeroesTheTenValuesAndNothingElse) {
    TFluidObject object;
    TPlotValues values;
    // Filled with a value other than 0, so the zeros checked below must come from the call.
    values.fill(7.5L);
    // The counts and lists hold distinct values so that any write to them would show.
    int32_t n = 4, count = 9;
    std::vector<Extended> xs{1, 2}, ys{3};
    object.PlotData(10, n, values, count, xs, ys);
    for (Extended v : values) EXPECT_EQ(v, 0.0L);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(xs, (std::vector<Extended>{1, 2}));
    EXPECT_EQ(ys, (std::vector<Extended>{3}));
}

// A substance type that supplies surface tension answers through the base type's
// slot and reports no error.
class SurfaceTensionFluid : public TFluidObject {
public:
    // Returns a value that depends on the input, 0.25 giving 0.5, so it cannot be mistaken for the
    // base type's 0.
    Extended SurfaceTension(const TPropertyInputs& inputs) override { return inputs[0] * 2; }
};

TEST_F(FluidObjectTest, DerivedTypesAnswerThroughTheBaseSlots) {
    std::unique_ptr<TFluidObject> object = std::make_unique<SurfaceTensionFluid>();
    EXPECT_EQ(object->SurfaceTension(TPropertyInputs{0.25L, 0, 0}), 0.5L);
    EXPECT_EQ(ErrorCode, 0);
    // What the derived type does not override still falls back to the base answer, with the
    // property's name as the message parameter.
    object->VolExpCoef(TPropertyInputs{});
    EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable);
    EXPECT_EQ(MessageParams[1], "VolExpCoef");
}

}  // namespace
}  // namespace qel
