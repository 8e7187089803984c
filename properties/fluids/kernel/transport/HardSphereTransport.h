// The Assael-Dymond hard-sphere scheme for the viscosity and thermal conductivity of
// dense liquids: universal curves of the reduced volume V0 / Vm, scaled by the
// fluid's molar mass, temperature and molar volume.
#pragma once

namespace qel::transport {

// Viscosity in Pa s at T (K) and molar volume vm (m3/mol), for the close-packed volume
// v0 (m3/mol), molar mass m (kg/mol) and gas constant r (J/(mol K)).
long double HardSphereViscosity(long double v0, long double vm, long double T, long double m, long double r);

// Thermal conductivity in W/(m K) with the roughness factor rk, arguments as above.
long double HardSphereConductivity(long double v0, long double vm, long double T, long double m, long double r,
                                   long double rk);

}  // namespace qel::transport
