// A fluid on which every generic iteration of the base class has an answer in
// closed form: a gas with R = 100 J/kg-K (molar mass 83.143), cv = 300 and
// h = cp T - A / v (so that h depends on pressure), a Clausius-Clapeyron dew curve
// P = Pc exp(B (1 - Tc / T)) and a saturated liquid whose volume grows linearly
// with T. It counts its calls to PTV and PDewT and can record their arguments.
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere::test {

class TClosedFormGas : public TRefrigerant {
public:
    static constexpr double R = 100;
    static constexpr double Cv = 300;
    static constexpr double Cp = Cv + R;
    static constexpr double A = 10;      // J m3/kg2: the volume term of h
    static constexpr double B = 6;       // slope constant of the dew curve
    static constexpr double Tc = 300;
    static constexpr double Pc = 4e6;
    static constexpr double VLiquid0 = 0.001;   // liquid volume at TLiquid0
    static constexpr double TLiquid0 = 250;
    static constexpr double Expansion = 0.002;  // 1/K

    explicit TClosedFormGas(int32_t number = 1, std::string rnumber = "RX1") {
        FInternalNumber = number;
        FRNumber = std::move(rnumber);
        FFormula = "XY2";
        FChemicalName = "Fixture gas";
        RefTerText = "Closed-form fixture";
        RefFysText = "N/A";
        FCategory = 3;
        FTck = Tc;
        FPck = Pc;
        FVck = R * Tc / Pc;
        FTMin = 150;
        FTMax = 600;
        FPMax = 1e7;
        FRMol = 83.143;
        H0 = 1000;
        S0 = 50;
    }

    // The closed forms the tests compare with.
    static double DewPressure(double T) { return Pc * std::exp(B * (1 - Tc / T)); }
    static double DewTemperature(double P) { return Tc / (1 - std::log(P / Pc) / B); }
    static double LiquidVolume(double T) { return VLiquid0 * (1 + Expansion * (T - TLiquid0)); }
    double Enthalpy(double T, double V) const { return Cp * T - A / V + H0 + HOffset; }
    double Entropy(double T, double V) const { return Cv * std::log(T / T0) + R * std::log(V) + S0 + SOffset; }

    double PDewT(double T) override {
        ++dewCalls;
        if (recordDew) dewTemperatures.push_back(T);
        return flatDewCurve ? Pc / 2 : DewPressure(T);
    }
    double DPDewDT(double T) override { return DewPressure(T) * B * Tc / (T * T); }
    double PTV(uint8_t, double T, double V) override {
        ++stateCalls;
        if (recordStates) stateVolumes.push_back(V);
        return R * T / V;
    }
    double HGTV(uint8_t, double T, double V) override { return Enthalpy(T, V); }
    double SGTV(uint8_t, double T, double V) override {
        return Cv * CheckedLn(T / T0) + R * CheckedLn(V) + S0 + SOffset;
    }
    // The phase selector the last volume iteration was given, whichever fluid ran it.
    static inline int lastPhase = -1;
    double VTP(uint8_t xLiqGas, double T, double P, double VGuess) override {
        lastPhase = xLiqGas;
        return TRefrigerant::VTP(xLiqGas, T, P, VGuess);
    }
    double VISG(double, double) override { return 1e-5; }
    double TCONG(double, double) override { return 0.01; }
    double VBubT(double T) override { return LiquidVolume(T); }
    double VISBub(double) override { return 2e-4; }
    double TCONBub(double) override { return 0.08; }

    bool flatDewCurve = false;
    bool recordDew = false;
    bool recordStates = false;
    int dewCalls = 0;
    int stateCalls = 0;
    std::vector<double> dewTemperatures;
    std::vector<double> stateVolumes;
};

}  // namespace coldmere::test
