// The program's own property objects called as a compiled property call makes them,
// in SI units with kelvin, each result turned to the library's units (Pa, J/kg,
// J/kg-K): a second, independent evaluation of a fluid's published equation of state
// to hold the library's fluids to, and the program's fluid tables for the checks every
// fluid of every family must pass.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace coldmere::test {

using qel::Extended;
using qel::TFluidObject;
using qel::TPropertyIndicator;

class TProgramFluid {
public:
    using TOperation = Extended (TFluidObject::*)(const qel::TPropertyInputs&);

    explicit TProgramFluid(int32_t substance) : object_(qel::MakeFluidObject(substance)) {}
    bool Usable() const { return object_ != nullptr; }
    double Tc() { return static_cast<double>(object_->TCrit()); }
    TFluidObject& Object() { return *object_; }

    // SI with kelvin, per unit mass.
    static void UseSIUnits() {
        qel::UnitSettings = qel::TUnitSettings{};
        qel::UnitSettings.AbsoluteTemperature = 1;
    }

    // The operation for two inputs (kind, value) in K, Pa, J/kg, J/kg-K, m3/kg; NAN
    // when it fails (a value given with a warning stands). scale turns the program's unit of the result to the
    // library's (1000 for kPa, kJ/kg and kJ/kg-K).
    double Call(TOperation op, TPropertyIndicator kind1, double value1, TPropertyIndicator kind2, double value2,
                double scale = 1) {
        qel::ClearErrorState();
        TFluidObject& o = *object_;
        o.NumInputs = 2;
        o.InputKinds = {kind1, kind2, 0};
        o.Checking = 0;
        qel::ConvertPropertyUnits = 1;
        const qel::TPropertyInputs in{Input(kind1, value1), Input(kind2, value2), 0};
        const Extended result = (o.*op)(in);
        if (qel::ErrorCode > 0) return NAN;
        return static_cast<double>(result) * scale;
    }

    // An operation of one input: an ideal gas's property of T.
    double CallOfTemperature(TOperation op, double T, double scale = 1) {
        qel::ClearErrorState();
        TFluidObject& o = *object_;
        o.NumInputs = 1;
        o.InputKinds = {qel::piTemperature, 0, 0};
        o.Checking = 0;
        qel::ConvertPropertyUnits = 1;
        const Extended result = (o.*op)(qel::TPropertyInputs{T, 0, 0});
        if (qel::ErrorCode > 0) return NAN;
        return static_cast<double>(result) * scale;
    }

    double Volume(double T, double P) { return Call(&TFluidObject::Volume, qel::piTemperature, T, qel::piPressure, P); }
    double Enthalpy(double T, double P) {
        return Call(&TFluidObject::Enthalpy, qel::piTemperature, T, qel::piPressure, P, 1000);
    }
    double Entropy(double T, double P) {
        return Call(&TFluidObject::Entropy, qel::piTemperature, T, qel::piPressure, P, 1000);
    }
    double Cp(double T, double P) { return Call(&TFluidObject::SpecHeat, qel::piTemperature, T, qel::piPressure, P, 1000); }
    double PressureAtVolume(double T, double v) {
        return Call(&TFluidObject::Pressure, qel::piTemperature, T, qel::piVolume, v, 1000);
    }
    double SaturationPressure(double T) {
        return Call(&TFluidObject::Pressure, qel::piTemperature, T, qel::piQuality, 0, 1000);
    }
    // The speed of sound of the state from its volume and cp alone: cv = cp - T v
    // alpha^2 / kappa and w^2 = v^2 (cp / cv) / -(dv/dP)_T, the derivatives of v from
    // states of the same phase (the pressure step stays on its side of the vapour
    // pressure); NAN where two steps of (dv/dP)_T disagree by more than 0.5 %.
    double SoundSpeed(double T, double P) {
        const double v = Volume(T, P), cp = Cp(T, P);
        const double psat = T < Tc() ? SaturationPressure(T) : NAN;
        double step = 1e-3 * P;
        if (!std::isnan(psat)) step = std::min(step, 0.3 * std::fabs(P - psat));
        auto slope = [&](double dP) { return (Volume(T, P + dP) - Volume(T, P - dP)) / (2 * dP); };
        const double dvdP = slope(step / 3);
        if (!(std::fabs(dvdP / slope(step) - 1) < 5e-3)) return NAN;
        const double dT = 1e-3 * T;
        const double dvdT = (Volume(T + dT, P) - Volume(T - dT, P)) / (2 * dT);
        const double cv = cp + T * dvdT * dvdT / dvdP;
        return std::sqrt(-v * v * cp / (cv * dvdP));
    }

private:
    // The program takes kPa, kJ/kg and kJ/kg-K in SI.
    static Extended Input(TPropertyIndicator kind, double value) {
        switch (kind) {
            case qel::piPressure:
            case qel::piEnthalpy:
            case qel::piIntEnergy:
            case qel::piEntropy: return value / 1000;
            default: return value;
        }
    }

    std::unique_ptr<TFluidObject> object_;
};

// A test that calls the program's fluids: their substance table built, SI units with
// kelvin.
class TProgramFluidsTest : public qel::test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        qel::BuildSubstanceTable();
        TProgramFluid::UseSIUnits();
    }
    void TearDown() override {
        qel::FreeSubstanceTable();
        QelTest::TearDown();
    }
};

}  // namespace coldmere::test
