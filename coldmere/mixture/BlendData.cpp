/*
 * Loads a blend's constant data into the fluid object, with one Store per equation of state. Each
 * Store writes the identity and composition first, then the components, then the averaged critical
 * constants and molar mass, and last the blend's own fixed constants. The order matters, because
 * the averages read the composition and the component values, and the fixed constants overwrite
 * the averages.
 */
#include <cmath>
#include "coldmere/Catalogue.h"
#include "coldmere/mixture/PatelTeja.h"
#include "coldmere/mixture/PengRobinson.h"
#include "coldmere/mixture/RedlichKwongSoave.h"

namespace coldmere {

namespace {
// The lowest and highest temperature of every blend, K.
constexpr double BlendTMin = 173.15, BlendTMax = 1273.15;
constexpr uint8_t BlendCategory = 38;
}  // namespace

// Sets what the three families have in common. Overall, vapour and liquid compositions all start
// equal, and the interaction matrix is filled symmetrically with a zero diagonal.
void TMixture::StoreIdentity(int32_t number, const TBlendIdentity& id) {
    const TCatalogueRow& row = BuiltInRow(number);
    FInternalNumber = number;
    FNumComponents = id.Components;
    FTMin = BlendTMin;
    FTMax = BlendTMax;
    FPMax = id.PMax;
    FRNumber = row.RNumber;
    FChemicalName = row.RNumber;
    FFormula = row.Formula;
    RefTerText = id.RefTer;
    RefFysText = id.RefFys;
    FCategory = BlendCategory;
    Concentrations = TComponentVector{};
    for (int i = 1; i <= id.Components; ++i) Concentrations[i] = id.MoleFractions[i - 1];
    VapourComposition = Concentrations;
    LiquidComposition = Concentrations;
    for (int i = 1; i <= id.Components; ++i) InteractionK(i, i) = 0;
    const double k[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    const double values[3] = {id.K12, id.K13, id.K23};
    for (int p = 0; p < 3; ++p) {
        const int i = static_cast<int>(k[p][0]), j = static_cast<int>(k[p][1]);
        // The third component does not exist in a binary blend: with Components = 2 the pairs 1-3
        // and 2-3 are skipped and only K12 is stored.
        if (j > id.Components) continue;
        InteractionK(i, j) = InteractionK(j, i) = values[p];
    }
}

void TMixture::StoreComponent(int i, double Tc, double Pc, double vc, double M, double ac, double b, double c) {
    ComponentTc[i] = Tc;
    ComponentPc[i] = Pc;
    ComponentVc[i] = vc;
    ComponentMolarMass[i] = M;
    ComponentAc[i] = ac;
    ComponentB[i] = b;
    ComponentC[i] = c;
}

// A value of 0 leaves the average in place. This has to run after ComputeMixtureConstants, which
// would overwrite the fixed values, and it ends by recording the final set as the one that belongs
// to the constructed composition.
void TMixture::FixConstants(const TBlendIdentity& id) {
    if (id.Tck > 0) FTck = id.Tck;
    if (id.Pck > 0) FPck = id.Pck;
    if (id.Vck > 0) FVck = id.Vck;
    if (id.RMol > 0) FRMol = id.RMol;
    KeepConstructedConstants();
}

void TPengRobinson::Store(int32_t number, const TPengRobinsonBlend& data) {
    StoreIdentity(number, data.Identity);
    for (int i = 1; i <= data.Identity.Components; ++i) {
        const TPengRobinsonComponent& c = data.Component[i - 1];
        const double b = 646.8192828 * c.Tc / c.Pc;
        // Passing b twice gives each component c = b, whereas the Redlich-Kwong-Soave Store passes
        // 0 for c.
        StoreComponent(i, c.Tc, c.Pc, c.vc, c.M, 31607551.09428515 * c.Tc * c.Tc / c.Pc, b, b);
        ComponentOmega[i] = c.Omega;
        ComponentKappa1[i] = c.Kappa1;
        // cal/(mol K) to kJ/(kmol K).
        for (int k = 0; k < 6; ++k) ComponentCp[i - 1][k] = 4.184 * c.Cp[k];
        // Components 2 and 3 share one pair of reference constants; only the first has its own.
        ComponentH0[i] = i == 1 ? data.H0First : data.H0Others;
        ComponentS0[i] = i == 1 ? data.S0First : data.S0Others;
        ComponentT0[i] = 273.15;
    }
    ComputeMixtureConstants();
    FixConstants(data.Identity);
}

void TRedlichKwongSoave::Store(int32_t number, const TRedlichKwongSoaveBlend& data) {
    StoreIdentity(number, data.Identity);
    for (int i = 1; i <= data.Identity.Components; ++i) {
        const TRedlichKwongSoaveComponent& c = data.Component[i - 1];
        StoreComponent(i, c.Tc, c.Pc, c.vc, c.M, 29549968.5419403 * c.Tc * c.Tc / c.Pc, 720.350952 * c.Tc / c.Pc, 0);
        ComponentOmega[i] = c.Omega;
        ComponentPolar[i] = c.Polar;
    }
    ComputeMixtureConstants();
    // Per kilogram to per kmol with the averaged molar mass.
    const double M = FRMol;
    // M was read before FixConstants runs, so these conversions use the averaged molar mass even
    // where the blend has a fixed RMol.
    H0 = data.H0PerKg * M;
    S0 = data.S0PerKg * M;
    T0 = 273.15;
    for (int k = 0; k <= 10; ++k) BlendHeatCapacity[k] = data.HeatCapacityPerKg[k] * M;
    FixConstants(data.Identity);
}

void TPatelTejas::Store(int32_t number, const TPatelTejaBlend& data) {
    StoreIdentity(number, data.Identity);
    for (int i = 1; i <= data.Identity.Components; ++i) {
        const TPatelTejaComponent& c = data.Component[i - 1];
        // The a, b and c of this family come ready from the data instead of being derived from Tc
        // and Pc.
        StoreComponent(i, c.Tc, c.Pc, c.vc, c.M, c.Ac, c.B, c.C);
        ComponentF[i] = c.F;
        ComponentZetaC[i] = c.ZetaC;
        for (int k = 0; k < 7; ++k) ComponentCp[i - 1][k] = c.Cp[k];
        ComponentH0[i] = c.H0;
        ComponentS0[i] = c.S0;
        ComponentT0[i] = 273.15;
    }
    ComputeMixtureConstants();
    FixConstants(data.Identity);
}

}  // namespace coldmere
