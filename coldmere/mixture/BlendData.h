// The data a blend's constructor stores, one literal per blend: range, composition, components, interaction parameters and ideal-gas constants. The
// families' Store functions (BlendData.cpp) fill the fluid from it in the order the
// equation needs: identity, composition, k_ij, components, the averaged constants,
// then the blend's own fixed constants where it has them.
#pragma once
#include <cstdint>

namespace coldmere {

// The number and names are the blend's catalogue row's (its name is also its
// chemical name).
struct TBlendIdentity {
    int Components;       // 2 or 3
    double PMax;          // Pa
    const char* RefTer;
    const char* RefFys;
    double MoleFractions[3];
    double K12, K13, K23;  // interaction parameters
    // Fixed critical temperature, pressure, volume and molar mass; 0: the average.
    double Tck, Pck, Vck, RMol;
};

// One component of a Peng-Robinson blend; cp in cal/(mol K) as published.
struct TPengRobinsonComponent {
    double Tc, Pc, vc, M, Omega, Kappa1;
    double Cp[6];
};

struct TPengRobinsonBlend {
    TBlendIdentity Identity;
    TPengRobinsonComponent Component[3];
    // Ideal-gas constants, kJ/kmol and kJ/kmol-K: component 1, then components 2 and 3.
    double H0First, S0First, H0Others, S0Others;
};

struct TRedlichKwongSoaveComponent {
    double Tc, Pc, vc, M, Omega, Polar;
};

struct TRedlichKwongSoaveBlend {
    TBlendIdentity Identity;
    TRedlichKwongSoaveComponent Component[3];
    double HeatCapacityPerKg[11];  // C_0..C_10, kJ/(kg K)
    double H0PerKg, S0PerKg;        // times the averaged molar mass
};

struct TPatelTejaComponent {
    double Tc, Pc, vc, M, Ac, B, C, F, ZetaC;
    double Cp[7];  // kJ/kmol-K
    double H0, S0;
};

struct TPatelTejaBlend {
    TBlendIdentity Identity;
    TPatelTejaComponent Component[2];
};

}  // namespace coldmere
