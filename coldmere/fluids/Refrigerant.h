// TRefrigerant: the base class of every fluid of the refrigerant library. It holds
// what every fluid has (identification, critical point, range, molar mass,
// compositions, reference constants and offsets) and 71 virtual operations in a
// fixed slot order. A fluid family supplies the ten abstract ones (dew curve and
// slope, equation of state, enthalpy and entropy from T and V, saturated-liquid
// volume, the four transport correlations); the other 61 are built here from them
// by differences, Newton iterations and bisections, and a family overrides one only
// where it has something better.
//
// Units everywhere: K, Pa, m3/kg, J/kg, J/kg-K, Pa s, W/m-K, kg/kmol; doubles.
// A guess (TGuess, VGuess, PGuess) counts only when it is greater than 0; callers
// pass -1 for none. xLiqGas is a phase selector the generic code ignores and passes
// as 1 itself, except where an operation passes it on.
//
// An iteration that misses its tests returns ErrorValue (in every output). Faults
// of the arithmetic (CheckedMath.h) and TDataNotAvailable are not caught here
// except where an operation says so: they reach the wrapper, which turns them into
// ErrorValue.
//
// Fields that share a name with their accessor carry the prefix F (FTck behind
// Tck()); a fluid's constructor sets them.
#pragma once
#include <cstdint>
#include <string>
#include "coldmere/CheckedMath.h"
#include "coldmere/CommonTypes.h"

namespace coldmere {

class TRefrigerant {
public:
    // Sets the defaults below and nothing else; a fluid's constructor fills the rest.
    TRefrigerant();
    virtual ~TRefrigerant() = default;
    TRefrigerant(const TRefrigerant&) = delete;
    TRefrigerant& operator=(const TRefrigerant&) = delete;

    // The gas-constant numerator the generic code uses: R = 8314.3 / RMol.
    static constexpr double UniversalGasConstant = 8314.3;

    // Accessors.
    int32_t InternalNumber() const { return FInternalNumber; }
    double Tck() const { return FTck; }
    double TMin() const { return FTMin; }
    double TMax() const { return FTMax; }
    double Pck() const { return FPck; }
    double PMax() const { return FPMax; }
    double Vck() const { return FVck; }
    double RMol() const { return FRMol; }
    const std::string& RNumber() const { return FRNumber; }
    const std::string& Formula() const { return FFormula; }
    const std::string& ChemicalName() const { return FChemicalName; }
    const std::string& RefTer() const { return RefTerText; }
    const std::string& RefFys() const { return RefFysText; }
    uint8_t Category() const { return FCategory; }
    int32_t NumComponents() const { return FNumComponents; }
    // The lowest pressure of validity: the dew pressure at TMin (not stored).
    double PMin() { return PDewT(FTMin); }
    // The gas constant of the fluid, J/kg-K.
    double GasConstant() const { return UniversalGasConstant / FRMol; }

    // For the fluid equations: exp(Exponent ln Base); Base <= 0 raises.
    static double Power(double Base, double Exponent);
    // ln x times 0.434294481903 (that constant); x <= 0 raises.
    static double Log10(double x);

    // The virtual operations, slot 0 to 70.
    virtual void FullName(std::string& Name);                                      // 0
    virtual void SetH0(double Value);                                              // 1
    virtual void SetS0(double Value);                                              // 2
    virtual void SetT0(double Value);                                              // 3
    virtual double GetH0();                                                        // 4
    virtual double GetS0();                                                        // 5
    virtual double GetT0();                                                        // 6
    virtual void SetHOffset(double Value);                                         // 7
    virtual void SetSOffset(double Value);                                         // 8
    virtual double GetHOffset();                                                   // 9
    virtual double GetSOffset();                                                   // 10
    virtual void SetReference(const TReferenceState& Rec);                         // 11
    virtual void ConcentrationsWeight(TComponentVector& W);                        // 12
    virtual double PDewT(double T) = 0;                                            // 13
    virtual double DPDewDT(double T) = 0;                                          // 14
    virtual double PTV(uint8_t xLiqGas, double T, double V) = 0;                   // 15
    virtual double HGTV(uint8_t xLiqGas, double T, double V) = 0;                  // 16
    virtual double SGTV(uint8_t xLiqGas, double T, double V) = 0;                  // 17
    virtual double VISG(double T, double P) = 0;                                   // 18
    virtual double TCONG(double T, double P) = 0;                                  // 19
    virtual double VBubT(double T) = 0;                                            // 20
    virtual double VISBub(double T) = 0;                                           // 21
    virtual double TCONBub(double T) = 0;                                          // 22
    virtual double RT(double T);                                                   // 23
    virtual double TDewP(double P, double TGuess);                                 // 24
    virtual double VDewT(double T, double VGuess);                                 // 25
    virtual double VDewP(double P, double TGuess, double VGuess);                  // 26
    virtual double HDewT(double T, double VGuess);                                 // 27
    virtual double HDewP(double P, double TGuess, double VGuess);                  // 28
    virtual double SDewT(double T, double VGuess);                                 // 29
    virtual double SDewP(double P, double TGuess, double VGuess);                  // 30
    virtual double TDewV(double V, double TGuess);                                 // 31
    virtual void TPVDewS(double S, double& T, double& P, double& V, double TGuess);  // 32
    virtual void TVSP(double S, double P, double& T, double& V, uint8_t xLiqGas, double TGuess,
                      double VGuess);                                              // 33
    virtual void TVHP(double H, double P, double& T, double& V, uint8_t xLiqGas, double TGuess,
                      double VGuess);                                              // 34
    virtual void TVHS(double H, double S, double& T, double& V, uint8_t xLiqGas, double TGuess,
                      double VGuess);                                              // 35
    virtual double TVP(uint8_t xLiqGas, double V, double P, double TGuess);        // 36
    virtual double TSV(uint8_t xLiqGas, double S, double V, double TGuess);        // 37
    virtual double THV(uint8_t xLiqGas, double H, double V, double TGuess);        // 38
    virtual double PHT(uint8_t xLiqGas, double H, double T, double PGuess);        // 39
    virtual double VTP(uint8_t xLiqGas, double T, double P, double VGuess);        // 40
    virtual double VTS(uint8_t xLiqGas, double T, double S, double VGuess);        // 41
    virtual double HGTP(uint8_t xLiqGas, double T, double P, double VGuess);       // 42
    virtual double SGTP(uint8_t xLiqGas, double T, double P, double VGuess);       // 43
    virtual double CPGas(double T, double P, double VGuess);                       // 44
    virtual double CVGas(double T, double V);                                      // 45
    virtual double SoundVelocity(double T, double V, double P);                    // 46
    virtual double IsentExp(double T, double V);                                   // 47
    virtual double HBubT(double T, double VGuess);                                 // 48
    virtual double HBubP(double P, double TGuess, double VGuess);                  // 49
    virtual double SBubT(double T, double VGuess);                                 // 50
    virtual double SBubP(double P, double TGuess, double VGuess);                  // 51
    virtual double TBubP(double P, double TGuess);                                 // 52
    virtual double VBubP(double P, double TGuess);                                 // 53
    virtual double PBubT(double T);                                                // 54
    virtual double TBubV(double V, double TGuess);                                 // 55
    virtual double TBubH(double H, double TGuess);                                 // 56
    virtual double TBubS(double S, double TGuess);                                 // 57
    virtual double VLiqTP(double T, double P, double VGuess);                      // 58
    virtual void TVLiqSP(double S, double P, double& T, double& V, double TGuess, double VGuess);  // 59
    virtual double CPBub(double T, double VGuess);                                 // 60
    virtual double DSDT(double T, double V);                                       // 61
    virtual double DSDV(double T, double V);                                       // 62
    virtual double DPDT(double T, double V);                                       // 63
    virtual double DPDV(double T, double V);                                       // 64
    virtual double DHDT(double T, double V);                                       // 65
    virtual double DHDV(double T, double V);                                       // 66
    virtual void TXPH(double P, double H, double& T, double& X, double TGuess);    // 67
    virtual void TXPS(double P, double S, double& T, double& X, double TGuess);    // 68
    virtual void PXTH(double T, double H, double& P, double& X);                   // 69
    virtual double XTP(double T, double P);                                        // 70

    // Told by the wrapper after the overall composition (Concentrations) was set, so
    // that a blend's constants can follow it; nothing for a pure fluid.
    virtual void CompositionChanged() {}

    // A correlation evaluated outside the temperatures it was fitted to says so here
    // (NoteOutsideFit): the value stands, and the export that called it warns with
    // the note (StateChecks.h) and clears it.
    std::string OutsideFitNote;
    void NoteOutsideFit(const char* correlation, double T, double low, double high);

    // cp = cv - T (dP/dT)_v^2 / (dP/dv)_T and the speed of sound of the state (T, V)
    // itself, in any phase; ErrorValue where (dP/dv)_T is not below 0.
    double IsobaricHeatCapacity(double T, double V);
    double SoundSpeedAt(double T, double V);

    // A warning for a state where the fluid's equation of state is poorer than the
    // figures stated for it (the value stands), or empty. T with P or V, each NaN where
    // the call did not give or find it; saturated when T or P is of the saturation
    // curve. Most fluids have none.
    virtual std::string StateNote(double /*T*/, double /*P*/, double /*V*/, bool /*saturated*/) { return {}; }

    // Written by the wrapper's composition procedures and the blend iterations.
    TComponentVector VapourComposition;  // all 0 at creation
    TComponentVector LiquidComposition;  // all 0 at creation
    TComponentVector Concentrations;     // element 1 = 1, the rest 0 at creation

protected:
    // The Newton iterations of TVP, TSV and THV, and VTS from their start values, with
    // the phase selector they hand to PTV, HGTV and SGTV: the generic operations hand
    // on 1, a fluid that reads the selector hands on its caller's.
    double TemperatureAtPressure(uint8_t xLiqGas, double V, double P, double TStart);
    double TemperatureAtVolume(uint8_t xLiqGas, bool enthalpy, double target, double V, double TGuess);
    double VolumeAtEntropy(uint8_t xLiqGas, double T, double S, double VStart);
    // The saturated vapour's volume at T and the dew pressure P; TStateRefused where a
    // pure fluid's equation gives a root denser than its critical point.
    double DewVolume(double T, double P, double VGuess);
    // Its h, or s with entropy; ErrorValue where T or the volume is.
    double DewProperty(bool entropy, double T, double P, double VGuess);
    // The volume of (T, P) to the rounding of the equation, from one found near it.
    double PolishVolume(double T, double P, double V);

    double H0 = 0;        // additive enthalpy constant; HGTV adds it
    double S0 = 0;        // additive entropy constant; SGTV adds it
    double T0 = 273.15;   // reference temperature of the ideal-gas part
    double HOffset = 0;   // enthalpy offset of the chosen reference state
    double SOffset = 0;   // entropy offset of the chosen reference state
    int32_t FInternalNumber = 0;  // catalogue number, 1 to 45
    double FTck = 0;
    double FTMin = 0;
    double FTMax = 0;
    double FPck = 0;
    double FPMax = 0;
    double FVck = 0;
    double FRMol = 0;
    std::string FRNumber;       // at most 10 characters in the catalogue
    std::string FFormula;       // at most 40
    std::string FChemicalName;  // at most 40
    std::string RefTerText;     // literature of the thermodynamic properties
    std::string RefFysText;     // literature of the transport properties
    // 1 pure, 2 halocarbon, 4 blend, 8 natural, 16 azeotropic, 32 zeotropic,
    // 64 blend computed as one pseudo-pure fluid.
    uint8_t FCategory = 0;
    int32_t FNumComponents = 1;
    uint8_t ReferenceFluidFlag = 1;  // read only by a reference-fluid adapter
};

}  // namespace coldmere
