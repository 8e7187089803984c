// The blend versions of the fluid operations: specific values through RMol, the
// reference offsets added, the phase iterations' compositions left in the fluid.
#include "coldmere/mixture/Mixture.h"
#include "coldmere/fluids/SaturationTemperature.h"

namespace coldmere {

namespace {
// The match is exact, so it recognises the error marker only before any scaling or shifting. TVSP,
// TVHP and CPBub therefore test the molar result first and divide by FRMol afterwards.
bool Failed(double value) { return value == ErrorValue; }
}  // namespace

// Turns mole fractions into mass fractions, counting components from 1 and leaving entries of W
// past Count() as they were. With fractions 0.5 and 0.5, molar masses 50 and 100 and FRMol = 75, W
// becomes 0.333 and 0.667.
void TMixture::ConcentrationsWeight(TComponentVector& W) {
    for (int i = 1; i <= Count(); ++i) W[i] = Concentrations[i] * ComponentMolarMass[i] / FRMol;
}

// At the dew point the vapour has the blend's own composition, so the liquid is the phase to be
// found; PBubT is the mirror case and passes VapourComposition.
double TMixture::PDewT(double T) { return DewPressure(Concentrations, Count(), T, LiquidComposition); }

double TMixture::DPDewDT(double) { throw TDataNotAvailable(); }

// The state functions of the base work per mole, hence V * FRMol: a specific volume of 0.05 at
// FRMol = 100 goes in as 5.
double TMixture::PTV(uint8_t, double T, double V) { return MixturePressure(Concentrations, Count(), V * FRMol, T); }

// HOffset is a specific value, added after the division. TVHP and the flashes undo this in reverse
// order: with FRMol = 100 and HOffset = 200, a molar 5000 gives 250, and (250 - 200) * 100 is 5000
// again.
double TMixture::HGTV(uint8_t, double T, double V) {
    return MolarEnthalpy(Concentrations, Count(), V * FRMol, T) / FRMol + HOffset;
}

double TMixture::SGTV(uint8_t, double T, double V) {
    return MolarEntropy(Concentrations, Count(), V * FRMol, T) / FRMol + SOffset;
}

double TMixture::VISG(double, double) { throw TDataNotAvailable(); }
double TMixture::TCONG(double, double) { throw TDataNotAvailable(); }
double TMixture::VISBub(double) { throw TDataNotAvailable(); }
double TMixture::TCONBub(double) { throw TDataNotAvailable(); }

double TMixture::VBubT(double T) {
    const double Pb = PBubT(T);
    return Failed(Pb) ? ErrorValue : VLiqTP(T, Pb, -1);
}

// Heat of vaporisation at constant pressure, not constant temperature: a blend can boil over a
// range of temperatures, so the liquid is taken at the bubble temperature Tb that belongs to the
// dew pressure at T.
double TMixture::RT(double T) {
    const double Pd = PDewT(T);
    if (Failed(Pd)) return ErrorValue;
    const double Tb = TBubP(Pd, -1);
    if (Failed(Tb)) return ErrorValue;
    const double vapour = HGTP(1, T, Pd, -1), liquid = HBubT(Tb, -1);
    return Failed(vapour) || Failed(liquid) ? ErrorValue : vapour - liquid;
}

// A fluid with its own saturation curves has them inverted through PDewT, so that temperature and
// pressure agree with each other; the equation of state is solved directly only for the others.
// TBubP follows the same rule with PBubT.
double TMixture::TDewP(double P, double) {
    if (OwnSaturationCurves()) return InverseSaturationCurve([this](double T) { return PDewT(T); }, P, FTck);
    return DewTemperature(Concentrations, Count(), P, LiquidComposition);
}

void TMixture::TVSP(double S, double P, double& T, double& V, uint8_t, double, double) {
    double v = 0;
    TVFromPS(Concentrations, Count(), P, FRMol * (S - SOffset), T, v);
    V = Failed(v) ? ErrorValue : v / FRMol;
}

void TMixture::TVHP(double H, double P, double& T, double& V, uint8_t, double, double) {
    double v = 0;
    TVFromPH(Concentrations, Count(), P, FRMol * (H - HOffset), T, v);
    V = Failed(v) ? ErrorValue : v / FRMol;
}

double TMixture::VTP(uint8_t, double T, double P, double) { return VapourVolume(Concentrations, Count(), P, T) / FRMol; }

double TMixture::CPGas(double T, double P, double) { return VapourCp(Concentrations, Count(), P, T) / FRMol; }

double TMixture::CVGas(double T, double V) { return MolarCv(Concentrations, Count(), V * FRMol, T) / FRMol; }

// A speed is not an amount per mole, so no FRMol appears here. The volume argument is ignored; the
// state is fixed by T and P.
double TMixture::SoundVelocity(double T, double, double P) { return VapourSoundSpeed(Concentrations, Count(), P, T); }

double TMixture::HBubT(double T, double) {
    const double Pb = PBubT(T);
    // A failed pressure must stop here, before the marker is taken for a real pressure in the
    // liquid volume calculation.
    if (Failed(Pb)) return ErrorValue;
    const double v = VLiqTP(T, Pb, -1);
    return MolarEnthalpy(Concentrations, Count(), v * FRMol, T) / FRMol + HOffset;
}

double TMixture::SBubT(double T, double) {
    const double Pb = PBubT(T);
    if (Failed(Pb)) return ErrorValue;
    const double v = VLiqTP(T, Pb, -1);
    return MolarEntropy(Concentrations, Count(), v * FRMol, T) / FRMol + SOffset;
}

double TMixture::TBubP(double P, double) {
    if (OwnSaturationCurves()) return InverseSaturationCurve([this](double T) { return PBubT(T); }, P, FTck);
    return BubbleTemperature(Concentrations, Count(), P, VapourComposition);
}

double TMixture::PBubT(double T) { return BubblePressure(Concentrations, Count(), T, VapourComposition); }

double TMixture::VLiqTP(double T, double P, double) { return LiquidVolume(Concentrations, Count(), P, T) / FRMol; }

double TMixture::CPBub(double T, double) {
    const double cp = BubbleLiquidCp(Concentrations, Count(), T);
    return Failed(cp) ? ErrorValue : cp / FRMol;
}

// P and H go in, T and X come out, and both phase compositions in the fluid are handed over to be
// filled, so a later flash can replace those of an earlier one.
void TMixture::TXPH(double P, double H, double& T, double& X, double) {
    MixFlashPH(Concentrations, Count(), P, FRMol * (H - HOffset), T, X, LiquidComposition, VapourComposition);
}

void TMixture::TXPS(double P, double S, double& T, double& X, double) {
    MixFlashPS(Concentrations, Count(), P, FRMol * (S - SOffset), T, X, LiquidComposition, VapourComposition);
}

void TMixture::PXTH(double T, double H, double& P, double& X) {
    MixFlashTH(Concentrations, Count(), T, FRMol * (H - HOffset), P, X, LiquidComposition, VapourComposition);
}

double TMixture::XTP(double T, double P) {
    // Starts as the error marker, so a flash that leaves q unset still reports failure to the
    // caller.
    double q = ErrorValue;
    MixFlashTP(Concentrations, Count(), T, P, q, LiquidComposition, VapourComposition);
    return q;
}

}  // namespace coldmere
