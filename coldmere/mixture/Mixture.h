// TMixture: the base class of the refrigerant blends. Every blend property comes from
// one three-parameter cubic equation of state,
//   P = R T/(v - b) - a/(v (v + b) + c (v - b)),
// whose a, b and c are mixed from component values at the temperature of the call;
// an equation family (Patel-Teja, Soave-Redlich-Kwong, Peng-Robinson) supplies the
// temperature functions, the mixing of c and the ideal-gas part through the seven
// abstract operations below.
//
// Inside, everything is molar (v m3/kmol, h J/kmol, s J/kmol-K, R = 8314.3); the
// overridden operations of TRefrigerant take and give specific values through RMol
// and add the reference offsets. Compositions are mole fractions, entries 1..n.
//
// The mixture constants (Tck, Pck, Vck, RMol) follow the overall composition: a
// blend's fixed values hold for the composition it was built with, and any other
// composition gets the mole-fraction averages of its components, so that per-kg
// results of a changed composition are converted with its own molar mass.
#pragma once
#include "coldmere/fluids/Refrigerant.h"
#include "coldmere/mixture/BlendData.h"
#include "coldmere/mixture/LinearSolver.h"

namespace coldmere {

class TMixture : public TRefrigerant {
public:
    static constexpr double R = 8314.3;

    // The equation family's operations.
    virtual void MixParameters(TComponentVector x, int n, double T) = 0;         // 71
    virtual double IdealGasEnergy(TComponentVector x, int n, double T) = 0;      // 72, J/kmol
    virtual double AlphaFunction(int i, double T) = 0;                           // 73
    virtual double AlphaDerivative(int i, double T) = 0;                         // 74, 1/K
    virtual double AttractionParameter(TComponentVector x, int n, double T) = 0;   // 75
    virtual double AttractionDerivative(TComponentVector x, int n, double T) = 0;  // 76
    // At 1 Pa, without the mixing term. J/kmol-K.
    virtual double IdealGasEntropy(TComponentVector x, int n, double T) = 0;     // 77

    // The equation of state, molar.
    double MixturePressure(const TComponentVector& x, int n, double v, double T);
    void SetCubicCoefficients(const TComponentVector& x, int n, double P, double T);
    double VapourVolume(const TComponentVector& x, int n, double P, double T);
    double LiquidVolume(const TComponentVector& x, int n, double P, double T);
    // Fugacity of component k, Pa; 0 for an absent component.
    double ComponentFugacity(const TComponentVector& x, int k, int n, double v, double T);
    double MolarEnthalpy(const TComponentVector& x, int n, double v, double T);
    double MolarEntropy(const TComponentVector& x, int n, double v, double T);
    double VapourCp(const TComponentVector& x, int n, double P, double T);
    double BubbleLiquidCp(const TComponentVector& x, int n, double T);
    double MolarCv(const TComponentVector& x, int n, double v, double T);
    // cp and (dP/dv)_T at the molar volume v.
    double MolarCp(const TComponentVector& x, int n, double v, double T);
    double PressureSlope(const TComponentVector& x, int n, double v, double T);
    double VapourSoundSpeed(const TComponentVector& x, int n, double P, double T);
    // Tck, Pck, Vck and RMol as mole-fraction averages of the components at z.
    void ComputeMixtureConstants();

    // Phase equilibrium (ErrorValue in T, P or the quality when an iteration fails).
    double BubbleTemperature(TComponentVector x, int n, double P, TComponentVector& y);
    double DewTemperature(TComponentVector y, int n, double P, TComponentVector& x);
    double BubblePressure(TComponentVector x, int n, double T, TComponentVector& y);
    double DewPressure(TComponentVector y, int n, double T, TComponentVector& x);
    void TVFromPS(const TComponentVector& z, int n, double P, double s, double& T, double& v);
    void TVFromPH(const TComponentVector& z, int n, double P, double h, double& T, double& v);
    void MixFlashPH(TComponentVector z, int n, double P, double h, double& T, double& q, TComponentVector& x,
                    TComponentVector& y);
    void MixFlashPS(TComponentVector z, int n, double P, double s, double& T, double& q, TComponentVector& x,
                    TComponentVector& y);
    void MixFlashTH(TComponentVector z, int n, double T, double h, double& P, double& q, TComponentVector& x,
                    TComponentVector& y);
    void MixFlashTP(TComponentVector z, int n, double T, double P, double& q, TComponentVector& x,
                    TComponentVector& y);

    // Called after the overall composition was set: the mixture constants follow it.
    void CompositionChanged() override;

    // True where the blend's bubble and dew pressures come from correlations of its
    // own (which hold for the composition it was built with): its saturation
    // temperatures and two-phase states then follow those curves, so that each
    // inverse gives back what the forward function took.
    virtual bool OwnSaturationCurves() const { return false; }

    // TRefrigerant's operations, mixture versions.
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
    void TVSP(double S, double P, double& T, double& V, uint8_t xLiqGas, double TGuess, double VGuess) override;
    void TVHP(double H, double P, double& T, double& V, uint8_t xLiqGas, double TGuess, double VGuess) override;
    double VTP(uint8_t xLiqGas, double T, double P, double VGuess) override;
    double CPGas(double T, double P, double VGuess) override;
    double CVGas(double T, double V) override;
    double SoundVelocity(double T, double V, double P) override;
    double HBubT(double T, double VGuess) override;
    double SBubT(double T, double VGuess) override;
    double TBubP(double P, double TGuess) override;
    double PBubT(double T) override;
    double VLiqTP(double T, double P, double VGuess) override;
    double CPBub(double T, double VGuess) override;
    void TXPH(double P, double H, double& T, double& X, double TGuess) override;
    void TXPS(double P, double S, double& T, double& X, double TGuess) override;
    void PXTH(double T, double H, double& P, double& X) override;
    double XTP(double T, double P) override;

    // Component data, entries 1..n.
    TComponentVector ComponentTc;         // K
    TComponentVector ComponentPc;         // Pa
    TComponentVector ComponentVc;         // m3/kg
    TComponentVector ComponentAc;         // Pa m6/kmol2
    TComponentVector ComponentB;          // m3/kmol
    TComponentVector ComponentC;          // m3/kmol
    TComponentVector ComponentMolarMass;  // kg/kmol
    TMatrix12 InteractionK;               // k_ij, symmetric, unlike pairs only
    TComponentVector ComponentH0;         // kJ/kmol
    TComponentVector ComponentS0;         // kJ/kmol-K
    TComponentVector ComponentT0;         // K

    // Working storage of the last mixing and volume evaluation.
    TMatrix12 PairA;
    double MixA = 0, MixB = 0, MixC = 0;
    double ZCoefficient2 = 0, ZCoefficient1 = 0, ZCoefficient0 = 0;

protected:
    // The shared mixing rule: a_ii = alpha_i a_c,i, a_ij = sqrt(a_ii a_jj)(1 - k_ij),
    // a = sum x_i x_j a_ij, b = sum x_i b_i, and c = sum x_i c_i (or 0 when the family
    // has no c of its own and c equals neither).
    void MixWithRule(const TComponentVector& x, int n, double T, bool cFromComponents, bool cEqualsB);
    // a(T) and da/dT without touching the working storage.
    double MixedAttraction(const TComponentVector& x, int n, double T);
    double MixedAttractionSlope(const TComponentVector& x, int n, double T, bool withInteraction);

    // Identity, range, composition (also into both phase compositions) and k_ij.
    void StoreIdentity(int32_t number, const TBlendIdentity& id);
    // The critical point and molar mass of component i, with its a_c, b and c.
    void StoreComponent(int i, double Tc, double Pc, double vc, double M, double ac, double b, double c);
    // After the components: the averages, then the blend's fixed constants, which
    // hold for this composition.
    void FixConstants(const TBlendIdentity& id);
    // A blend constructor's last step: its Tck, Pck, Vck and RMol hold for the
    // composition it was built with.
    void KeepConstructedConstants();

    // The overall composition is still the one the constructor gave: the blend's
    // own correlations hold.
    bool AtConstructedComposition() const;

private:
    int Count() const { return FNumComponents; }

    TComponentVector constructedComposition_;
    double constructedTck_ = 0, constructedPck_ = 0, constructedVck_ = 0, constructedRMol_ = 0;
    bool constantsKept_ = false;
};

}  // namespace coldmere
