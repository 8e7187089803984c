// TRefProp: a fluid whose properties all come from an outside reference-fluid library,
// loaded at run time from a path the wrapper is given, through its one entry REFP32:
//   REFP32(Text, Code, NIn, In, Unread, Out), all by address,
// Text at most 255 characters, Code 0 after a successful request, In 100 input values
// (In 1 is In[0]), Out 100 outputs. The library works in K, kPa, mol/L (L/mol), J/mol,
// J/(mol K) and uPa s; the adapter converts with M = RMol (g/mol).
//
// A flash and a saturation request are each kept as the last state of their kind and
// not sent again for inputs within 1e-8 of it; a request that fails leaves the kept
// states as they were and makes its operation ErrorValue.
//
// Creation fails with TRefPropError when the library or its entry cannot be found, the
// fluid is not in the table, the set-up text would not fit in 255 characters, or the
// library refuses the set-up or any construction request.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TRefPropError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the adapter finds the outside library and its files.
struct TRefPropSettings {
    std::string Library;    // the shared library's path
    std::string FluidsDir;  // the folder of the fluid files
    std::string MixFile;    // a mixture file in it
};

// The file name of the outside library that the wrapper loads unless told otherwise.
inline constexpr const char* DefaultRefPropLibrary = "RefPropDLL.so";

class TRefProp : public TRefrigerant {
public:
    // A fluid of the table by its refrigerant number (case of A to Z ignored).
    TRefProp(const TRefPropSettings& settings, const std::string& FluidName);
    // A mixture of fluid files (stems without ".fld") and their composition; its
    // names come from the library.
    TRefProp(const TRefPropSettings& settings, const std::vector<std::string>& Files,
             const std::vector<double>& Composition);
    ~TRefProp() override;

    static constexpr std::size_t TextSize = 255;

    void FullName(std::string& Name) override;
    void SetReference(const TReferenceState& Rec) override;
    void ConcentrationsWeight(TComponentVector& W) override;
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VBubT(double T) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
    double RT(double T) override;
    double TDewP(double P, double TGuess) override;
    double VDewT(double T, double VGuess) override;
    double VDewP(double P, double TGuess, double VGuess) override;
    double HDewT(double T, double VGuess) override;
    double HDewP(double P, double TGuess, double VGuess) override;
    double SDewT(double T, double VGuess) override;
    double SDewP(double P, double TGuess, double VGuess) override;
    double TDewV(double V, double TGuess) override;
    void TVSP(double S, double P, double& T, double& V, uint8_t xLiqGas, double TGuess, double VGuess) override;
    void TVHP(double H, double P, double& T, double& V, uint8_t xLiqGas, double TGuess, double VGuess) override;
    double VTP(uint8_t xLiqGas, double T, double P, double VGuess) override;
    double HGTP(uint8_t xLiqGas, double T, double P, double VGuess) override;
    double SGTP(uint8_t xLiqGas, double T, double P, double VGuess) override;
    double CPGas(double T, double P, double VGuess) override;
    double CVGas(double T, double V) override;
    double SoundVelocity(double T, double V, double P) override;
    double HBubT(double T, double VGuess) override;
    double HBubP(double P, double TGuess, double VGuess) override;
    double SBubT(double T, double VGuess) override;
    double SBubP(double P, double TGuess, double VGuess) override;
    double TBubP(double P, double TGuess) override;
    double VBubP(double P, double TGuess) override;
    double PBubT(double T) override;
    double VLiqTP(double T, double P, double VGuess) override;
    double CPBub(double T, double VGuess) override;
    void TXPH(double P, double H, double& T, double& X, double TGuess) override;
    void TXPS(double P, double S, double& T, double& X, double TGuess) override;
    double XTP(double T, double P) override;
    // The searches of the base, handing their caller's phase selector on to PTV, HGTV,
    // SGTV and HGTP; any request refused inside one makes its result ErrorValue.
    void TPVDewS(double S, double& T, double& P, double& V, double TGuess) override;
    void TVHS(double H, double S, double& T, double& V, uint8_t xLiqGas, double TGuess, double VGuess) override;
    double TVP(uint8_t xLiqGas, double V, double P, double TGuess) override;
    double TSV(uint8_t xLiqGas, double S, double V, double TGuess) override;
    double THV(uint8_t xLiqGas, double H, double V, double TGuess) override;
    double PHT(uint8_t xLiqGas, double H, double T, double PGuess) override;
    double VTS(uint8_t xLiqGas, double T, double S, double VGuess) override;
    double IsentExp(double T, double V) override;
    double TBubV(double V, double TGuess) override;
    double TBubH(double H, double TGuess) override;
    double TBubS(double S, double TGuess) override;
    void TVLiqSP(double S, double P, double& T, double& V, double TGuess, double VGuess) override;
    double DSDT(double T, double V) override;
    double DSDV(double T, double V) override;
    double DPDT(double T, double V) override;
    double DPDV(double T, double V) override;
    double DHDT(double T, double V) override;
    double DHDV(double T, double V) override;
    void PXTH(double T, double H, double& P, double& X) override;

private:
    // A thermodynamic state in mass units.
    struct TState {
        double T = ErrorValue, P = ErrorValue, V = ErrorValue, h = ErrorValue, s = ErrorValue, cv = ErrorValue,
               cp = ErrorValue, w = ErrorValue, q = ErrorValue;
    };
    enum class TFlash { TP = 1, TV = 2, Ph = 3, Ps = 4 };
    enum class TSide { Dew, Bubble };

    void Load(const std::string& library);
    void SetUp(const std::string& setupText);
    void Construct(bool namesFromLibrary);
    // Sends one request: Code, the inputs from In 1 on and NIn; true when Code is 0.
    bool Send(int32_t code, const std::vector<double>& in, int32_t nIn);
    // x1..x12 after the given inputs.
    std::vector<double> WithConcentrations(std::vector<double> in) const;
    TState StateAt(int offset) const;
    // The flash of the given kind from a and b (mass units); ErrorValue-free on success.
    bool Flash(TFlash kind, double a, double b);
    // The flash from T and P in a given phase (0 liquid, 1 vapour), with a volume guess.
    bool PhaseFlash(double T, double P, int phase, double VGuess);
    // The saturation at T (kind 6) or at P (kind 7) for one side of the cache.
    bool Saturation(bool atT, double value, TSide side);
    bool Transport(double T, double V);
    // The phase rule: with xLiqGas 1 a flash that landed on the saturated liquid below
    // Tck gives the saturated vapour at T instead.
    bool VapourInstead(uint8_t xLiqGas) const;
    // The state of T and V with the phase rule: the flash, or the saturated vapour at
    // T; null when a request was refused.
    const TState* StateTV(uint8_t xLiqGas, double T, double V);
    // Runs a computation made of several requests: ErrorValue when any was refused.
    template <class F>
    double Guarded(F compute);
    double FromTP(uint8_t xLiqGas, double T, double P, double VGuess, double TState::*field);
    double FromTV(uint8_t xLiqGas, double T, double V, double TState::*field);
    double Quality(double q);
    // T and V from P and h (P and s), with the phase rule at P.
    void TemperatureAndVolume(TFlash kind, double X, double P, double& T, double& V, uint8_t xLiqGas);

    void* library_ = nullptr;
    using TEntry = void (*)(char*, int32_t*, int32_t*, double*, int32_t*, double*);
    TEntry entry_ = nullptr;
    char Text[TextSize + 1] = {};
    int32_t Code = 0;
    int32_t NIn = 0;
    double In[100] = {};
    int32_t Unread = 0;
    double Out[100] = {};
    TState flash_;
    TState bubble_, dew_;
    double viscosity_ = ErrorValue, conductivity_ = ErrorValue;
    int64_t refusals_ = 0;  // requests answered with a non-zero Code so far
    std::string FullNameText;
};

}  // namespace coldmere
