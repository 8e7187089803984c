// Every row of every fluid table, as one kind of object the table-driven checks ask:
// the program's built-in substances (BuiltinFluids: ideal gases, moist air, Water,
// Steam, the high-accuracy and the Martin-Hou fluids) and the refrigerant library's
// catalogue (its exports, as a model calls them). A row added to either table is
// listed here without an edit. Units: K, Pa, m3/kg, J/kg, J/kg-K, kg/kmol; NAN where
// a family does not give a value.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "ExportArguments.h"
#include "ProgramFluidCalls.h"
#include "coldmere/Catalogue.h"
#include "coldmere/ExportCalls.h"
#include "core/functions/BuiltinFluids.h"
#include "properties/basic/gases/AirFluid.h"
#include "properties/basic/moistair/AirH2OFluid.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/water/WaterFluid.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"
#include "properties/fluids/martinhou/MartinHouRange.h"

namespace coldmere::test {

class TFluidRow {
public:
    virtual ~TFluidRow() = default;
    virtual std::string Name() const = 0;
    // The family the row belongs to, as the checks' data name it.
    virtual std::string Family() const = 0;
    virtual double MolarMass() = 0;
    virtual double Tc() = 0;
    virtual double Pc() = 0;
    // The lowest and highest temperature of the family's range for the row.
    virtual double TMin() = 0;
    virtual double TMax() = 0;
    // Single-phase states from T and P; the speed of sound where the family gives one,
    // cp/cv where it gives that instead.
    virtual double Volume(double T, double P) = 0;
    virtual double Enthalpy(double T, double P) = 0;
    virtual double Entropy(double T, double P) = 0;
    virtual double Cp(double T, double P) = 0;
    virtual double SoundSpeed(double T, double P) = 0;
    virtual double HeatCapacityRatio(double T, double P) = 0;
    virtual double PressureAt(double T, double v) = 0;
    // The saturated liquid (bubble) and vapour (dew) at T; NAN without a saturation line.
    virtual double DewPressure(double T) = 0;
    virtual double BubblePressure(double T) = 0;
    virtual double SaturatedEnthalpy(double T, bool vapour) = 0;
    virtual double SaturatedEntropy(double T, bool vapour) = 0;
};

// A substance of the program's table, in SI units with kelvin.
class TProgramRow : public TFluidRow {
public:
    TProgramRow(const qel::TBuiltinFluid& row) : row_(row), fluid_(row.Number) {}
    bool Usable() const { return fluid_.Usable(); }

    std::string Name() const override { return row_.Name; }
    std::string Family() const override {
        TFluidObject& o = fluid_.Object();
        if (dynamic_cast<qel::TMartinHouFluid*>(&o)) return "Martin-Hou";
        if (dynamic_cast<qel::THighAccuracyFluid*>(&o)) return "high-accuracy";
        if (dynamic_cast<qel::TSteamNBSFluid*>(&o)) return "Steam";
        if (dynamic_cast<qel::TWaterFluid*>(&o)) return "Water";
        if (dynamic_cast<qel::TAirH2OFluid*>(&o)) return "moist air";
        if (dynamic_cast<qel::TAirFluid*>(&o)) return "ideal gas";
        return "unknown";
    }
    double MolarMass() override { return Constant(&TFluidObject::MolarMass); }
    double Tc() override { return Constant(&TFluidObject::TCrit); }
    double Pc() override { return 1000 * Constant(&TFluidObject::PCrit); }
    double TMin() override {
        double low = NAN, high = NAN;
        Range(low, high);
        return low;
    }
    double TMax() override {
        double low = NAN, high = NAN;
        Range(low, high);
        return high;
    }
    double Volume(double T, double P) override { return fluid_.Volume(T, P); }
    // An ideal gas's h and cp are of T alone.
    double Enthalpy(double T, double P) override {
        return IdealGas() ? fluid_.CallOfTemperature(&TFluidObject::Enthalpy, T, 1000) : fluid_.Enthalpy(T, P);
    }
    double Entropy(double T, double P) override { return fluid_.Entropy(T, P); }
    double Cp(double T, double P) override {
        return IdealGas() ? fluid_.CallOfTemperature(&TFluidObject::SpecHeat, T, 1000) : fluid_.Cp(T, P);
    }
    double SoundSpeed(double, double) override { return NAN; }
    double HeatCapacityRatio(double T, double P) override {
        if (IdealGas()) return fluid_.CallOfTemperature(&TFluidObject::IsentropicIndex, T);
        return fluid_.Call(&TFluidObject::IsentropicIndex, qel::piTemperature, T, qel::piPressure, P);
    }
    double PressureAt(double T, double v) override { return fluid_.PressureAtVolume(T, v); }
    double DewPressure(double T) override {
        return fluid_.Call(&TFluidObject::Pressure, qel::piTemperature, T, qel::piQuality, 1, 1000);
    }
    double BubblePressure(double T) override { return fluid_.SaturationPressure(T); }
    double SaturatedEnthalpy(double T, bool vapour) override {
        return fluid_.Call(&TFluidObject::Enthalpy, qel::piTemperature, T, qel::piQuality, vapour ? 1 : 0, 1000);
    }
    double SaturatedEntropy(double T, bool vapour) override {
        return fluid_.Call(&TFluidObject::Entropy, qel::piTemperature, T, qel::piQuality, vapour ? 1 : 0, 1000);
    }

private:
    bool IdealGas() const { return Family() == "ideal gas"; }
    double Constant(qel::Extended (TFluidObject::*op)()) {
        qel::ClearErrorState();
        const double value = static_cast<double>((fluid_.Object().*op)());
        return qel::ErrorCode != 0 ? NAN : value;
    }
    void Range(double& low, double& high) {
        TFluidObject& o = fluid_.Object();
        if (auto* mh = dynamic_cast<qel::TMartinHouFluid*>(&o)) {
            const qel::TMartinHouRange range = qel::MartinHouRangeOf(mh->DataSet, mh->Coefficients->data());
            low = static_cast<double>(range.TMin);
            high = static_cast<double>(range.TMax);
        } else if (auto* ha = dynamic_cast<qel::THighAccuracyFluid*>(&o)) {
            low = static_cast<double>(ha->TMin);
            high = static_cast<double>(ha->TMax);
        }
    }

    qel::TBuiltinFluid row_;
    mutable TProgramFluid fluid_;
};

// A fluid of the refrigerant library's catalogue, through its exports.
class TLibraryRow : public TFluidRow {
public:
    explicit TLibraryRow(int32_t number) : name_(BuiltInRow(number).RNumber) {}

    std::string Name() const override { return name_; }
    std::string Family() const override { return "refrigerant library"; }
    double MolarMass() override { return Call("RMol", {0}); }
    double Tc() override { return Call("Tck", {0}); }
    double Pc() override { return Call("Pck", {0}); }
    double TMin() override { return Call("TMin", {0}); }
    double TMax() override { return Call("TMax", {0}); }
    double Volume(double T, double P) override { return Call("VTP", {T, P}); }
    double Enthalpy(double T, double P) override { return Call("HGTP", {T, P}); }
    double Entropy(double T, double P) override { return Call("SGTP", {T, P}); }
    double Cp(double T, double P) override { return Call("CPGas", {T, P}); }
    double SoundSpeed(double T, double P) override {
        const double v = Volume(T, P);
        return std::isnan(v) ? NAN : Call("SoundVelocity", {T, v, P});
    }
    double HeatCapacityRatio(double, double) override { return NAN; }
    double PressureAt(double T, double v) override { return Call("PTV", {T, v}); }
    double DewPressure(double T) override { return Call("PDewT", {T}); }
    double BubblePressure(double T) override { return Call("PBubT", {T}); }
    double SaturatedEnthalpy(double T, bool vapour) override { return Call(vapour ? "HDewT" : "HBubT", {T}); }
    double SaturatedEntropy(double T, bool vapour) override { return Call(vapour ? "SDewT" : "SBubT", {T}); }

    // NAN for the error value; the text the call left (its reason).
    double Call(const char* function, const std::vector<long double>& inputs) {
        const double result = CallFunction(function, name_, inputs, lastText);
        return result == ErrorValue ? NAN : result;
    }
    std::string lastText;

private:
    std::string name_;
};

// Every row of both tables.
inline std::vector<std::unique_ptr<TFluidRow>> EveryFluidRow() {
    std::vector<std::unique_ptr<TFluidRow>> rows;
    for (const qel::TBuiltinFluid& row : qel::BuiltinFluids) {
        if (row.Kind == qel::skDefer) continue;
        rows.push_back(std::make_unique<TProgramRow>(row));
    }
    for (int32_t number = 1; number <= BuiltInFluidCount; ++number)
        rows.push_back(std::make_unique<TLibraryRow>(number));
    return rows;
}

}  // namespace coldmere::test
