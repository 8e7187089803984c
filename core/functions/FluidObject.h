// The base type of every property object: one per property-function call of a
// compiled equation.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "core/base/Types.h"

namespace qel {

// The three input values handed to a property object, in the order written and in
// the user's units.
using TPropertyInputs = std::array<Extended, 3>;

// The kind of an input (or wanted) property: the 1-based position of its letter in
// PropertyIndicatorLetters (the first V counts, so v is always 6).
using TPropertyIndicator = int32_t;
inline constexpr char PropertyIndicatorLetters[] = "TPHUSVXCKVBDWR";
inline constexpr TPropertyIndicator piTemperature = 1;
inline constexpr TPropertyIndicator piPressure = 2;
inline constexpr TPropertyIndicator piEnthalpy = 3;
inline constexpr TPropertyIndicator piIntEnergy = 4;
inline constexpr TPropertyIndicator piEntropy = 5;
inline constexpr TPropertyIndicator piVolume = 6;
inline constexpr TPropertyIndicator piQuality = 7;
inline constexpr TPropertyIndicator piWetBulb = 11;
inline constexpr TPropertyIndicator piDewPoint = 12;
inline constexpr TPropertyIndicator piHumRat = 13;
inline constexpr TPropertyIndicator piRelHum = 14;

// The ten values of a property-plot request: V[1..10] of the plot contract are
// elements 0..9 here.
using TPlotValues = std::array<Extended, 10>;

// Property objects are reached only through these virtual operations. Derived
// substance types override them by slot and may add operations after PlotData;
// the declaration order below is the slot order and must not change.
class TFluidObject {
public:
    TFluidObject() = default;
    virtual ~TFluidObject() = default;
    TFluidObject(const TFluidObject&) = default;
    TFluidObject& operator=(const TFluidObject&) = default;

    // The base type's constructor, also the object of the DEFER placeholder
    // (substance given by a string variable). nullptr when memory runs out.
    static TFluidObject* InitFluidObject();

    // Slot 0: releases what the object holds; the owner frees the object afterwards.
    virtual void Done() {}
    // Slots 1-5 take no inputs.
    virtual Extended IsIdealGas();
    virtual Extended MolarMass();
    virtual Extended TCrit();
    virtual Extended PCrit();
    virtual Extended VCrit();
    // Slots 6-23 answer for the inputs of the call. A failing operation sets
    // ErrorCode itself; while Checking is 1 only an unsupported input combination
    // is an error and no range warning is given.
    virtual Extended Temperature(const TPropertyInputs& inputs);
    virtual Extended Pressure(const TPropertyInputs& inputs);
    virtual Extended Enthalpy(const TPropertyInputs& inputs);
    virtual Extended IntEnergy(const TPropertyInputs& inputs);
    virtual Extended Entropy(const TPropertyInputs& inputs);
    virtual Extended Volume(const TPropertyInputs& inputs);
    virtual Extended Quality(const TPropertyInputs& inputs);
    virtual Extended SpecHeat(const TPropertyInputs& inputs);
    virtual Extended Viscosity(const TPropertyInputs& inputs);
    virtual Extended Conductivity(const TPropertyInputs& inputs);
    virtual Extended WetBulb(const TPropertyInputs& inputs);
    virtual Extended DewPoint(const TPropertyInputs& inputs);
    virtual Extended HumRat(const TPropertyInputs& inputs);
    virtual Extended RelHum(const TPropertyInputs& inputs);
    virtual Extended Prandtl(const TPropertyInputs& inputs);
    virtual Extended IsentropicIndex(const TPropertyInputs& inputs);
    // A substance without these data reports the property by name (ErrPropertyNotAvailable).
    virtual Extended SurfaceTension(const TPropertyInputs& inputs);
    virtual Extended VolExpCoef(const TPropertyInputs& inputs);
    // Slot 24: property-plot data. request selects what is asked; n and values are
    // the counts and values of the request; a line request fills count points into
    // xs and ys, which then belong to the caller. The base type only zeroes values.
    virtual void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                          std::vector<Extended>& xs, std::vector<Extended>& ys);

    int32_t PropertyCode = 0;    // token code 209..223 of the call
    int32_t FluidIndex = 0;      // index in Substances; 0 = DEFER
    int32_t FluidNameIndex = 0;  // StringPool index of the substance name; 0 from a string variable
    uint8_t Checking = 0;        // 1 during the compiler's trial call
    int32_t NumInputs = 0;       // 1..3
    std::array<TPropertyIndicator, 3> InputKinds{};
    TFluidObject* Next = nullptr;  // next property object of the same equation
};

}  // namespace qel
