/*
 * Calculates R152a vapour from a virial equation in molar volume, using MPa and kJ/kmol inside and
 * Pa and J/kg outside. Pressure, enthalpy and entropy share the same A and B coefficients, and the
 * enthalpy calls the pressure method. The dew pressure, the liquid volume and the liquid transport
 * properties are separate fits in temperature.
 */
#include "coldmere/fluids/CRefrig152a.h"
#include <cmath>
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

namespace {

constexpr double Rp = 0.00831412155;  // MPa m3/(kmol K)
constexpr double A2 = -2.492595, A3 = 0.350458857, B2 = 0.0044688403331, B3 = -0.0007874096667;
// The molar ideal-gas heat capacity c1 + c2 T + c3 T^2 + c4 T^3 + c5/T^2 + c6 T^4, kJ/(kmol K).
constexpr double c1 = 0, c2 = 0.361607288, c3 = -0.00111468067, c4 = 2.60611969e-06, c5 = 0, c6 = -2.2359617e-09;

}  // namespace

TRefrigR152a::TRefrigR152a() {
    StoreConstants(CatalogueNumber<TRefrigR152a>(), {386.65, 154.56, 4495000, 3400000, 0.0027397, 66.05,
                    22684.90592, 51.3594851, "ASHRAE Thermodynamic properties of Refrigerants 1986",
                    AshraeTransportCitation});
}

double TRefrigR152a::PTV(uint8_t, double T, double V) {
    try {
        // The specific volume becomes a molar one in m3/kmol. For 300 K and 0.1 m3/kg vm is 6.605,
        // and the three terms 0.3776 - 0.0264 + 0.0004 give about 0.352 MPa.
        const double vm = FRMol * V;
        const double MPa =
            CheckedDivide(Rp * T, vm) + CheckedDivide(A2 + B2 * T, vm * vm) + CheckedDivide(A3 + B3 * T, vm * vm * vm);
        return CheckedFinite(1e6 * MPa);
    } catch (const TArithmeticFault&) {
        return ErrorValue;
    }
}

double TRefrigR152a::HGTV(uint8_t, double T, double V) {
    const double vm = FRMol * V, P = PTV(1, T, V);
    // Without this test the error marker would be used as a pressure and give a plausible-looking
    // enthalpy.
    if (P == ErrorValue) return ErrorValue;
    // The heat capacity is the one at constant volume, so its integral is an internal energy and
    // the whole P v is added. The factor 1000 turns MPa m3/kmol into kJ/kmol.
    const double molar = H0 + c1 * T + c2 * T * T / 2 + c3 * T * T * T / 3 + c4 * std::pow(T, 4) / 4 +
                         c6 * std::pow(T, 5) / 5 - c5 / T + 1000 * (P / 1e6) * vm +
                         1000 * (CheckedDivide(A2, vm) + A3 / (2 * vm * vm));
    return HOffset + molar * 1000 / FRMol;
}

double TRefrigR152a::SGTV(uint8_t, double T, double V) {
    const double vm = FRMol * V;
    // The B coefficients appear here and the A coefficients in the enthalpy. The 8.31412155 is Rp
    // in kJ/(kmol K) and must stay equal to 1000 Rp. Unlike PTV, this method has no catch of its
    // own.
    const double molar = S0 + c1 * CheckedLn(T) + c2 * T + c3 * T * T / 2 + c4 * T * T * T / 3 +
                         c6 * std::pow(T, 4) / 4 - c5 / (2 * T * T) + 8.31412155 * CheckedLn(vm) -
                         1000 * (CheckedDivide(B2, vm) + B3 / (2 * vm * vm));
    return SOffset + molar * 1000 / FRMol;
}

// The power of ten gives MPa: about 0.267 at 273.15 K, returned as 267000 Pa. DPDewDT
// differentiates it and repeats the 1140.95.
double TRefrigR152a::PDewT(double T) { return 1e6 * std::pow(10.0, 3.60341747 - CheckedDivide(1140.95, T)); }

double TRefrigR152a::DPDewDT(double T) { return PDewT(T) * std::log(10.0) * 1140.95 / (T * T); }

double TRefrigR152a::VBubT(double T) {
    // The cut lies 15.5 K below the critical temperature, where the negative powers of x in the
    // series would grow without limit.
    if (T > 371.15) return ErrorValue;
    const double x = 1 - T / FTck;
    if (x > 0.999999) return 0.18096 / (1000 * FRMol);
    // The nonzero terms E_i x^(i/3), i from -10 to 13; the ln Tr term is 0.
    static constexpr struct {
        int i;
        double E;
    } terms[] = {{-10, 1.66666544e-05}, {-9, -0.00016035034}, {-8, 0.000450734084}, {-6, -0.00124664394},
                 {-1, 0.216819303},     {1, 3.46411624},      {12, 1.88045486},     {13, -1.80065728}};
    double S = 0;
    // S is the density relative to the critical one, and 0.18096 is the critical molar volume in
    // m3/kmol. Dividing by 3.0 keeps the exponents fractional. At 300 K S is about 2.45 and the
    // volume 0.00112 m3/kg.
    for (const auto& t : terms) S += t.E * Power(x, t.i / 3.0);
    return CheckedDivide(0.18096, S * FRMol);
}

// The gas transport properties raise an exception instead of returning ErrorValue; only the liquid
// has correlations.
double TRefrigR152a::VISG(double, double) { throw TDataNotAvailable(); }

double TRefrigR152a::TCONG(double, double) { throw TDataNotAvailable(); }

double TRefrigR152a::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) { return FromMillipascalSeconds(CheckedExp(753.013 / T - 4.28224)); });
}

double TRefrigR152a::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.1165 - 0.000497 * (T - 273.15); });
}

}  // namespace coldmere
